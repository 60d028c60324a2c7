// The record list's model: it follows the store's list with as few row
// changes as the view needs, and its lines are the records' list lines.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "StoreFixture.h"

#include "RecordLines.h"
#include "RecordStore.h"

#include <functional>

using namespace editor;
using fixture::Row;

namespace {

using Change = std::function<void(RecordStore &)>;

// The rows of a change, as the model reported them: first..last, or -1 -1 for none.
struct Rows {
    int first = -1, last = -1;
    bool operator==(const Rows &) const = default;
};

// rowsRemoved and rowsInserted carry the parent, the first row and the last row, so arguments 1
// and 2 give the range. Later signals of the same kind are ignored here, which is why
// followsTheList also checks that there was at most one.
Rows rowsOf(const QSignalSpy &spy)
{
    if (spy.isEmpty())
        return {};
    return {spy.first().at(1).toInt(), spy.first().at(2).toInt()};
}

QStringList shownLines(const RecordLines &m)
{
    QStringList lines;
    for (int row = 0; row < m.rowCount(); ++row)
        lines.append(m.data(m.index(row), Qt::DisplayRole).toString());
    return lines;
}

// The expected side of the comparison, taken straight from the store: ListMap[0] gives the record
// shown at each list position, and Records.line gives that record's text.
QStringList storeLines(const RecordStore &s)
{
    QStringList lines;
    for (int32_t p = 0; p < s.ListCount; ++p)
        lines.append(s.Records.line(s.ListMap[0][p]));
    return lines;
}

} // namespace

// The data table keeps its columns as QVariant values, so both types must be known to the
// meta-type system, and the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Rows)

class TestRecordLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheList_data();
    void followsTheList();
    void recordNoLongerHeldShowsEmpty();
    void onlyTheTextIsShown();
};

void TestRecordLines::followsTheList_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Rows>("removed");
    QTest::addColumn<Rows>("inserted");
    QTest::addColumn<bool>("reset");

    // The deleted line's place is filled again before the model looks, so the list keeps its
    // length and the change must show as one removal and one insertion at the same row.
    const auto rewrite = [](int32_t p) {
        return [p](RecordStore &s) {
            Sakujyo00(s, p);
            PutRecord(s, s.RecCount, fixture::person(QStringLiteral("書換")));
            AddWorkSlot(s, p);
        };
    };
    QTest::newRow("nothing changed") << Change([](RecordStore &) {}) << Rows{} << Rows{} << false;
    // Five records fill rows 0 to 4, so the added one becomes row 5.
    QTest::newRow("added after the last line")
        << Change([](RecordStore &s) { fixture::add(s, fixture::person(QStringLiteral("新"))); }) << Rows{}
        << Rows{5, 5} << false;
    QTest::newRow("added before the first line") << Change([](RecordStore &s) {
        PutRecord(s, s.RecCount, fixture::person(QStringLiteral("新")));
        AddWorkSlot(s, 0);
    }) << Rows{} << Rows{0, 0} << false;
    QTest::newRow("third line deleted") << Change([](RecordStore &s) { Sakujyo00(s, 2); }) << Rows{2, 2} << Rows{}
                                        << false;
    // Position 4 goes before 3, since deleting 3 first would move the last line up. The model sees
    // both deletions at one update and must report them as the single range 3 to 4.
    QTest::newRow("last two lines deleted") << Change([](RecordStore &s) {
        Sakujyo00(s, 4);
        Sakujyo00(s, 3);
    }) << Rows{3, 4} << Rows{} << false;
    QTest::newRow("second line rewritten") << Change(rewrite(1)) << Rows{1, 1} << Rows{1, 1} << false;
    // The length stays 5 but both ends differ, a change that no single removal and insertion of a
    // few rows describes; a reset is expected.
    QTest::newRow("first and last swapped") << Change([](RecordStore &s) {
        std::swap(s.ListMap[0][0], s.ListMap[0][4]);
    }) << Rows{} << Rows{} << true;
    QTest::newRow("all cleared") << Change([](RecordStore &s) { D_BSinki(s); }) << Rows{} << Rows{} << true;
}

void TestRecordLines::followsTheList()
{
    QFETCH(Change, change);
    QFETCH(Rows, removed);
    QFETCH(Rows, inserted);
    QFETCH(bool, reset);

    RecordStore store;
    fixture::addMany(store, 5);
    RecordLines model(store, nullptr);
    // Attached before the first update, so that the filling of the model is checked for consistent
    // signals too; a violation fails the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.update();
    QCOMPARE(shownLines(model), storeLines(store));

    // The spies start after the first update, so they count what the change under test causes and
    // not the initial five rows.
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    change(store);
    model.update();

    QCOMPARE(rowsOf(removes), removed);
    QCOMPARE(rowsOf(inserts), inserted);
    QCOMPARE(resets.size(), reset ? 1 : 0);
    QVERIFY(removes.size() <= 1 && inserts.size() <= 1);
    QCOMPARE(shownLines(model), storeLines(store));
}

void TestRecordLines::recordNoLongerHeldShowsEmpty()
{
    // A line painted while a command has already emptied the store, before
    // the list is shown again.
    RecordStore store;
    fixture::addMany(store, 3);
    RecordLines model(store, nullptr);
    model.update();
    D_BSinki(store);
    // Without an update the model keeps its three rows while their records are gone, so each must
    // read as an empty text.
    QCOMPARE(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(model.data(model.index(row), Qt::DisplayRole).toString(), QString());
    // Row 3 lies past the end and must give no value at all, unlike the empty text above.
    QVERIFY(!model.data(model.index(3), Qt::DisplayRole).isValid());
}

void TestRecordLines::onlyTheTextIsShown()
{
    RecordStore store;
    fixture::add(store, fixture::person(QStringLiteral("田中 一郎"), Row("1960", "4", "1")));
    RecordLines model(store, nullptr);
    model.update();
    QVERIFY(model.data(model.index(0), Qt::DisplayRole).toString().startsWith(QStringLiteral("田中 一郎")));
    QVERIFY(!model.data(model.index(0), Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(model.index(0), Qt::DecorationRole).isValid());
    // A line has no children: a flat list must report no rows under a valid index.
    QCOMPARE(model.rowCount(model.index(0)), 0);
}

QTEST_GUILESS_MAIN(TestRecordLines)
#include "tst_recordlines.moc"
