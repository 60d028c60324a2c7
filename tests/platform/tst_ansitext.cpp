/*
 * Tests how AnsiText reads, converts, measures and saves text, against real files, pipes, devices
 * and folders. The reading tests write raw bytes, pass them through a LineReader and compare the
 * lines, mostly by way of readAll and writeBytes; the reader reports trouble by throwing
 * RuntimeError, so tests of failure check its number. The conversion tests compare with fixed byte
 * strings, so Encode and Decode are each held to the same table. The saving tests look at the
 * folder and the file after SaveLines returns or throws. Work that may block or needs a file size
 * limit goes through disk::inChild, which hands back a byte string to compare.
 */
#include <QTest>

#include "AnsiText.h"
#include "DiskFixture.h"
#include "RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace platform;

namespace {
// Gathers all the lines of a file through one LineReader. Each view is copied into its own
// QByteArray, so the result does not depend on the reader, which is gone on return. Errors thrown
// by the reader pass through to the caller.
QList<QByteArray> readAll(const QString &path, qsizetype limit = -1)
{
    AnsiText::LineReader r(path);
    // A negative limit leaves setLineLimit uncalled, so the reader keeps its own default.
    if (limit >= 0)
        r.setLineLimit(limit);
    QList<QByteArray> out;
    QByteArrayView line;
    while (r.next(line))
        out.append(line.toByteArray());
    return out;
}

// WriteOnly truncates, so a test can use the same name for row after row and find only its latest
// bytes. The file is closed on return, which flushes it before a reader opens it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// QTest runs each slot once or, where a slot of the same name with _data exists, once for each row
// of that table. QFETCH finds a column by its name, so the names and types in the two slots must
// agree.
class TestAnsiText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineEnds_data();
    void lineEnds();
    void crLfSplitAcrossTheReadBuffer();
    void lineLongerThanTheBuffer();
    void linesStayWhileTheirBufferIsHeld();
    void missingFile();
    void overLongLinesReadAsEmpty_data();
    void overLongLinesReadAsEmpty();
    void longLineReadPastInLittleMemory();
    void endlessSourceEnds();
    void readErrorIsNotTheEnd();
    void onlyFilesAreRead_data();
    void onlyFilesAreRead();
    void pipeIsOpenedWithoutWaiting();
    void fileBound_data();
    void fileBound();
    void roundTrip_data();
    void roundTrip();
    void displayWidth_data();
    void displayWidth();
    void canEncode();
    void eachCallStartsAfresh();
    void saveWritesCrLf();
    void saveIntoMissingFolder();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void saveKeepsModeAndLink();

private:
    // Shared by the tests that need only a plain file, and removed with the test object. Tests
    // that count names, change modes or create special nodes make a disk::Folder of their own
    // instead.
    QTemporaryDir dir;
};

void TestAnsiText::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb\r") << QList<QByteArray>{"a", "b"};
    QTest::newRow("lone LF stays in the line") << QByteArray("a\nb\r\nc") << QList<QByteArray>{"a\nb", "c"};
    QTest::newRow("last line without an end") << QByteArray("a\r\nlast") << QList<QByteArray>{"a", "last"};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QList<QByteArray>{"", "", "x"};
    // The first CR is not followed by LF and ends "a" alone; the second pairs with the LF and ends
    // an empty line.
    QTest::newRow("CR CR LF is an empty line between") << QByteArray("a\r\r\nb") << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
}

void TestAnsiText::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    const QString path = dir.filePath("ends.txt");
    writeBytes(path, bytes);
    QCOMPARE(readAll(path), lines);
}

void TestAnsiText::crLfSplitAcrossTheReadBuffer()
{
    // The CR is the last byte of the first buffer fill, the LF the first of
    // the next; one line end, not an empty line.
    for (int at : {65535, 65536, 65534}) {
        // The CR lands at offset at - 1. For 65536 that is 65535, with the LF at 65536; the other
        // two values put the pair at 65534 and 65535, or at 65533 and 65534, just short of the
        // split.
        QByteArray first(at - 1, 'x');
        const QString path = dir.filePath("split.txt");
        writeBytes(path, first + "\r\nsecond\r\n");
        const QList<QByteArray> got = readAll(path);
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0], first);
        QCOMPARE(got[1], QByteArray("second"));
    }
}

