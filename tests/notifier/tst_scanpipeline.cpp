// The data scan as a whole: the reader stage and the applying stage give
// what reading the files line by line gives, whatever the batch size, keep
// their batches within it, and end with the scan's message on any failure.

#include <QTest>

#include "AnsiText.h"
#include "DataText.h"
#include "DataLines.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "M4Fairu.h"
#include "NumText.h"
#include "RunCycle.h"
#include "RuntimeError.h"
#include "ScanPipeline.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/mman.h>

#include <new>
#include <stdexcept>

using namespace notifier;
using namespace testdata;

namespace {

const QDate kRunDate(2003, 1, 10);
// The longest record line, as a test makes it short.
constexpr int kShortLimit = 100;

// A run state for the run date over a folder, ready to scan.
struct Scan {
    QTemporaryDir config;
    RunState st;

    explicit Scan(const QString &folder)
    {
        st.Store = platform::SettingsStore(config.path());
        st.ReadOnly = true;
        st.Clock.fixed = kRunDate;
        RunCycle::LoadStartupSettings(st, folder, folder);
        RunCycle::SetRunDate(st, RunMode::Startup);
        M2Koyomi::PrepareHolidays(st, RunMode::Startup);
    }
};

// What a scan leaves: the message, the counters and the list of its results.
struct Outcome {
    QString message;
    QString curFile;
    int fileCount = 0, recordCount = 0, missedCount = 0;
    QStringList list;
};

Outcome outcomeOf(RunState &st, const std::optional<QString> &message)
{
    Outcome o{message.value_or(QString()), st.CurFile, st.FileCount, st.RecordCount, st.MissedCount, {}};
    if (!message) {
        M3Hyouji::ListResults(st);
        o.list = st.List;
    }
    return o;
}

// The scan done the plain way, one line after the other on one thread: what
// the pipeline must give.
std::optional<QString> scanLineByLine(RunState &st)
{
    st.ScanNumber = static_cast<int16_t>(st.ScanNumber + 1);
    const QByteArray header = platform::AnsiText::Encode(platform::kDataFileHeader);
    for (const QString &name : std::as_const(st.DataFiles)) {
        st.CurFile = name;
        try {
            platform::AnsiText::LineReader reader(st.AppDir + QLatin1Char('/') + name);
            QByteArrayView line;
            if (!reader.next(line) || line != QByteArrayView(header))
                continue;
            ++st.FileCount;
            while (reader.next(line)) {
                try {
                    if (M4Fairu::ParseRecordLine(st, line))
                        M4Fairu::DispatchRecord(st);
                } catch (const platform::RuntimeError &e) {
                    return M4Fairu::ScanErrorMessage(e.number(), e.description(), st.CurFile,
                                                     platform::AnsiText::Decode(line));
                }
            }
        } catch (const platform::RuntimeError &e) {
            return M4Fairu::ScanErrorMessage(e.number(), e.description(), st.CurFile, QString());
        }
    }
    return std::nullopt;
}

// Record lines of every shape a folder may hold, some of them within their
// notice on the run date: persons with unknown parts, events of all rules,
// lines the scan skips and a line that leans on the record state of the one
// before it.
QStringList records(int count, int seed)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const int k = seed + i;
        const QString name = QStringLiteral("人%1").arg(k);
        const QString day = QString::number(1 + k % 28);
        const bool soon = (k / 9) % 6 == 0; // within its notice on the run date
        switch (k % 9) {
        case 0: lines << person(name, {"1970", soon ? "1" : "6", QString::number(10 + k % 6), "7", "1"}); break;
        case 1: lines << person(name, {"?", "6", day, "3", "1"}, {"1990", "2", day, "5", "1"}); break;
        case 2: lines << eventLine(name, 0, "2003", soon ? "1" : "3", QString::number(11 + k % 9), 10, "1,1,1,1"); break;
        case 3: lines << eventLine(name, 1, "?", soon ? "01" : "07", day, 30, "0,1,1,0"); break;
        case 4: lines << eventLine(name, 2, "", "", QString::number(20 + k % 12), 2); break;
        case 5: lines << weekdayEvent(name, k % 2 ? "0" : "?", "月", soon ? 10 : 6, "0,1,0,1,0"); break;
        case 6: lines << QString(); break;                                   // blank: skipped
        case 7: lines << QStringLiteral("0,0,7,0,0,0,,,5,1,A,,,,,"); break;  // wrong shape: skipped
        default: lines << QStringLiteral("0,1,0,0,0,7,,,"); break;           // matched on the state before
        }
    }
    return lines;
}

