/*
 * Checks that file names given as raw bytes turn into text and back to the very same bytes,
 * whichever encoding they are in. The tests put files into a temporary folder by their bytes, then
 * go through FileName for the text and through AnsiText for reading and saving, and look at the
 * folder's bytes again. What is on the disk matters to the result: the same text leads to a
 * Shift_JIS name when such a file exists and to a UTF-8 name when none does. So the files have to
 * be made before a path is encoded.
 */
#include <QTest>

#include "AnsiText.h"
#include "DiskFixture.h"
#include "FileName.h"

using namespace platform;

// Names on the disk that are UTF-8, Shift_JIS or neither: each reads as text
// that lists, tests, opens and saves the very file of that name.
class TestFileName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameOnDisk_data();
    void nameOnDisk();
    void folderAndFileInDifferentForms();
    void newNameIsUtf8();
    void sameTextTwiceOnDisk_data();
    void sameTextTwiceOnDisk();
    void filesOfAFolder();
    void filesOfAFolderTellWhetherItWasRead_data();
    void filesOfAFolderTellWhetherItWasRead();
    void whatAPathNames();
    void argumentsReadAsNames();
};

void TestFileName::nameOnDisk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("data.txt") << QStringLiteral("data.txt");
    QTest::newRow("UTF-8") << QByteArray("\xe5\xae\xb6\xe6\x97\x8f.txt") << QStringLiteral("家族.txt");
    QTest::newRow("Shift_JIS") << disk::kFamilySjis << QStringLiteral("家族.txt");
    // The second byte is 0x5c, the ASCII backslash. It must stay part of the character and not be
    // taken for a separator or an escape.
    QTest::newRow("Shift_JIS with a backslash as second byte")
        << QByteArray("\x95\x5c.txt") << QStringLiteral("表.txt");
    QTest::newRow("half-width katakana in Shift_JIS") << QByteArray("\xd6\xd0\xb6\xc8.txt")
                                                      << QStringLiteral("ﾖﾐｶﾈ.txt");
    // A byte that fits neither encoding becomes the code unit 0xdc00 plus the byte, so 0xff gives
    // U+DCFF and can be turned back without loss. The literal is split because "\xfea" would be
    // read as one longer hex escape.
    QTest::newRow("neither: each byte kept")
        << QByteArray("\xff\xfe" "a.txt") << QString(QChar(0xdcff)) + QChar(0xdcfe) + QStringLiteral("a.txt");
}

void TestFileName::nameOnDisk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    disk::Folder dir;
    const QByteArray onDisk = dir.bytes() + bytes;
    // The file has to exist before Encode() is asked, since its presence is what makes the text
    // lead back to these bytes.
    QVERIFY(disk::writeAt(onDisk, "old\r\n"));
    const QString path = dir.filePath(text);

    QCOMPARE(FileName::Decode(bytes), text);
    QCOMPARE(FileName::Encode(path), onDisk);
    QVERIFY(FileName::IsFile(path));
    QCOMPARE(FileName::FilesOf(dir.path()), QStringList{text});
    QCOMPARE(AnsiText::ReadLines(path), QStringList{"old"});

    AnsiText::SaveLines(path, {"new"});
    // Had the save gone to the UTF-8 form of a Shift_JIS name, a second file would be listed here
    // and the old one would keep its text.
    QCOMPARE(disk::namesIn(dir.bytes()), QList<QByteArray>{bytes}); // saved in place, nothing beside it
    QCOMPARE(disk::readAt(onDisk), QByteArray("new\r\n"));
}

// The folder is in UTF-8 and the file in it in Shift_JIS, so the path as a whole is in neither. It
// can be read and found again only if its parts are taken one by one.
void TestFileName::folderAndFileInDifferentForms()
{
    disk::Folder dir;
    const QByteArray folder = dir.bytes() + "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf"; // データ in UTF-8
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    QVERIFY(disk::writeAt(folder + '/' + disk::kFamilySjis, "x\r\n"));
    const QString path = dir.filePath(QStringLiteral("データ/家族.txt"));
    QCOMPARE(FileName::Decode(folder + '/' + disk::kFamilySjis), FileName::Decode(dir.bytes()) + "データ/家族.txt");
    QCOMPARE(FileName::Encode(path), folder + '/' + disk::kFamilySjis);
    QCOMPARE(AnsiText::ReadLines(path), QStringList{"x"});
}