void TestAnsiText::lineLongerThanTheBuffer()
{
    // More than three times 65536 bytes, so the line has to be put together from several fills,
    // with a short line before and after it to show that neither is disturbed.
    QByteArray big(200000, 'y');
    const QString path = dir.filePath("big.txt");
    writeBytes(path, "a\r\n" + big + "\r\nz");
    QCOMPARE(readAll(path), (QList<QByteArray>{"a", big, "z"}));
}

void TestAnsiText::linesStayWhileTheirBufferIsHeld()
{
    // Lines of every length up to a few hundred bytes over several buffer
    // fills, a line end split across a fill, and a line longer than the
    // buffer: each line kept as a view, its buffer held, reads as written
    // once the whole file is read.
    QList<QByteArray> lines;
    qsizetype size = 0;
    // Counts the CR LF that join() will put after the line, so size is the file offset at which
    // the next line starts.
    auto add = [&](const QByteArray &l) {
        lines.append(l);
        size += l.size() + 2;
    };
    // Lengths run from 0 to 300 and start over, and the letter changes with each line, so a view
    // into the wrong place would show up as a wrong length or letter.
    for (int i = 0; size < 300000; ++i) {
        add(QByteArray(i % 301, char('a' + i % 26)));
        // A step adds at most 302 bytes, so size cannot jump over this window. With size at 65100
        // the filler is 435 bytes, its CR falls at 65535 and its LF at 65536; size is then 65537,
        // and the branch does not run again.
        if (size > 65000 && size < 65536) // its CR the last byte of the first fill
            add(QByteArray(65535 - size, 'x'));
        // By now size is about 142,000, so these 200,002 bytes take it past 300,000 and end the
        // loop: the long line is the last one.
        if (i == 1000)
            add(QByteArray(200000, 'y'));
    }
    const QByteArray bytes = lines.join("\r\n") + "\r\n";
    // Checks the layout itself: if the filler were wrong, the test would still pass without
    // covering the split line end.
    QCOMPARE(bytes.mid(65535, 2), QByteArray("\r\n"));
    const QString path = dir.filePath("held.txt");
    writeBytes(path, bytes);

    AnsiText::LineReader r(path);
    QList<QByteArray> held;
    QList<QByteArrayView> views;
    QByteArrayView line;
    while (r.next(line)) {
        // Copying a QByteArray shares its data, so held keeps each buffer alive without moving the
        // bytes the views point into. Many lines can come from one buffer, so it is added only
        // when the address changes; a buffer still held cannot be freed and its address given to
        // another.
        if (held.isEmpty() || held.last().constData() != r.buffer().constData())
            held.append(r.buffer());
        views.append(line);
    }
    // Comes before the loop because a mismatch returns here, which keeps views[i] within range.
    QCOMPARE(views.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(views[i] == lines[i], qPrintable(QString::number(i)));
}

void TestAnsiText::missingFile()
{
    try {
        // The constructor has to throw by itself: next() is not called here.
        AnsiText::LineReader r(dir.filePath("none.txt"));
        QFAIL("no error for a missing file");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), 53);
    }
}

