/*
 * Drives the data file code from both ends: stores built by the fixtures are saved through Hozon2
 * or SaveFile, and files written here are read through OpenFile or HF1Yomi. The number passed to
 * OpenFile picks the mode: 0 puts the file in place of the data, 1 adds it to the list. The
 * failure tests first put known values into the store, such as a record named kept or a current
 * file name, and then check that a refused open or save left them alone. Reports are collected by
 * the Services fixture, so their count and tag can be checked as well.
 */
#include <QTest>

#include "StoreFixture.h"

#include "AnsiText.h"
#include "DataFile.h"
#include "DataText.h"
#include "DiskFixture.h"
#include "History.h"
#include "RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>

using namespace editor;
using fixture::Row;

class TestDataFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workedLinesByteForByte();
    void roundTrip_data();
    void roundTrip();
    void readerLines_data();
    void readerLines();
    void failingFileAddsNothing_data();
    void failingFileAddsNothing();
    void firstLine_data();
    void firstLine();
    void fileSizeBound_data();
    void fileSizeBound();
    void selectedLinesOnly_data();
    void selectedLinesOnly();
    void uncarriableRecordRefusesTheSave_data();
    void uncarriableRecordRefusesTheSave();
    void failedSaveKeepsUnsavedMark_data();
    void failedSaveKeepsUnsavedMark();
    void fileNamedInShiftJisOpensAndSavesInPlace();
    void openReplacingAndMerging();
    void mergePastTheListLimitIsRefused();
};

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeFile(const QString &path, const QStringList &lines)
{
    QList<QByteArray> encoded;
    for (const QString &l : lines)
        encoded.append(platform::AnsiText::Encode(l));
    platform::AnsiText::SaveLines(path, encoded);
}

// Writes the bytes, then zeros up to the size when it is larger (taking no
// room on the disk).
bool writeBytes(const QString &path, const QByteArray &bytes, qint64 size = 0)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
           && (size <= bytes.size() || file.resize(size));
}

// The three records of the data file's worked examples.
void workedRecords(RecordStore &s)
{
    // The order counts: the save is compared byte for byte with the stored worked.txt, so these
    // records must stand in the order of its lines.
    fixture::add(s, fixture::person(QStringLiteral("A"), Row{"1989", "1", "8", "3", "", "1"}));
    fixture::add(s, fixture::event("B", 0, "2003", "5", "5", "7", "", {0, 1, 0, 1}));
    fixture::add(s, fixture::event("C", 3, "", "0", "", "0", "月", {0, 0, 0, 0, 0, 0, 1, 0, 0}));
}

} // namespace

// Compares with a stored file, because a round trip alone would still pass if writer and reader
// changed the layout in the same way.
void TestDataFile::workedLinesByteForByte()
{
    fixture::Services f;
    RecordStore s;
    workedRecords(s);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("worked.txt"));
    QVERIFY(Hozon2(f.sv, s, out, false));
    QCOMPARE(readAll(out), readAll(fixture::dataFile(QStringLiteral("worked.txt"))));
    QVERIFY(f.reports.isEmpty());
}

void TestDataFile::roundTrip_data()
{
    QTest::addColumn<QList<RecordData>>("records");
    // The texts 07 and 01 must come back with their zeros, so a date item may not be turned into a
    // number on its way. The ? items and the spare texts 旧データ and x must survive too.
    RecordData spare = fixture::person(QStringLiteral("予備付き"), Row{"1950", "07", "01", "10", "旧データ", "1"},
                                       Row{"?", "?", "?", "0", "x", "0"}, Row{"1975", "11", "3", "30", "", "1"});
    QTest::newRow("person with spare texts and leading zeros") << QList<RecordData>{spare};
    QTest::newRow("every event rule")
        << QList<RecordData>{fixture::event("年", 0, "2003", "5", "5", "7", "", {1, 0, 1, 0}),
                             fixture::event("月", 1, "", "12", "24", "3", "", {0, 1, 1, 1}),
                             fixture::event("日", 2, "2003", "1", "31", "0", "", {0, 0, 0, 0}),
                             fixture::event("曜", 3, "2002", "?", "15", "1", "水", {0, 0, 0, 0, 1, 0, 1, 0, 1})};
    // The first record has no name and the second has neither name nor date, yet each must still
    // take a line and be read back as a record.
    QTest::newRow("incomplete and empty records")
        << QList<RecordData>{fixture::person(QString()), fixture::event("", 0, "", "", "", "")};
    QTest::newRow("imported texts kept as they were")
        << QList<RecordData>{fixture::person(QStringLiteral("ｶﾅ 名前"), Row{"12345", "13", "99", "abc", "", "2"}),
                             fixture::event("月末払い", 2, "2003", "1", "31", "1")};
    // A save is written in pieces of some 64 KB: lines run across their ends.
    QList<RecordData> many;
    // Every third record is an event. There i runs 0, 3, 6, 9 and so on, so i % 4 gives rules 0,
    // 3, 2, 1 and all four occur.
    for (int i = 0; i < 1500; ++i)
        many.append(i % 3 == 0 ? fixture::event(QStringLiteral("行事%1").arg(i), i % 4, "2003", "5", "5", "7", "火")
                               : spare);
    QTest::newRow("records over several pieces of the save") << many;
}