// With no file of that text in the folder, the save creates the UTF-8 form.
void TestFileName::newNameIsUtf8()
{
    disk::Folder dir;
    AnsiText::SaveLines(dir.filePath(QStringLiteral("家族.txt")), {"a"});
    QCOMPARE(disk::namesIn(dir.bytes()), QList<QByteArray>{"\xe5\xae\xb6\xe6\x97\x8f.txt"});
}

void TestFileName::sameTextTwiceOnDisk_data()
{
    const QByteArray utf8 = "\xe5\xae\xb6\xe6\x97\x8f.txt"; // 家族.txt
    QTest::addColumn<QList<QByteArray>>("onDisk");
    QTest::addColumn<QByteArray>("named"); // the name given, as its bytes
    QTest::newRow("the UTF-8 name of the two") << QList<QByteArray>{utf8, disk::kFamilySjis} << utf8;
    QTest::newRow("the Shift_JIS name of the two") << QList<QByteArray>{utf8, disk::kFamilySjis} << disk::kFamilySjis;
    // The named file does not exist yet, but its text must still differ from that of the UTF-8
    // file, or the save would overwrite that one.
    QTest::newRow("a new Shift_JIS name beside the UTF-8 one") << QList<QByteArray>{utf8} << disk::kFamilySjis;
}

void TestFileName::sameTextTwiceOnDisk()
{
    // Two names that read as the same text, one in UTF-8 and one in
    // Shift_JIS, are two files: both are listed, and a name given as bytes
    // (as a command line gives it) reads and writes its own file only.
    QFETCH(QList<QByteArray>, onDisk);
    QFETCH(QByteArray, named);
    disk::Folder dir;
    // Each file holds its own name, so what is read from it tells which of the two was really
    // opened.
    for (const QByteArray &name : onDisk)
        QVERIFY(disk::writeAt(dir.bytes() + name, name + "\r\n"));
    // Each listed text names its own file, and reads what that file holds.
    QStringList listed = FileName::FilesOf(dir.path());
    QList<QByteArray> files;
    for (const QString &name : listed) {
        // Cuts the folder off the encoded path, leaving the bytes of the name alone for the
        // comparison with onDisk.
        const QByteArray file = FileName::Encode(dir.filePath(name)).mid(dir.bytes().size());
        QCOMPARE(AnsiText::ReadLines(dir.filePath(name)), QStringList{AnsiText::Decode(file)});
        files.append(file);
    }
    // The listing is not in byte order, so both lists are sorted; the question is which files are
    // named, not in what order.
    std::sort(files.begin(), files.end());
    std::sort(onDisk.begin(), onDisk.end());
    QCOMPARE(files, onDisk);

    const QString path = FileName::Decode(dir.bytes() + named);
    QCOMPARE(FileName::Encode(path), dir.bytes() + named);
    // A name from the command line and the same file in the listing must read as the same text, or
    // the two could not be matched.
    if (onDisk.contains(named))
        QVERIFY(listed.contains(path.section(QLatin1Char('/'), -1)));
    AnsiText::SaveLines(path, {"new"});
    QCOMPARE(disk::readAt(dir.bytes() + named), QByteArray("new\r\n"));
    for (const QByteArray &name : onDisk) {
        if (name != named)
            QCOMPARE(disk::readAt(dir.bytes() + name), name + "\r\n");
    }
    listed = FileName::FilesOf(dir.path());
    // A save to an existing name adds no file, so two stay two. In the last row the Shift_JIS name
    // is new, and one file becomes two.
    QCOMPARE(listed.size(), onDisk.contains(named) ? onDisk.size() : onDisk.size() + 1);
}