void TestAnsiText::overLongLinesReadAsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<QByteArray>>("lines");
    const QByteArray ten(10, 'x'), eleven(11, 'x');
    QTest::newRow("a line of the limit is kept") << "a\r\n" + ten + "\r\nb" << 10 << QList<QByteArray>{"a", ten, "b"};
    QTest::newRow("one byte more reads as empty") << "a\r\n" + eleven + "\r\nb" << 10 << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("over-long last line without an end") << "a\r\n" + eleven << 10 << QList<QByteArray>{"a", ""};
    // The first two empty strings stand for over-long lines, the third for a line that really is
    // empty; the result does not tell them apart.
    QTest::newRow("over-long lines in a row") << eleven + "\r" + eleven + "\r\n\r\nc" << 10
                                              << QList<QByteArray>{"", "", "", "c"};
    // If the LF ended a line, the list would begin with "x" instead of one empty string.
    QTest::newRow("a lone LF stays inside the long line") << QByteArray("x\nxxxxxxxxxx\r\nb") << 10 << QList<QByteArray>{"", "b"};
    // The limit is itself larger than 65536, so the line is still within it after the first 65536
    // bytes and goes over only later.
    QTest::newRow("read past over many buffer fills") << QByteArray(300000, 'y') + "\r\nz" << 100000
                                                      << QList<QByteArray>{"", "z"};
    // A file's line ends, however long: it is read past, not given up on.
    QTest::newRow("a line far longer than the limit")
        << "a\r\n" + QByteArray(100 * AnsiText::LineReader::kGiveUp + 500000, 'y') + "\r\nz" << 100
        << QList<QByteArray>{"a", "", "z"};
    // The length is kGiveUp times the limit of 100, plus 500000. With no line end to find, the end
    // of the file must finish the line and still yield its one empty entry.
    QTest::newRow("a last line far longer than the limit, without an end")
        << "a\r\n" + QByteArray(100 * AnsiText::LineReader::kGiveUp + 500000, 'y') << 100
        << QList<QByteArray>{"a", ""};
    // The CR is the last byte of the first fill; its LF, in the next one,
    // belongs to the same line end.
    QTest::newRow("CR LF split after an over-long line") << QByteArray(65535, 'y') + "\r\nz" << 5000
                                                         << QList<QByteArray>{"", "z"};
    // With -1 readAll sets no limit, so this row shows what the reader does by default.
    QTest::newRow("no limit keeps every line") << "a\r\n" + QByteArray(300000, 'y') << -1
                                               << QList<QByteArray>{"a", QByteArray(300000, 'y')};
}

void TestAnsiText::overLongLinesReadAsEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, limit);
    QFETCH(QList<QByteArray>, lines);
    const QString path = dir.filePath("long.txt");
    writeBytes(path, bytes);
    // Comparing the whole list shows that an over-long line keeps its place as an empty one, so
    // the lines after it keep their index.
    QCOMPARE(readAll(path, limit), lines);
}

void TestAnsiText::longLineReadPastInLittleMemory()
{
    // A line of 64 MiB with no disk used (a sparse file), then one more line:
    // the reader passes it holding no more than its buffer of a few pages.
    const QString path = dir.filePath("sparse.txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Growing the file leaves a hole of 67,108,864 bytes that read as zero. None of them is a
        // CR, so together they form one line.
        QVERIFY(f.resize(qint64(64) << 20));
        // resize() does not move the write position, which is still 0; without the seek the text
        // would go to the start of the hole.
        QVERIFY(f.seek(f.size()));
        f.write("\r\nlast");
    }
    AnsiText::LineReader r(path);
    r.setLineLimit(1000);
    QByteArrayView line;
    QVERIFY(r.next(line));
    QCOMPARE(line.size(), 0);
    QVERIFY(r.next(line));
    QCOMPARE(line, QByteArrayView("last"));
    // Checked after the long line has been passed: 262,144 bytes at most, against a line of
    // 67,108,864. A reader that gathered the line before dropping it would fail here.
    QVERIFY2(r.buffer().size() <= 256 * 1024, qPrintable(QString::number(r.buffer().size())));
    QVERIFY(!r.next(line));
}

void TestAnsiText::endlessSourceEnds()
{
    // A device that never ends a line: its first line comes back at once,
    // as over-long; reading past it gives up with an error, as a source that
    // is no file may never end.
    AnsiText::LineReader r(QStringLiteral("/dev/zero"));
    r.setLineLimit(1000);
    QByteArrayView line;
    QVERIFY(r.next(line));
    QCOMPARE(line.size(), 0);
    try {
        // The result is not looked at, since any return, true or false, goes on to the QFAIL; only
        // an exception gets past it.
        r.next(line);
        QFAIL("an endless line was read past");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), err::BadRecordLength);
    }
}