// Data files whose ends fall before, on and after the ends of batches of
// every size tried, with files that are not data files between them.
void writeStraddlingFolder(const QString &folder, const QString &lastLine = QString())
{
    const QList<int> sizes{1, 2, 3, 5, 1022, 0, 1, 1023, 1024, 2047, 7};
    for (int f = 0; f < sizes.size(); ++f) {
        QStringList lines = records(sizes[f], 100 * f);
        if (f == sizes.size() - 2 && !lastLine.isEmpty())
            lines.insert(1500, lastLine);
        QVERIFY(writeDataFile(QStringLiteral("%1/data%2.txt").arg(folder).arg(f, 2, 10, QLatin1Char('0')), lines));
    }
    QVERIFY(writeDataFile(folder + "/data05a.txt", records(40, 7), false)); // no header
    QVERIFY(writeDataFile(folder + "/data05b.txt", {}, false));             // empty
}

std::size_t largestBatch(const QString &folder, std::size_t batchLines)
{
    Scan s(folder);
    ScanPipeline::Options options;
    options.batchLines = batchLines;
    ScanPipeline::Stats stats;
    M4Fairu::ScanDataFiles(s.st, options, &stats);
    return stats.largestBatch;
}

} // namespace

class TestScanPipeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameResultsForEveryBatchSize_data();
    void sameResultsForEveryBatchSize();
    void nameOutlivesTheBatchOfItsLine_data();
    void nameOutlivesTheBatchOfItsLine();
    void batchesStayWithinTheirSize_data();
    void batchesStayWithinTheirSize();
    void readerFailuresEndTheScanWithTheMessage_data();
    void readerFailuresEndTheScanWithTheMessage();
    void overLongLinesAreSkipped();
    void overLongLinesAreSkippedHoweverLong_data();
    void overLongLinesAreSkippedHoweverLong();
    void recordLineBeyondTheLimitIsNoRecord();
    void fieldsReadAsTheGeneralReaderReadsThem_data();
    void fieldsReadAsTheGeneralReaderReadsThem();
    void everyShortFieldReadsAsTheGeneralReaderReadsIt();
    void editorLinesReadAsTheGeneralReaderReadsThem_data();
    void editorLinesReadAsTheGeneralReaderReadsThem();
};

void TestScanPipeline::sameResultsForEveryBatchSize_data()
{
    QTest::addColumn<int>("batchLines");
    QTest::addColumn<QString>("brokenLine");
    const QString sevenGroups = QStringLiteral("0,0,0,0,0,0,,,").repeated(7);
    for (int batch : {1, 2, 3, int(ScanPipeline::kChunkItems) + 1, int(ScanPipeline::kBatchLines)}) {
        QTest::addRow("batch of %d, every file read", batch) << batch << QString();
        QTest::addRow("batch of %d, a line of seven groups far into the folder", batch) << batch << sevenGroups;
    }
}