void TestDataFile::roundTrip()
{
    QFETCH(QList<RecordData>, records);
    fixture::Services f;
    RecordStore s;
    for (const RecordData &d : records)
        fixture::add(s, d);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.txt"));
    QVERIFY(SaveFile(f.sv, s, 1, path));

    RecordStore back;
    QCOMPARE(OpenFile(f.sv, back, 0, path), FileCheck::Read);
    QCOMPARE(back.RecCount, s.ListCount);
    QCOMPARE(back.ListCount, s.ListCount);
    for (int32_t p = 0; p < s.ListCount; ++p) {
        // Both stores are walked by list line, and ListMap[0] turns a line into a record number,
        // so the check does not rest on equal numbering.
        const int32_t r = s.ListMap[0][p];
        const int32_t b = back.ListMap[0][p];
        QCOMPARE(RecName(back, b), RecName(s, r));
        QCOMPARE(RecCode(back, b)[Kind], RecCode(s, r)[Kind]);
        const bool person = RecCode(s, r)[Kind] == KindPerson;
        for (int row = 0; row < 4; ++row) {
            // Skips row 3 for a person and rows 0 to 2 for an event. For an event at row 0 both
            // sides are false, so they are equal and the row is passed over; at row 3 they differ
            // and it is compared.
            if (person == (row == 3))
                continue; // rows a kind does not carry
            for (int item = 0; item < DateItems; ++item)
                QCOMPARE(Record(back, b).dates[row][item], Record(s, r).dates[row][item]);
        }
        if (!person) {
            QCOMPARE(RecCode(back, b)[Rule], RecCode(s, r)[Rule]);
            QCOMPARE(Record(back, b).weekday, Record(s, r).weekday);
            // Only the codes that matter to the rule are compared: a weekday event (rule 3) has
            // the every-week and the four week codes, the other rules have the Saturday, Sunday,
            // holiday and direction codes.
            const int first = RecCode(s, r)[Rule] == 3 ? EveryWeek : ShiftSat;
            const int last = RecCode(s, r)[Rule] == 3 ? Week1 + 3 : ShiftDir;
            for (int c = first; c <= last; ++c)
                QCOMPARE(RecCode(back, b)[c], RecCode(s, r)[c]);
        }
        QCOMPARE(RecFilled(back, b), RecFilled(s, r));
        QCOMPARE(ListLine(back, p), ListLine(s, p));
    }
    // Saving what was read gives the same file again.
    const QString again = dir.filePath(QStringLiteral("again.txt"));
    QVERIFY(SaveFile(f.sv, back, 1, again));
    QCOMPARE(readAll(again), readAll(path));
}