void TestAnsiText::readErrorIsNotTheEnd()
{
    // Opens like a file, but reading it fails: nothing is mapped at its start.
    AnsiText::LineReader r(QStringLiteral("/proc/self/mem"));
    QByteArrayView line;
    try {
        // Both results are wrong here, and the message tells which one came: true means a line was
        // made up, false that the error was taken for a normal end.
        const bool got = r.next(line);
        QFAIL(got ? "a line from a failing read" : "a failing read taken for the end of the file");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), err::DeviceIO);
    }
}

void TestAnsiText::onlyFilesAreRead_data()
{
    // The value also selects the setup: a name starting with "fifo" makes a pipe, "folder" a
    // folder, and anything else is used as the target of a symbolic link.
    QTest::addColumn<QByteArray>("node"); // what stands under the name read
    QTest::newRow("a FIFO nobody writes to") << QByteArray("fifo");
    QTest::newRow("a FIFO with a writer that never writes") << QByteArray("fifo held");
    QTest::newRow("a link to a device without end") << QByteArray("/dev/zero");
    QTest::newRow("a folder") << QByteArray("folder");
}

void TestAnsiText::onlyFilesAreRead()
{
    QFETCH(QByteArray, node);
    // A new folder for each row, because mkfifo, mkdir and symlink all fail when the name already
    // exists.
    disk::Folder folder;
    const QByteArray at = folder.bytes() + "in.txt";
    if (node.startsWith("fifo"))
        QVERIFY(::mkfifo(at.constData(), 0600) == 0);
    else if (node == "folder")
        QVERIFY(::mkdir(at.constData(), 0700) == 0);
    else
        QVERIFY(::symlink(node.constData(), at.constData()) == 0);
    // Held open for writing, as by a program that never writes.
    const int writer = node == "fifo held" ? ::open(at.constData(), O_RDWR | O_CLOEXEC) : -1;

    // The result comes back as bytes, so the exception is caught inside the lambda and turned into
    // its number and text.
    const QByteArray got = disk::inChild(0, [&] {
        ::alarm(20); // a reader that waits fails the test instead of holding it
        try {
            // The first value is the bound in bytes, here 1,048,576. With a bound the constructor
            // itself must refuse the node; without one a FIFO is opened, as
            // pipeIsOpenedWithoutWaiting shows. No line is read, so a refusal left to next() would
            // give "opened".
            AnsiText::LineReader r(folder.filePath("in.txt"), {1 << 20, -1});
            return QByteArray("opened");
        } catch (const RuntimeError &e) {
            return QByteArray::number(e.number()) + ' ' + e.description().toUtf8();
        }
    });
    // Closed only after inChild has returned, so the pipe has a writer during the whole attempt.
    // In the other rows writer is -1.
    if (writer >= 0)
        ::close(writer);
    // All four rows expect the same text, which gives the file's name without its folder.
    QCOMPARE(QString::fromUtf8(got), QStringLiteral("75 「in.txt」は通常のファイルではないため、開けません。"));
}

void TestAnsiText::pipeIsOpenedWithoutWaiting()
{
    // Read without a bound (as the notifier reads the files it lists), a
    // FIFO nobody writes to is opened at once and holds no line.
    disk::Folder folder;
    QVERIFY(::mkfifo((folder.bytes() + "in.txt").constData(), 0600) == 0);
    const QByteArray got = disk::inChild(0, [&] {
        ::alarm(20);
        return QByteArray::number(readAll(folder.filePath("in.txt")).size());
    });
    // This is the number of lines, not an error number: a pipe without a writer reads as an empty
    // file.
    QCOMPARE(got, QByteArray("0"));
}

void TestAnsiText::fileBound_data()
{
    QTest::addColumn<int>("size");  // bytes of the file when it is opened
    QTest::addColumn<int>("grown"); // bytes added to it after that
    QTest::addColumn<bool>("refused");
    QTest::newRow("a file of the bound is read") << 1000 << 0 << false;
    QTest::newRow("one byte more is refused at once") << 1001 << 0 << true;
    QTest::newRow("a file that grows past the bound is refused there") << 1000 << 1 << true;
}