void TestScanPipeline::sameResultsForEveryBatchSize()
{
    QFETCH(int, batchLines);
    QFETCH(QString, brokenLine);
    QTemporaryDir folder;
    writeStraddlingFolder(folder.path(), brokenLine);

    Scan expected(folder.path());
    const Outcome want = outcomeOf(expected.st, scanLineByLine(expected.st));
    QVERIFY(want.recordCount > 1000);
    QCOMPARE(want.message.isEmpty(), brokenLine.isEmpty());
    if (brokenLine.isEmpty())
        QVERIFY(want.list.size() > 100);

    Scan piped(folder.path());
    ScanPipeline::Options options;
    options.batchLines = static_cast<std::size_t>(batchLines);
    const Outcome got = outcomeOf(piped.st, M4Fairu::ScanDataFiles(piped.st, options));
    QCOMPARE(got.message, want.message);
    QCOMPARE(got.curFile, want.curFile);
    QCOMPARE(got.fileCount, want.fileCount);
    QCOMPARE(got.recordCount, want.recordCount);
    QCOMPARE(got.missedCount, want.missedCount);
    QCOMPARE(got.list, want.list);
}

void TestScanPipeline::nameOutlivesTheBatchOfItsLine_data()
{
    QTest::addColumn<int>("batchLines");
    for (int batch : {3, 5, 8})
        QTest::addRow("batch of %d", batch) << batch;
}

void TestScanPipeline::nameOutlivesTheBatchOfItsLine()
{
    // An event far from the run date, lines that are no records and fill
    // batch after batch, then a line without a name that moves the event to
    // the run date: it is listed under the event's name, however long ago
    // the batch of that name was done with.
    QFETCH(int, batchLines);
    const QString name = QStringLiteral("初めの予定");
    QStringList lines{eventLine(name, 0, "2003", "6", "1", 0)};
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("0,0,7,0,0,0,,,5,1,%1,,,,,").arg(QString(40, QChar(u'あ' + i % 50)));
    lines << QStringLiteral("0,1,0,0,0,7,,,91,2003,1,10,0,,,,");
    QTemporaryDir folder;
    QVERIFY(writeDataFile(folder.filePath("a.txt"), lines));
    Scan s(folder.path());
    ScanPipeline::Options options;
    options.batchLines = static_cast<std::size_t>(batchLines);
    const Outcome got = outcomeOf(s.st, M4Fairu::ScanDataFiles(s.st, options));
    QCOMPARE(got.message, QString());
    QCOMPARE(got.list.size(), 2); // the line, then an empty one
    QCOMPARE(M3Hyouji::VisiblePart(got.list[0]), name);
}

void TestScanPipeline::batchesStayWithinTheirSize_data()
{
    QTest::addColumn<int>("batchLines");
    QTest::addColumn<QList<int>>("sizes");
    // A file start and its lines are items alike: with 2 records, the first
    // file leaves a batch of 4 one short, so the next file's start fills it.
    QTest::newRow("batch of 4, first file one short of it") << 4 << QList<int>{2, 50};
    QTest::newRow("batch of 4, first file one past it") << 4 << QList<int>{4, 50};
    QTest::newRow("batch of 3, files of one record") << 3 << QList<int>{1, 1, 1, 1, 30};
    QTest::newRow("the real batch, 1,022 records then 5,000") << int(ScanPipeline::kBatchLines) << QList<int>{1022, 5000};
}

void TestScanPipeline::batchesStayWithinTheirSize()
{
    QFETCH(int, batchLines);
    QFETCH(QList<int>, sizes);
    QTemporaryDir folder;
    for (int f = 0; f < sizes.size(); ++f)
        QVERIFY(writeDataFile(folder.filePath(QStringLiteral("data%1.txt").arg(f)), records(sizes[f], f)));
    const std::size_t largest = largestBatch(folder.path(), static_cast<std::size_t>(batchLines));
    QVERIFY2(largest <= static_cast<std::size_t>(batchLines),
             qPrintable(QStringLiteral("a batch of %1 items").arg(largest)));
    QVERIFY(largest > 0);
}