// The hidden file, the folder named like a text file and the link that leads nowhere are left out,
// while a link to a file is listed under its own name. The extension does not matter: notes.dat is
// in the list.
void TestFileName::filesOfAFolder()
{
    disk::Folder dir;
    const QByteArray at = dir.bytes();
    for (const char *name : {"b.txt", "A.TXT", ".hidden.txt", "notes.dat"})
        QVERIFY(disk::writeAt(at + name, "x"));
    QVERIFY(disk::writeAt(at + disk::kFamilySjis, "x"));
    QVERIFY(::mkdir((at + "folder.txt").constData(), 0700) == 0);
    QVERIFY(::symlink("b.txt", (at + "link.txt").constData()) == 0);
    QVERIFY(::symlink("none.txt", (at + "broken.txt").constData()) == 0);
    QCOMPARE(FileName::FilesOf(dir.path()),
             (QStringList{"A.TXT", "b.txt", "link.txt", "notes.dat", QStringLiteral("家族.txt")}));
    // This form gives an empty list for a folder that cannot be read; the one with an error
    // argument tells that apart from an empty folder.
    QCOMPARE(FileName::FilesOf(dir.filePath("missing")), QStringList());
}

void TestFileName::filesOfAFolderTellWhetherItWasRead_data()
{
    QTest::addColumn<QString>("name"); // of the folder in a folder holding a.txt
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a folder read whole") << "." << 0 << QStringList{"a.txt"};
    QTest::newRow("no such folder") << "missing" << ENOENT << QStringList();
    QTest::newRow("a file for the folder") << "a.txt" << ENOTDIR << QStringList();
    QTest::newRow("a folder without the right to read it") << "locked" << EACCES << QStringList();
}

void TestFileName::filesOfAFolderTellWhetherItWasRead()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QFETCH(QStringList, files);
    disk::Folder dir;
    // The child may run as another user, who needs the right to enter and read this folder for the
    // rows that are to succeed.
    QVERIFY(::chmod(dir.bytes().constData(), 0755) == 0);
    QVERIFY(disk::writeAt(dir.bytes() + "a.txt", "x"));
    QVERIFY(::mkdir((dir.bytes() + "locked").constData(), 0) == 0);
    // Run apart, as a user without rights when this is root, which reads
    // any folder.
    const QByteArray got = disk::inChild(0, [&] {
        // The group goes first: once the user is changed, the process has no right left to change
        // its group. If either call fails, the text returned matches no row and the test fails.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("(no user without rights)");
        // Starts at a value no row expects, so a call that leaves it unset shows up. A folder read
        // whole gives "0:a.txt".
        int failed = -1;
        const QStringList listed = FileName::FilesOf(dir.filePath(name), failed);
        return QByteArray::number(failed) + ':' + listed.join(',').toUtf8();
    });
    QCOMPARE(got, QByteArray::number(error) + ':' + files.join(',').toUtf8());
}

void TestFileName::whatAPathNames()
{
    disk::Folder dir;
    const QByteArray at = dir.bytes();
    QVERIFY(::mkdir((at + "\x95\x5c").constData(), 0700) == 0); // 表, in Shift_JIS
    QVERIFY(disk::writeAt(at + "data.txt", "x"));
    // The link's target is in Shift_JIS bytes too; the link counts as a folder because what it
    // leads to is one.
    QVERIFY(::symlink("\x95\x5c", (at + "link").constData()) == 0);
    QVERIFY(FileName::IsFolder(dir.filePath(QStringLiteral("表"))));
    QVERIFY(!FileName::IsFile(dir.filePath(QStringLiteral("表"))));
    QVERIFY(FileName::IsFolder(dir.filePath("link")));
    QVERIFY(!FileName::IsFolder(dir.filePath("data.txt")));
    QVERIFY(!FileName::IsFolder(dir.filePath("missing")));
    QVERIFY(!FileName::IsFolder(QString()));
}

void TestFileName::argumentsReadAsNames()
{
    // One argument in two encodings: the file name is in Shift_JIS, the text after the comma in
    // UTF-8. Both parts have to come out readable.
    QByteArray sjis = "/tmp/" + disk::kFamilySjis + ",山田";
    QByteArray plain = "--list";
    // The first entry is kept in the result like the others, not dropped as a program name.
    char *argv[] = {plain.data(), sjis.data()};
    QCOMPARE(FileName::Arguments(2, argv), (QStringList{"--list", QStringLiteral("/tmp/家族.txt,山田")}));
}

QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