void TestAnsiText::fileBound()
{
    QFETCH(int, size);
    QFETCH(int, grown);
    QFETCH(bool, refused);
    const QString path = dir.filePath("bound.txt");
    // A CR at offsets 9, 19, 29 and so on makes lines of nine letters and one end byte, so 1000
    // bytes are exactly 100 lines. None comes near the bound by itself; it is the total that
    // counts.
    QByteArray bytes(size, 'x');
    for (int i = 9; i < size; i += 10)
        bytes[i] = '\r';
    writeBytes(path, bytes);
    qsizetype got = 0; // bytes of the lines read
    try {
        AnsiText::LineReader r(path, {1000, -1});
        // Appended after the reader was opened, so its check at opening saw 1000 bytes. In the row
        // that grows, only next() can notice byte 1001. Closing the file flushes the byte before
        // reading starts.
        QFile more(path);
        QVERIFY(more.open(QIODevice::Append));
        more.write(QByteArray(grown, 'y'));
        more.close();
        QByteArrayView line;
        // Adds 1 for the CR that the view leaves out: 100 lines of 9 + 1 give the 1000 compared at
        // the end.
        while (r.next(line))
            got += line.size() + 1;
        QVERIFY2(!refused, "read past the bound");
    } catch (const RuntimeError &e) {
        // In a row that should be read, an exception fails the test and shows its own text.
        QVERIFY2(refused, qPrintable(e.description()));
        QCOMPARE(e.number(), err::PathFileAccess);
        QCOMPARE(e.description(), QStringLiteral("ファイルが大きすぎるため、開けません（1000 バイトまで）。"));
    }
    if (!refused)
        QCOMPARE(got, size);
}

void TestAnsiText::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("era ligature") << QStringLiteral("㍻") << QByteArray("\x87\x7e");
    QTest::newRow("circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
    QTest::newRow("half-width katakana") << QStringLiteral("ﾖﾐｶﾈ") << QByteArray("\xd6\xd0\xb6\xc8");
    // The literal is split before the A because a hex escape takes in every hex digit that
    // follows; "\x63A" would be a single escape.
    QTest::newRow("kanji and ASCII") << QStringLiteral("山田A") << QByteArray("\x8e\x52\x93\x63" "A");
    QTest::newRow("wave dash") << QStringLiteral("～") << QByteArray("\x81\x60");
    QTest::newRow("backslash stays a backslash") << QStringLiteral("C:\\") << QByteArray("C:\\");
    // Three control characters the converter moves, among plain ASCII.
    QTest::newRow("control characters moved") << QStringLiteral("1\u001A2\u001C3\u007F") << QByteArray("1\x7f" "2\x1a" "3\x1c");
}

// Each direction is compared with the table by itself, so an error in Encode cannot be hidden by
// the opposite error in Decode. The control characters form a ring: U+001A becomes 7F, U+001C
// becomes 1A and U+007F becomes 1C, so Decode has to undo the move exactly.
void TestAnsiText::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(AnsiText::Encode(text), bytes);
    QCOMPARE(AnsiText::Decode(bytes), text);
}

void TestAnsiText::displayWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("ASCII") << "abc 12" << 6;
    QTest::newRow("kanji count two") << QStringLiteral("誕生日") << 6;
    QTest::newRow("half-width katakana count one") << QStringLiteral("ｱｲｳ") << 3;
    // 1 + 2 + 1: the circled digit counts two and the half-width letter one, the same as their
    // byte counts in the roundTrip table.
    QTest::newRow("mixed") << QStringLiteral("A①ｱ") << 4;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no form counts one, as its \"?\"") << QStringLiteral("一€二") << 5;
    // The pair is two UTF-16 units but one character, so counting units would give 3.
    QTest::newRow("surrogate pair counts one, as its \"?\"") << QString::fromUtf8("a😀") << 2;
}