void TestScanPipeline::readerFailuresEndTheScanWithTheMessage_data()
{
    QTest::addColumn<QString>("failing");   // the file the reader fails on
    QTest::addColumn<QString>("raise");     // what the reader stage meets there
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("description");
    QTest::newRow("memory runs out") << "b.txt" << "bad_alloc" << 7 << "メモリが不足しています。";
    QTest::newRow("a failure of no run-time error") << "b.txt" << "runtime_error" << 51 << "内部エラーです。";
    QTest::newRow("a read fails") << "b.txt" << "unreadable" << 57 << "デバイス I/O エラーです。";
    QTest::newRow("a file gone before it is opened") << "b.txt" << "gone" << 53 << "ファイルが見つかりません。";
}

void TestScanPipeline::readerFailuresEndTheScanWithTheMessage()
{
    QFETCH(QString, failing);
    QFETCH(QString, raise);
    QFETCH(int, error);
    QFETCH(QString, description);
    QTemporaryDir folder;
    const QString good = person(QStringLiteral("山田花子"), {"1970", "6", "12", "3", "1"});
    QVERIFY(writeDataFile(folder.filePath("a.txt"), QStringList(3000, good)));
    QVERIFY(writeDataFile(folder.filePath("c.txt"), {good}));
    const QString path = folder.filePath(failing);
    if (raise == "unreadable") {
        // Opens as a file, but reading it fails: nothing is mapped at its start.
        QVERIFY(QFile::link("/proc/self/mem", path));
    } else {
        QVERIFY(writeDataFile(path, {good}));
    }

    Scan s(folder.path());
    ScanPipeline::Options options;
    options.beforeFile = [&](const QString &name) {
        if (name != failing)
            return;
        if (raise == "bad_alloc")
            throw std::bad_alloc();
        if (raise == "runtime_error")
            throw std::runtime_error("not ours");
        if (raise == "gone")
            QFile::remove(path);
    };
    const std::optional<QString> message = M4Fairu::ScanDataFiles(s.st, options);
    QVERIFY(message);
    QCOMPARE(*message, M4Fairu::ScanErrorMessage(error, description, failing, QString()));
    // Everything before the failing file was applied, nothing after it.
    QCOMPARE(s.st.RecordCount, 3000);
    QCOMPARE(int(s.st.FileCount), 1);
}

void TestScanPipeline::overLongLinesAreSkipped()
{
    QTemporaryDir folder;
    const QString a = person(QStringLiteral("甲"), {"1970", "1", "12", "3", "1"});
    const QString b = person(QStringLiteral("乙"), {"1980", "1", "13", "3", "1"});
    // A record line but for its length: a name that makes it one byte too long.
    const QString longName(M4Fairu::kMaxRecordLine, QLatin1Char('x'));
    QString tooLong = person(longName, {"1990", "1", "11", "3", "1"});
    tooLong.remove(tooLong.indexOf(longName), tooLong.size() - M4Fairu::kMaxRecordLine - 1);
    QCOMPARE(platform::AnsiText::Encode(tooLong).size(), M4Fairu::kMaxRecordLine + 1);
    QVERIFY(writeDataFile(folder.filePath("a.txt"), {a, tooLong, b}));
    // A file without a line end in its first bytes is no data file, and an
    // endless one is passed over at once.
    QFile noHeader(folder.filePath("b.txt"));
    QVERIFY(noHeader.open(QIODevice::WriteOnly));
    QVERIFY(noHeader.resize(8 << 20));
    noHeader.close();
    QVERIFY(QFile::link("/dev/zero", folder.filePath("c.txt")));

    Scan s(folder.path());
    s.st.DataFiles = QStringList{"a.txt", "b.txt", "c.txt"};
    QCOMPARE(M4Fairu::ScanDataFiles(s.st), std::nullopt);
    QCOMPARE(int(s.st.FileCount), 1);
    QCOMPARE(s.st.RecordCount, 2);
    M3Hyouji::ListResults(s.st);
    const QString list = s.st.List.join(QLatin1Char('\n'));
    QVERIFY2(list.contains(QStringLiteral("甲")) && list.contains(QStringLiteral("乙")), qPrintable(list));
    QVERIFY2(!list.contains(QStringLiteral("xxx")), qPrintable(list));
}