void TestDataFile::readerLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("firstBirthYear");
    const QString head = platform::kDataFileHeader;
    // A full person line has five groups of eight fields, each a code and seven values. The group
    // with code 0 starts with the kind, 5 gives the length of the name and then the name, and 10,
    // 11 and 12 are the three date rows, so 1989,1,8 lands in dates[0].
    const QString a = QStringLiteral("0,0,7,0,0,0,,,5,1,A,,,,,,10,1989,1,8,3,,1,,11,?,?,?,0,,0,,12,?,?,?,0,,0,,");
    QTest::newRow("header only opens as no records") << QStringList{head} << QStringList{} << QString();
    // Three fields are less than one group of eight, and the blank line has none, so the only
    // record is A.
    QTest::newRow("blank line and short line skipped")
        << QStringList{head, "", "0,0,7,", a} << QStringList{"A"} << "1989";
    // The comma inside A,B makes 41 fields where five groups have 40. The length 3 before the name
    // does not rescue the line.
    QTest::newRow("comma in a name makes the line skipped")
        << QStringList{head, "0,0,7,0,0,0,,,5,3,A,B,,,,,,10,1989,1,8,3,,1,,11,?,?,?,0,,0,,12,?,?,?,0,,0,,", a}
        << QStringList{"A"} << "1989";
    QTest::newRow("unknown code gives an empty person")
        << QStringList{head, "7,1,2,3,4,5,6,7,"} << QStringList{""} << "";
    QTest::newRow("groups in any order, unknown codes passed over")
        << QStringList{head, "10,1975,3,4,0,,1,,99,x,y,z,,,,,5,1,Z,,,,,,0,0,0,0,0,0,,,"} << QStringList{"Z"} << "1975";
    // The 9s stand where other lines carry masks. They have no effect: the test expects 7, worked
    // out from the date 2001/2/2.
    QTest::newRow("a later group overwrites an earlier one")
        << QStringList{head, "5,1,X,,,,,,0,0,9,9,9,9,,,5,1,Y,,,,,,10,2000,1,1,0,,1,,10,2001,2,2,0,,1,,"}
        << QStringList{"Y"} << "2001";
    // The line in a has five groups, so 77 makes the sixth. failingFileAddsNothing has the case of
    // seven, which fails the whole file.
    QTest::newRow("six groups are allowed")
        << QStringList{head, a + "77,,,,,,,,"} << QStringList{"A"} << "1989";
    const QString huge(ReadBounds.line, QLatin1Char('L'));
    QTest::newRow("a line past the line bound is no record")
        << QStringList{head, QStringLiteral("0,0,0,0,0,0,,,5,%1,%2,,,,,,").arg(huge.size()).arg(huge), a}
        << QStringList{"A"} << "1989";
}

void TestDataFile::readerLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, names);
    QFETCH(QString, firstBirthYear);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    writeFile(path, lines);
    fixture::Services f;
    RecordStore s;
    QCOMPARE(OpenFile(f.sv, s, 0, path), FileCheck::Read);
    QCOMPARE(fixture::listedNames(s), names);
    if (!names.isEmpty()) {
        QCOMPARE(Record(s, 0).dates[0][Year], firstBirthYear);
        // Masks come from the dates, not from the file.
        QCOMPARE(int(RecFilled(s, 0)[0]), firstBirthYear.isEmpty() ? 0 : 7);
    }
}

// These lines fail the whole file, whereas the malformed ones in readerLines are only skipped. One
// group too many gives error 9. The values 256, -1, 300 and 999, each outside 0 to 255, give error
// 6.
void TestDataFile::failingFileAddsNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("number");
    QTest::newRow("seven groups") << "0,0,0,0,0,0,,,5,1,Z,,,,,,1,,,,,,,,2,,,,,,,,3,,,,,,,,4,,,,,,,,6,,,,,,,," << 9;
    QTest::newRow("kind 256") << "0,256,0,0,0,0,,," << 6;
    QTest::newRow("negative rule") << "0,1,0,0,0,0,,,90,1,B,-1,,,,," << 6;
    QTest::newRow("group code 300") << "300,,,,,,,," << 6;
    QTest::newRow("week flag 999") << "0,1,0,0,0,0,,,93,0,999,0,0,0,,," << 6;
}