void TestAnsiText::displayWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(AnsiText::DisplayWidth(text), width);
}

void TestAnsiText::canEncode()
{
    QVERIFY(AnsiText::CanEncode(QStringLiteral("髙﨑㍻①ｱ")));
    QVERIFY(!AnsiText::CanEncode(QStringLiteral("€")));
    QVERIFY(!AnsiText::CanEncode(QString::fromUtf8("a😀")));
    // Encode does not fail on a character without a form but writes "?" for it, so CanEncode is
    // the way to learn of the loss beforehand.
    QCOMPARE(AnsiText::Encode(QStringLiteral("a€b")), QByteArray("a?b"));
}

// The converters are kept from call to call: nothing of one text (a lead
// byte left over, a character without a form) may reach the next.
void TestAnsiText::eachCallStartsAfresh()
{
    QCOMPARE(AnsiText::Decode("\x82\xa0"), QStringLiteral("あ"));
    // If this lead byte were kept, the next call's A0 would complete it to the character decoded
    // above. What a lone lead byte gives is not fixed here, only that it gives the same each time.
    const QString lone = AnsiText::Decode("\x82");
    QVERIFY(!AnsiText::Decode("\xa0").startsWith(QStringLiteral("あ")));
    QCOMPARE(AnsiText::Decode("\x82"), lone);

    QVERIFY(!AnsiText::CanEncode(QStringLiteral("€")));
    QVERIFY(AnsiText::CanEncode(QStringLiteral("山田")));
    QCOMPARE(AnsiText::Encode(QStringLiteral("山€")), QByteArray("\x8e\x52?"));
    QCOMPARE(AnsiText::Encode(QStringLiteral("山田")), QByteArray("\x8e\x52\x93\x63"));
    // Room for the three characters encoded by the two calls below. The bytes start out undefined,
    // so only the part up to end is compared.
    QByteArray room(AnsiText::MaxEncodedSize(3), Qt::Uninitialized);
    bool whole = true;
    char *end = AnsiText::EncodeTo(room.data(), QStringLiteral("a€"), whole);
    QVERIFY(!whole);
    // EncodeTo returns the place after its last byte, so the second call goes on from there. whole
    // is false at this point, so the call must set it to true itself and not merely leave it
    // alone.
    end = AnsiText::EncodeTo(end, QStringLiteral("山"), whole);
    QVERIFY(whole);
    QCOMPARE(QByteArray(room.constData(), end - room.constData()), QByteArray("a?\x8e\x52"));
}

void TestAnsiText::saveWritesCrLf()
{
    const QString path = dir.filePath("saved.txt");
    // SaveLines takes lines already encoded and puts CR LF after each of them, the last included.
    // ReadLines decodes them again and gives no extra empty line for that final end.
    AnsiText::SaveLines(path, {AnsiText::Encode(QStringLiteral("一行目")), "2"});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), AnsiText::Encode(QStringLiteral("一行目")) + "\r\n2\r\n");
    QCOMPARE(AnsiText::ReadLines(path), (QStringList{QStringLiteral("一行目"), "2"}));
}

void TestAnsiText::saveIntoMissingFolder()
{
    try {
        AnsiText::SaveLines(dir.filePath("no/such/folder/x.txt"), {"a"});
        QFAIL("saved into a missing folder");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), 76);
    }

    // The save must not create the missing folders on its way to failing.
    QVERIFY(!QFile::exists(dir.filePath("no")));
}