// The longest record line made short, so that lines far longer than it
// take no time to write and read.
void TestScanPipeline::overLongLinesAreSkippedHoweverLong_data()
{
    QTest::addColumn<int>("length"); // of the long line, in bytes
    QTest::addColumn<bool>("last");  // the long line ends the file, without its line end
    const int giveUp = int(platform::AnsiText::LineReader::kGiveUp);
    // The reader takes 64 KiB of the file at a time.
    QTest::newRow("one byte past the limit") << kShortLimit + 1 << false;
    QTest::newRow("past 64 times the limit, within one read") << kShortLimit * (giveUp + 1) << false;
    QTest::newRow("past 64 times the limit, over several reads") << kShortLimit * giveUp * 30 << false;
    QTest::newRow("over several reads, without its line end") << kShortLimit * giveUp * 30 << true;
}

void TestScanPipeline::overLongLinesAreSkippedHoweverLong()
{
    QFETCH(int, length);
    QFETCH(bool, last);
    QTemporaryDir folder;
    // A record line but for its length, between two records; another file after it.
    const QString a = person(QStringLiteral("甲"), {"1970", "1", "12", "3", "1"});
    const QString b = person(QStringLiteral("乙"), {"1980", "1", "13", "3", "1"});
    const Row born{"1990", "1", "11", "3", "1"};
    int nameLength = length - int(person(QString(), born).size());
    QString tooLong;
    while ((tooLong = person(QString(nameLength, QLatin1Char('x')), born)).size() > length)
        --nameLength;
    QCOMPARE(tooLong.size(), length);
    QByteArray bytes;
    for (const QString &line : last ? QStringList{kHeader, a, b, tooLong} : QStringList{kHeader, a, tooLong, b})
        bytes += platform::AnsiText::Encode(line) + "\r\n";
    if (last)
        bytes.chop(2);
    QFile file(folder.filePath("a.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QVERIFY(writeDataFile(folder.filePath("c.txt"), {person(QStringLiteral("丙"), {"1975", "1", "10", "3", "1"})}));

    Scan s(folder.path());
    ScanPipeline::Options options;
    options.lineLimit = kShortLimit;
    QCOMPARE(M4Fairu::ScanDataFiles(s.st, options), std::nullopt);
    QCOMPARE(int(s.st.FileCount), 2);
    QCOMPARE(s.st.RecordCount, 3);
    M3Hyouji::ListResults(s.st);
    const QString list = s.st.List.join(QLatin1Char('\n'));
    for (const QString &name : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
        QVERIFY2(list.contains(name), qPrintable(list));
    QVERIFY2(!list.contains(QStringLiteral("xxx")), qPrintable(list));
}

void TestScanPipeline::recordLineBeyondTheLimitIsNoRecord()
{
    // A person's name group whose name runs past 2 GiB: the line is not a
    // record, and nothing is read beyond its bounds. The pages in between
    // are never written, so they take no memory.
    const qsizetype nameBytes = (qsizetype(1) << 31) + 16;
    const QByteArray head("5,1,"), tail(",,,,,,");
    const std::size_t size = static_cast<std::size_t>(head.size() + nameBytes + tail.size());
    void *map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED)
        QSKIP("no room to map a line of 2 GiB");
    char *bytes = static_cast<char *>(map);
    std::memcpy(bytes, head.constData(), static_cast<size_t>(head.size()));
    std::memset(bytes + head.size(), 'x', 16);
    std::memcpy(bytes + head.size() + nameBytes, tail.constData(), static_cast<size_t>(tail.size()));
    RunState st;
    bool accepted = true;
    try {
        accepted = M4Fairu::ParseRecordLine(st, QByteArrayView(bytes, static_cast<qsizetype>(size)));
    } catch (...) {
        munmap(map, size);
        QFAIL("the line raised an error");
    }
    munmap(map, size);
    QVERIFY(!accepted);
}

void TestScanPipeline::fieldsReadAsTheGeneralReaderReadsThem_data()
{
    QTest::addColumn<QByteArray>("field");
    const char *const fields[] = {"?", "", "0", "7", "07", "007", "12345", "32767", "32768", "255", "256",
                                  "12abc", " 5", "-1", "1.5", "2.5", "?1", "1?", "&H10", "\x82\x50"};
    for (const char *f : fields)
        QTest::addRow("\"%s\"", f) << QByteArray(f);
}

namespace {

// A field read through each width of a record line, in each place the
// editor's shapes put it, reads as the general reader reads it; a mismatch
// fails the running test.
void compareWithGeneralReader(const QByteArray &field)
{
    auto errorOf = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const platform::RuntimeError &e) {
            return e.number();
        }
        return 0;
    };
    const double value = platform::NumText::Val(field);
    int16_t asInt16 = 0;
    const int int16Error = errorOf([&] { asInt16 = platform::NumText::ToInt16(value); });
    uint8_t asByte = 0;
    const int byteError = errorOf([&] { asByte = platform::NumText::ToByte(value); });
    // The notify flag multiplies the row's mask.
    int16_t active = 0;
    const int flagError = errorOf([&] { active = platform::NumText::ToInt16(7 * value); });

    // Each line alone, and between groups of a code that is not read, which
    // make every line long enough for the reader of the editor's shapes.
    auto check = [&](const QByteArray &line, int error, auto read, auto expected) {
        for (const QByteArray &l : {line, "99,,,,,,,," + line + "99,,,,,,,,"}) {
            RunState st;
            QCOMPARE(errorOf([&] { M4Fairu::ParseRecordLine(st, l); }), error);
            if (error == 0)
                QCOMPARE(read(st), expected);
        }
    };
    check("10," + field + ",1,1,1,,1,,", int16Error, [](const RunState &st) { return st.DateSlots[0].Year; }, asInt16);
    check("11,?,?,?," + field + ",,0,,", int16Error, [](const RunState &st) { return st.DateSlots[1].Notice; }, asInt16);
    check("92," + field + ",0,1,1,,,,", int16Error, [](const RunState &st) { return st.ShiftRule[0]; }, asInt16);
    check("0," + field + ",7,0,0,0,,,", byteError, [](const RunState &st) { return st.Category; }, asByte);
    check("93," + field + ",1,1,1,1,,,", byteError, [](const RunState &st) { return st.WeekFlags[0]; }, asByte);
    check("0,0,7,0,0,0,,,10,1,1,1,1,," + field + ",,", flagError,
          [](const RunState &st) { return st.DateSlots[0].Active; }, active);
    check("0,0,0,7,0,0,,,11,?,?,?,0,," + field + ",,", flagError,
          [](const RunState &st) { return st.DateSlots[1].Active; }, active);
}

} // namespace