void TestDataFile::failingFileAddsNothing()
{
    QFETCH(QString, line);
    QFETCH(int, number);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    writeFile(path, {platform::kDataFileHeader, "0,0,0,0,0,0,,,5,1,OK,,,,,,", line});
    fixture::Services f;
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("kept")));
    // A successful open in place of the data sets Modified to 0, so the 1 still found at the end
    // shows that the failed one left it alone.
    s.Modified = 1;
    QCOMPARE(OpenFile(f.sv, s, 1, path), FileCheck::Failed);
    QCOMPARE(s.RecCount, 1);
    QCOMPARE(fixture::listedNames(s), QStringList{"kept"});
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, QStringLiteral("F1_HFYomi"));
    QCOMPARE(f.reports[0].number, number);
    QVERIFY(f.reports[0].description.contains(QStringLiteral("3 行目")));

    // Opening in place of the data does not clear it either.
    QCOMPARE(OpenFile(f.sv, s, 0, path), FileCheck::Failed);
    QCOMPARE(fixture::listedNames(s), QStringList{"kept"});
    QCOMPARE(int(s.Modified), 1);
}

// NotOurs and Failed differ in the report: a file whose first line is foreign is turned away
// without one, so its tag is empty, while a file with no first line at all brings one.
void TestDataFile::firstLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("tag");
    const QByteArray head = platform::AnsiText::Encode(platform::kDataFileHeader);
    QTest::newRow("data file header") << head + "\r\n" << int(FileCheck::Read) << QString();
    QTest::newRow("header ended by CR alone") << head + "\r" << int(FileCheck::Read) << QString();
    QTest::newRow("age list header")
        << platform::AnsiText::Encode(AgeListHeader) + "\r\n" << int(FileCheck::Read) << QString();
    QTest::newRow("header with a trailing blank") << head + " \r\n" << int(FileCheck::NotOurs) << QString();
    QTest::newRow("header written in UTF-8") << platform::kDataFileHeader.toUtf8() + "\r\n" << int(FileCheck::NotOurs)
                                             << QString();
    // CR alone ends a line for the reader but LF alone does not, so the first line is the header
    // plus the record text and no longer equals the header.
    QTest::newRow("header ended by LF alone runs into the next line")
        << head + "\n0,0,0,0,0,0,,,\r\n" << int(FileCheck::NotOurs) << QString();
    QTest::newRow("empty file") << QByteArray() << int(FileCheck::Failed) << QStringLiteral("F1_HF1Yomi");
}

void TestDataFile::firstLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, check);
    QFETCH(QString, tag);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("first.txt"));
    QVERIFY(writeBytes(path, bytes));
    fixture::Services f;
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("kept")));
    const FileCheck got = HF1Yomi(f.sv, s, path, 0);
    QCOMPARE(int(got), check);
    if (got == FileCheck::Read) {
        QCOMPARE(s.RecCount, 0); // cleared for the (empty) file
    } else {
        QCOMPARE(s.RecCount, 1);
        QCOMPARE(RecName(s, 0), QStringLiteral("kept"));
    }
    QCOMPARE(f.reports.size(), tag.isEmpty() ? 0 : 1);
    if (!tag.isEmpty())
        QCOMPARE(f.reports[0].tag, tag);
}

void TestDataFile::fileSizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("check");
    // The header, then zeros up to the size: one line without end, no record.
    QTest::newRow("a file of the bound opens") << qint64(ReadBounds.file) << int(FileCheck::Read);
    QTest::newRow("one byte more is refused") << qint64(ReadBounds.file) + 1 << int(FileCheck::Failed);
}

void TestDataFile::fileSizeBound()
{
    QFETCH(qint64, size);
    QFETCH(int, check);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QVERIFY(writeBytes(path, platform::AnsiText::Encode(platform::kDataFileHeader) + "\r\n", size));
    fixture::Services f;
    RecordStore s;
    fixture::add(s, fixture::person(QStringLiteral("kept")));
    // Mode 1 adds to the list, so kept must be there in both cases: after success because the
    // zeros make no record, after refusal because nothing was touched.
    QCOMPARE(int(OpenFile(f.sv, s, 1, path)), check);
    QCOMPARE(fixture::listedNames(s), QStringList{"kept"}); // the file holds no record
    if (check == int(FileCheck::Read)) {
        QVERIFY(f.reports.isEmpty());
        return;
    }
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, QStringLiteral("F1_HF1Yomi"));
    QCOMPARE(f.reports[0].number, int(platform::err::PathFileAccess));
    QCOMPARE(f.reports[0].description, QStringLiteral("ファイルが大きすぎるため、開けません（64 MBまで）。"));
}

void TestDataFile::selectedLinesOnly_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("three of ten, written in list order") << QList<int>{7, 2, 4};
    QTest::newRow("nothing selected writes the header only") << QList<int>{};
}