void TestAnsiText::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QByteArray>("target"); // in a folder holding old.txt and the folder sub
    QTest::addColumn<int>("sizeLimit");     // bytes a file may grow to, 0 for no limit
    QTest::addColumn<QByteArray>("locked"); // made read-only for the save
    QTest::addColumn<int>("error");
    QTest::newRow("disk full") << QByteArray("old.txt") << 1024 << QByteArray() << 61;
    QTest::newRow("new file on a full disk") << QByteArray("new.txt") << 1024 << QByteArray() << 61;
    // The name "." locks the folder itself: mode 0500 still lets it be listed and entered, but no
    // name in it can be added or replaced.
    QTest::newRow("folder that cannot be written") << QByteArray("old.txt") << 0 << QByteArray(".") << 70;
    // The folder stays writable here, so putting a new file in the old one's place would be
    // possible; the save is still expected to respect the mode of the file.
    QTest::newRow("read-only file") << QByteArray("old.txt") << 0 << QByteArray("old.txt") << 70;
    QTest::newRow("folder that does not exist") << QByteArray("none/old.txt") << 0 << QByteArray() << 76;
    QTest::newRow("a folder in the file's place") << QByteArray("sub") << 0 << QByteArray() << 75;
    // Common file systems allow 255 bytes in a name, so 300 is refused whatever the folder holds.
    QTest::newRow("name too long") << QByteArray(300, 'n') << 0 << QByteArray() << 75;
}

void TestAnsiText::failedSaveKeepsTheOldFile()
{
    QFETCH(QByteArray, target);
    QFETCH(int, sizeLimit);
    QFETCH(QByteArray, locked);
    QFETCH(int, error);
    if (!locked.isEmpty() && ::geteuid() == 0)
        QSKIP("running as root, which writes into read-only folders and files anyway");
    disk::Folder dir;
    const QByteArray old = "old contents\r\n";
    QVERIFY(disk::writeAt(dir.bytes() + "old.txt", old));
    QVERIFY(::mkdir((dir.bytes() + "sub").constData(), 0700) == 0);
    // Taken after the setup and before the save. In the row for new.txt it also shows that no
    // half-written new file remains.
    const QList<QByteArray> before = disk::namesIn(dir.bytes());
    // 200 lines of 40 + 2 bytes make 8400, against a limit of 1024.
    QList<QByteArray> lines(200, QByteArray(40, 'x')); // far more than the size limit
    const QByteArray lock = dir.bytes() + locked;
    if (!locked.isEmpty())
        QVERIFY(::chmod(lock.constData(), 0500) == 0);

    const QByteArray got = disk::inChild(static_cast<rlim_t>(sizeLimit), [&] {
        try {
            AnsiText::SaveLines(QFile::decodeName(dir.bytes() + target), lines);
            return QByteArray("saved");
        } catch (const RuntimeError &e) {
            return QByteArray::number(e.number());
        }
    });
    // Unlocked before the comparisons, since a failed one returns at once and would leave a folder
    // whose contents cannot be removed.
    if (!locked.isEmpty())
        QVERIFY(::chmod(lock.constData(), 0700) == 0);

    QCOMPARE(got, QByteArray::number(error));
    QCOMPARE(disk::readAt(dir.bytes() + "old.txt"), old);
    QCOMPARE(disk::namesIn(dir.bytes()), before); // no temporary file left behind
}

void TestAnsiText::saveKeepsModeAndLink()
{
    disk::Folder dir;
    const QByteArray file = dir.bytes() + "file.txt";
    QVERIFY(disk::writeAt(file, "old\r\n"));
    // An unusual mode, unlike the 0600 or 0644 a newly made file would commonly get, so it can
    // only be there if the save kept it.
    QVERIFY(::chmod(file.constData(), 0604) == 0);
    // The target is relative, so it is resolved from the folder of the link and not from the
    // working directory.
    QVERIFY(::symlink("file.txt", (dir.bytes() + "link.txt").constData()) == 0);

    AnsiText::SaveLines(dir.filePath("link.txt"), {"new"});
    struct stat st;
    // lstat looks at the link itself; a save that replaced the name link.txt would leave a regular
    // file here. The stat below looks at the file behind it.
    QVERIFY(::lstat((dir.bytes() + "link.txt").constData(), &st) == 0);
    QVERIFY(S_ISLNK(st.st_mode));
    QVERIFY(::stat(file.constData(), &st) == 0);
    // The mask drops the file type bits, which st_mode also holds.
    QCOMPARE(st.st_mode & 07777, 0604u);
    QCOMPARE(disk::readAt(file), QByteArray("new\r\n"));
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// after the class.
QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