void TestScanPipeline::fieldsReadAsTheGeneralReaderReadsThem()
{
    // The shapes the editor writes are read without the general reader; what
    // they read as must not change by that, in any width.
    QFETCH(QByteArray, field);
    compareWithGeneralReader(field);
}

void TestScanPipeline::everyShortFieldReadsAsTheGeneralReaderReadsIt()
{
    // Every field of up to four bytes made of digits and the bytes next to
    // them, and of five bytes made of the digits' ends, "?" and a letter:
    // the fast reader takes some, the general reader the rest.
    auto sweep = [](const QByteArray &alphabet, int length) {
        QByteArray field(length, '\0');
        for (qsizetype n = 0;; ++n) {
            qsizetype k = n;
            for (int i = 0; i < length; ++i, k /= alphabet.size())
                field[i] = alphabet[k % alphabet.size()];
            if (k > 0)
                return true;
            compareWithGeneralReader(field);
            if (QTest::currentTestFailed()) {
                qWarning() << "field" << field;
                return false;
            }
        }
    };
    for (int length = 0; length <= 4; ++length)
        QVERIFY(sweep(QByteArray("0189?/:. -a\x82"), length));
    QVERIFY(sweep(QByteArray("09?a"), 5));
}

void TestScanPipeline::editorLinesReadAsTheGeneralReaderReadsThem_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("a person, no wedding or death") << QStringLiteral(
        "0,0,7,0,0,0,,,5,5,山田 太郎,,,,,,10,1962,12,19,6,,1,,11,?,?,?,0,,0,,12,?,?,?,0,,0,,");
    QTest::newRow("a person, every date") << QStringLiteral(
        "0,0,7,7,7,0,,,5,3,佐藤 花子,,,,,,10,1970,1,5,30,,1,,11,1995,6,10,7,,1,,12,2020,11,3,3,,1,,");
    QTest::newRow("an event on a weekday") << QStringLiteral(
        "0,1,0,0,0,7,,,90,6,会議,1,,,,,91,,0,,0,土,,,93,0,1,1,1,1,,,");
    QTest::newRow("an event with a rest-day rule") << QStringLiteral(
        "0,1,0,0,0,7,,,90,3,記念日,3,,,,,91,2017,6,10,20,,,,92,1,0,1,1,,,,");
    QTest::newRow("a name that takes the line past 128 bytes") << QStringLiteral(
        "0,0,7,0,0,0,,,5,5,寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末,,,,,,10,1962,12,19,6,,1,,"
        "11,?,?,?,0,,0,,12,?,?,?,0,,0,,");
}