void TestDataFile::selectedLinesOnly()
{
    QFETCH(QList<int>, selected);
    fixture::Services f;
    RecordStore s;
    for (int i = 0; i < 10; ++i)
        fixture::add(s, fixture::person(QStringLiteral("P%1").arg(i)));
    s.CurFileName = QStringLiteral("current.txt");
    s.Paths[3] = QStringLiteral("/old/");
    s.Modified = 1;
    for (int p : selected)
        s.ListSelected[p] = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.txt"));
    // Mode 2 saves a part. Only the folder in Paths[2] may move; the current file name, its folder
    // in Paths[3] and the unsaved mark still belong to the whole list.
    QVERIFY(SaveFile(f.sv, s, 2, path));
    QCOMPARE(s.CurFileName, QStringLiteral("current.txt"));
    QCOMPARE(s.Paths[3], QStringLiteral("/old/"));
    QCOMPARE(s.Paths[2], dir.path() + QLatin1Char('/'));
    QCOMPARE(int(s.Modified), 1); // the whole list is saved nowhere yet

    RecordStore back;
    QCOMPARE(OpenFile(f.sv, back, 0, path), FileCheck::Read);
    // The file follows the list and not the order of choosing, so 7, 2, 4 is expected as P2, P4,
    // P7.
    std::sort(selected.begin(), selected.end());
    QStringList expected;
    for (int p : selected)
        expected.append(QStringLiteral("P%1").arg(p));
    QCOMPARE(fixture::listedNames(back), expected);
}

// A field ends at a comma and a record at a line end, so a text holding either would be read back
// as something else; the save has to be refused as a whole.
void TestDataFile::uncarriableRecordRefusesTheSave_data()
{
    QTest::addColumn<RecordData>("record");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("listed"); // lines listed before it
    QTest::newRow("comma in a name") << fixture::person(QStringLiteral("山田,太郎")) << QStringLiteral("カンマ") << 1;
    QTest::newRow("line feed in a content name") << fixture::event("行\n事", 0, "2003", "5", "5", "1")
                                                 << QStringLiteral("改行") << 1;
    QTest::newRow("carriage return in notice days")
        << fixture::person(QStringLiteral("N"), Row{"1989", "1", "8", "3\r"}) << QStringLiteral("改行") << 1;
    QTest::newRow("comma in a spare text")
        << fixture::person(QStringLiteral("S"), Row{"1989", "1", "8", "3", "a,b", "1"}) << QStringLiteral("カンマ")
        << 1;
    // Ψ and → exist in Shift_JIS and only ü does not, so the report must name that one character.
    QTest::newRow("character with no Shift_JIS form")
        << fixture::person(QStringLiteral("Ψ→ü")) << QStringLiteral("「ü」") << 1;
    // The save is written in pieces: the first ones are out before this line.
    QTest::newRow("comma after some 150 KB") << fixture::person(QStringLiteral("山田,太郎")) << QStringLiteral("カンマ")
                                             << 2000;
}

void TestDataFile::uncarriableRecordRefusesTheSave()
{
    QFETCH(RecordData, record);
    QFETCH(QString, what);
    QFETCH(int, listed);
    fixture::Services f;
    RecordStore s;
    fixture::addMany(s, listed);
    fixture::add(s, record);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    writeFile(path, {platform::kDataFileHeader, "0,0,0,0,0,0,,,5,3,old,,,,,,"});
    const QByteArray before = readAll(path);
    s.Modified = 1;
    s.CurFileName = QStringLiteral("keep.txt");

    QVERIFY(!SaveFile(f.sv, s, 0, path));
    QCOMPARE(readAll(path), before);
    QCOMPARE(int(s.Modified), 1);
    QCOMPARE(s.CurFileName, QStringLiteral("keep.txt"));
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, QStringLiteral("F1_Hozon2"));
    const QString d = f.reports[0].description;
    QVERIFY2(d.contains(QStringLiteral("%1 行目").arg(listed + 1)) && d.contains(record.name) && d.contains(what),
             qPrintable(d));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"}); // nothing else written
}

