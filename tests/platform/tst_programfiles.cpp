#include <QTest>

#include "AnsiText.h"
#include "DataText.h"
#include "ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

// The programs' own files found in a build tree, in one folder of
// scripts/install and in an installed package; the data folder chosen from
// the setting, the program's folder and the user's own.
class TestProgramFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void programFile_data();
    void programFile();
    void dataFolder_data();
    void dataFolder();
    void userFolderMadeOnFirstUse();

private:
    QTemporaryDir home;
};

namespace {

// A file with some content, its folders made first.
bool put(const QString &path, const QByteArray &bytes = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray dataFileBytes()
{
    return AnsiText::Encode(kDataFileHeader) + "\r\n";
}

} // namespace

void TestProgramFiles::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
}

void TestProgramFiles::programFile_data()
{
    // Where the file is made, each relative to a prefix whose bin/ holds the
    // program: "bin" beside it, "lib" the modules' folder, "share" the data
    // folder; and which of them is found ("" for none).
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QString>("found");
    const QString module = QStringLiteral("yomikane-window.so");
    const QString sound = QStringLiteral("ヨミカネ.wav");
    const QString help = QStringLiteral("ヨミカネのヘルプ.html");
    QTest::newRow("module in a build tree") << FileKind::Module << module << QStringList{"bin"} << "bin";
    QTest::newRow("module of a package") << FileKind::Module << module << QStringList{"lib"} << "lib";
    QTest::newRow("module beside the program wins") << FileKind::Module << module << QStringList{"lib", "bin"}
                                                    << "bin";
    QTest::newRow("sound of a package") << FileKind::Data << sound << QStringList{"share"} << "share";
    QTest::newRow("help of a package") << FileKind::Data << help << QStringList{"share"} << "share";
    QTest::newRow("help in one folder") << FileKind::Data << help << QStringList{"bin", "share"} << "bin";
    QTest::newRow("sound where the modules go") << FileKind::Data << sound << QStringList{"lib"} << "";
    QTest::newRow("module where the data goes") << FileKind::Module << module << QStringList{"share"} << "";
    QTest::newRow("nowhere") << FileKind::Data << sound << QStringList{} << "";
}

void TestProgramFiles::programFile()
{
    QFETCH(FileKind, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, made);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral(INSTALL_BINDIR));
    const QHash<QString, QString> places{
        {QStringLiteral("bin"), bin},
        {QStringLiteral("lib"), prefix.filePath(QStringLiteral(INSTALL_LIBDIR "/yomikane"))},
        {QStringLiteral("share"), prefix.filePath(QStringLiteral(INSTALL_DATADIR "/yomikane"))},
    };
    QVERIFY(QDir().mkpath(bin));
    for (const QString &place : made)
        QVERIFY(put(places[place] + QLatin1Char('/') + name));
    // When the file is nowhere, the path beside the program names it.
    const QString expected = places[found.isEmpty() ? QStringLiteral("bin") : found] + QLatin1Char('/') + name;
    QCOMPARE(QDir::cleanPath(ProgramFile(bin, name, kind)), QDir::cleanPath(expected));
    // A folder given with its closing separator is the same folder.
    QCOMPARE(QDir::cleanPath(ProgramFile(bin + QLatin1Char('/'), name, kind)), QDir::cleanPath(expected));
}

void TestProgramFiles::dataFolder_data()
{
    // What the program's folder holds, what is stored, and which folder is
    // the data folder: "stored", "program" or "own" (~/ヨミカネ).
    QTest::addColumn<QByteArray>("inProgramFolder");
    QTest::addColumn<bool>("storedSet");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("setting set") << dataFileBytes() << true << "stored";
    QTest::newRow("program folder with data files") << dataFileBytes() << false << "program";
    QTest::newRow("neither") << QByteArray() << false << "own";
    QTest::newRow("program folder with other text files")
        << QByteArray("「ルカモ」ではありません\r\n") << false << "own";
    QTest::newRow("header not on the first line")
        << QByteArray("\r\n") + dataFileBytes() << false << "own";
}

void TestProgramFiles::dataFolder()
{
    QFETCH(QByteArray, inProgramFolder);
    QFETCH(bool, storedSet);
    QFETCH(QString, chosen);
    QTemporaryDir program, stored;
    if (!inProgramFolder.isEmpty())
        QVERIFY(put(program.filePath(QStringLiteral("家族.txt")), inProgramFolder));
    QVERIFY(put(program.filePath(QStringLiteral("README")), dataFileBytes()));
    const QHash<QString, QString> folders{{QStringLiteral("stored"), stored.path()},
                                          {QStringLiteral("program"), program.path()},
                                          {QStringLiteral("own"), home.filePath(QStringLiteral("ヨミカネ"))}};
    QCOMPARE(DataFolder(storedSet ? stored.path() + QLatin1Char('/') : QString(), program.path() + QLatin1Char('/'),
                        UserDataFolder()),
             folders[chosen]);
}

void TestProgramFiles::userFolderMadeOnFirstUse()
{
    const QString own = home.filePath(QStringLiteral("ヨミカネ"));
    QCOMPARE(UserDataFolder(), own);
    QDir(own).removeRecursively();
    QTemporaryDir program;
    QCOMPARE(DataFolder(QString(), program.path(), own), own);
    QVERIFY(QFileInfo(own).isDir());
    // A stored folder is never made: a wrong setting is told, not hidden.
    const QString gone = program.filePath(QStringLiteral("gone"));
    QCOMPARE(DataFolder(gone, program.path(), own), gone);
    QVERIFY(!QFileInfo::exists(gone));
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