void TestScanPipeline::editorLinesReadAsTheGeneralReaderReadsThem()
{
    // The editor's lines, and every line one byte away from them (a byte
    // changed, left out or put in, the line cut short), read by
    // ReadRecordLine as by the general reader alone: the shapes it reads
    // itself must read alike, and all else must go to the general reader.
    QFETCH(QString, line);
    const QByteArray bytes = platform::AnsiText::Encode(line);
    auto same = [](const QByteArray &l) {
        M4Fairu::ParsedLine fast, general;
        M4Fairu::ReadRecordLine(l, fast);
        M4Fairu::ReadRecordLineSplit(l, general);
        return M4Fairu::ReadAlike(fast, general);
    };
    QVERIFY(same(bytes));
    const QByteArray odd("0159?,x -\x82");
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        QVERIFY2(same(bytes.left(i)), bytes.left(i).constData());
        for (char c : odd) {
            QByteArray changed = bytes;
            if (i < bytes.size()) {
                changed[i] = c;
                QVERIFY2(same(changed), changed.constData());
            }
            const QByteArray added = QByteArray(bytes).insert(i, c);
            QVERIFY2(same(added), added.constData());
        }
        if (i < bytes.size()) {
            const QByteArray left = QByteArray(bytes).remove(i, 1);
            QVERIFY2(same(left), left.constData());
        }
    }
    // A name of every length moves the groups behind it over every place.
    const qsizetype nameAt = bytes.indexOf(",5,") >= 0 ? bytes.indexOf(",5,") + 5 : bytes.indexOf(",90,") + 6;
    const qsizetype nameEnd = bytes.indexOf(',', nameAt);
    for (int n = 0; n <= 128; ++n) {
        const QByteArray renamed = QByteArray(bytes).replace(nameAt, nameEnd - nameAt, QByteArray(n, 'x'));
        QVERIFY2(same(renamed), renamed.constData());
    }
}

QTEST_GUILESS_MAIN(TestScanPipeline)
#include "tst_scanpipeline.moc"