void TestDataFile::failedSaveKeepsUnsavedMark_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("sizeLimit"); // bytes a file may grow to, 0 for no limit
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("advice"); // line 7 of the report
    const QString diskAdvice = QStringLiteral("　ドライブまたはディスクを変えて保存し直して下さい。");
    // The advice to change the disk goes with error 61; a missing folder gives 76 and leaves that
    // line of the report empty.
    QTest::newRow("folder that does not exist") << QStringLiteral("no such folder/b.txt") << 0 << 30 << 76 << QString();
    QTest::newRow("disk full") << QStringLiteral("b.txt") << 1024 << 30 << 61 << diskAdvice;
    // The save is written in pieces: the disk fills after the first ones.
    QTest::newRow("disk full after some pieces") << QStringLiteral("b.txt") << 100 * 1024 << 3000 << 61 << diskAdvice;
}

void TestDataFile::failedSaveKeepsUnsavedMark()
{
    QFETCH(QString, target);
    QFETCH(int, sizeLimit);
    QFETCH(int, records);
    QFETCH(int, error);
    QFETCH(QString, advice);
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    const QByteArray old = "old contents\r\n";
    // Written in every case, also when the target lies in a folder that does not exist, so the
    // checks at the end hold for all rows: b.txt unchanged and alone.
    QVERIFY(disk::writeAt(QFile::encodeName(dir.filePath(QStringLiteral("b.txt"))), old));

    // The save runs in a child process, where the file-size limit stands for a
    // full disk; the child tells what the save left in the store.
    const QByteArray told = disk::inChild(static_cast<rlim_t>(sizeLimit), [&] {
        fixture::Services f;
        RecordStore s;
        for (int i = 0; i < records; ++i) // more than the limit allows
            fixture::add(s, fixture::person(QStringLiteral("山田 %1").arg(i), Row{"1989", "1", "8", "3", "", "1"}));
        s.Modified = 1;
        s.CurFileName = QStringLiteral("a.txt");
        s.Paths[2] = QStringLiteral("/saved/");
        s.Paths[3] = QStringLiteral("/current/");
        const bool saved = SaveFile(f.sv, s, 1, path);
        const Module3::Report r = f.reports.value(0);
        // The child's store is out of the parent's reach, so its state travels back as eight lines
        // of text, in the order in which they are checked below.
        return QStringList{saved ? "saved" : "not saved", QString::number(s.Modified), s.CurFileName, s.Paths[2],
                           s.Paths[3], QString::number(f.reports.size()), QString::number(r.number),
                           r.text.split(QStringLiteral("\r\n")).value(7)}
            .join(QLatin1Char('\n'))
            .toUtf8();
    });
    const QStringList state = QString::fromUtf8(told).split(QLatin1Char('\n'));
    // Checked before the indexing, as a child that ended early gives fewer parts. An empty advice
    // still counts, since split keeps empty parts.
    QCOMPARE(state.size(), 8);
    QCOMPARE(state[0], QStringLiteral("not saved"));
    QCOMPARE(state[1], QStringLiteral("1"));
    QCOMPARE(state[2], QStringLiteral("a.txt"));
    QCOMPARE(state[3], QStringLiteral("/saved/"));
    QCOMPARE(state[4], QStringLiteral("/current/"));
    QCOMPARE(state[5], QStringLiteral("1"));
    QCOMPARE(state[6], QString::number(error));
    QCOMPARE(state[7], advice);
    // The old contents must survive even when some pieces were already written, so a save may not
    // write straight into the target.
    QCOMPARE(disk::readAt(QFile::encodeName(dir.filePath(QStringLiteral("b.txt")))), old);
    QCOMPARE(disk::namesIn(QFile::encodeName(dir.path())), QList<QByteArray>{"b.txt"});
}

// The name on disk is in Shift_JIS bytes while the program asks for it as Unicode text. Opening
// and saving must both find that one file.
void TestDataFile::fileNamedInShiftJisOpensAndSavesInPlace()
{
    fixture::Services f;
    disk::Folder dir;
    RecordStore w;
    fixture::add(w, fixture::person(QStringLiteral("A")));
    const QList<QByteArray> lines = Hozon2Lines(w, false);
    QVERIFY(disk::writeAt(dir.bytes() + disk::kFamilySjis, lines.join("\r\n") + "\r\n"));

    RecordStore s;
    QCOMPARE(OpenFile(f.sv, s, 0, dir.filePath(QStringLiteral("家族.txt"))), FileCheck::Read);
    QCOMPARE(fixture::listedNames(s), QStringList{"A"});
    QCOMPARE(s.CurFileName, QStringLiteral("家族.txt"));
    fixture::add(s, fixture::person(QStringLiteral("B")));
    QVERIFY(SaveFile(f.sv, s, 0, s.Paths[3] + s.CurFileName));
    QVERIFY(f.reports.isEmpty());
    // Listed as raw bytes: a save under a UTF-8 name would show up as a second file.
    QCOMPARE(disk::namesIn(dir.bytes()), QList<QByteArray>{disk::kFamilySjis});
    RecordStore back;
    QCOMPARE(OpenFile(f.sv, back, 0, dir.filePath(QStringLiteral("家族.txt"))), FileCheck::Read);
    QCOMPARE(fixture::listedNames(back), (QStringList{"A", "B"}));
}

void TestDataFile::openReplacingAndMerging()
{
    fixture::Services f;
    QTemporaryDir dir;
    const QString three = dir.filePath(QStringLiteral("three.txt"));
    RecordStore w;
    for (const char *n : {"X", "Y", "Z"})
        fixture::add(w, fixture::person(QString::fromUtf8(n)));
    QVERIFY(Hozon2(f.sv, w, three, false));

    RecordStore s;
    for (const char *n : {"A", "B", "C", "D", "E"}) {
        fixture::add(s, fixture::person(QString::fromUtf8(n)));
        // HSmsKM follows each change to record it as a step, so that the undo further down goes
        // back over the merge alone.
        HSmsKM(s, StepAdd);
    }
    Sakujyo00(s, 1); // B stays in the store, unlisted
    HSmsKM(s, StepDelete);
    s.CurFileName = QStringLiteral("mine.txt");
    s.Modified = 1;
    QCOMPARE(OpenFile(f.sv, s, 1, three), FileCheck::Read);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "C", "D", "E", "X", "Y", "Z"}));
    // Five records, B included, and three from the file make 8, while the list shows 7.
    QCOMPARE(s.RecCount, 8);
    QCOMPARE(s.ListMap[1][5], 4);
    QCOMPARE(s.CurFileName, QStringLiteral("mine.txt"));
    QCOMPARE(int(s.Modified), 1);
    QCOMPARE(s.Paths[1], dir.path() + QLatin1Char('/'));
    QCOMPARE(modosusumuCaption(s, 0), QStringLiteral("戻す (開く)"));
    // Takes back the merge as one step: all three names go at once.
    modosusumu_Click(s, 0);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "C", "D", "E"}));

    QCOMPARE(OpenFile(f.sv, s, 0, three), FileCheck::Read);
    QCOMPARE(fixture::listedNames(s), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(s.RecCount, 3);
    QCOMPARE(s.CurFileName, QStringLiteral("three.txt"));
    QCOMPARE(s.Paths[3], dir.path() + QLatin1Char('/'));
    QCOMPARE(int(s.Modified), 0);
    QVERIFY(f.reports.isEmpty());
}

void TestDataFile::mergePastTheListLimitIsRefused()
{
    fixture::Services f;
    QTemporaryDir dir;
    const QString two = dir.filePath(QStringLiteral("two.txt"));
    writeFile(two, {platform::kDataFileHeader, "0,0,0,0,0,0,,,5,1,X,,,,,,", "0,0,0,0,0,0,,,5,1,Y,,,,,,"});
    RecordStore s;
    // One place is free and the file brings two, so MaxListLines - 1 + 2 is one over. The counts
    // must stay put: the first of the two is not let in by itself.
    fixture::addMany(s, MaxListLines - 1);
    QCOMPARE(OpenFile(f.sv, s, 1, two), FileCheck::TooMany);
    QCOMPARE(s.RecCount, MaxListLines - 1);
    QCOMPARE(s.ListCount, MaxListLines - 1);
    // Not a failure: the open command tells the user why.
    QVERIFY(f.reports.isEmpty());
    // In place of the data the same file fits.
    QCOMPARE(OpenFile(f.sv, s, 0, two), FileCheck::Read);
    QCOMPARE(s.ListCount, 2);
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
