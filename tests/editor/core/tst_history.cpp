/*
 * Checks the undo and redo chain of a record list: HSmsKM records a step, and modosusumu_Click
 * walks the chain, back with 0 and forward with 1. Each test fills its own RecordStore and then
 * compares the listed names, the menu captions and the enabled flags. HSmsKM has to follow the
 * change it records, since an undo is expected to bring back the list as the step before left it.
 * Deleted records stay in the store; what an undo changes is which records are listed.
 */
#include <QTest>

#include "StoreFixture.h"

#include "DataFile.h"
#include "History.h"

using namespace editor;

class TestHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpHasNothingToUndo();
    void undoAndRedoAnAddition();
    void undoBringsADeletedRecordBack();
    void tenStepsCanBeUndone_data();
    void tenStepsCanBeUndone();
    void newRelabelsTheCurrentStep_data();
    void newRelabelsTheCurrentStep();
    void newStepEndsTheRedoChain();
    void undoAfterClearingShowsTheEmptyList();
};

namespace {

void addStep(RecordStore &s, const QString &name)
{
    fixture::add(s, fixture::person(name));
    HSmsKM(s, StepAdd);
}

struct Menu {
    QString undo, redo;
    bool canUndo, canRedo;
};

Menu menu(const RecordStore &s)
{
    // The order has to match Menu's fields: two captions, then two flags, with 0 for undo and 1
    // for redo. Swapped entries of the same type would still compile.
    return {modosusumuCaption(s, 0), modosusumuCaption(s, 1), modosusumuEnabled(s, 0), modosusumuEnabled(s, 1)};
}

} // namespace

void TestHistory::startUpHasNothingToUndo()
{
    RecordStore s;
    D_BSinki(s);
    const Menu m = menu(s);
    QCOMPARE(m.undo, QStringLiteral("戻す ()"));
    QCOMPARE(m.redo, QStringLiteral("進む ()"));
    QVERIFY(!m.canUndo);
    QVERIFY(!m.canRedo);
}

void TestHistory::undoAndRedoAnAddition()
{
    RecordStore s;
    addStep(s, QStringLiteral("A"));
    addStep(s, QStringLiteral("B"));
    // Both are set by hand, so that the undo can be seen to drop the selection and to keep
    // Modified at 1.
    s.Modified = 1;
    s.ListSelected[0] = true;
    modosusumu_Click(s, 0);
    QCOMPARE(fixture::listedNames(s), QStringList{"A"});
    QCOMPARE(ListLines(s), QStringList{L1Gyou(s, 0)});
    QCOMPARE(s.ListSelected, QList<bool>{false});
    Menu m = menu(s);
    // The captions name different steps: undo offers the addition of A, redo the addition of B
    // just taken back.
    QCOMPARE(m.undo, QStringLiteral("戻す (追加)"));
    QCOMPARE(m.redo, QStringLiteral("進む (追加)"));
    QVERIFY(m.canUndo && m.canRedo);
    QCOMPARE(int(s.Modified), 1);

    modosusumu_Click(s, 1);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "B"}));
    QCOMPARE(ListLines(s).size(), 2);
    m = menu(s);
    QVERIFY(!m.canRedo);
    QCOMPARE(m.redo, QStringLiteral("進む ()"));

    // Past the end of the chain nothing moves.
    const int16_t pos = s.HistPos;
    modosusumu_Click(s, 1);
    QCOMPARE(s.HistPos, pos);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "B"}));
}

void TestHistory::undoBringsADeletedRecordBack()
{
    RecordStore s;
    addStep(s, QStringLiteral("A"));
    addStep(s, QStringLiteral("B"));
    addStep(s, QStringLiteral("C"));
    Sakujyo00(s, 1);
    HSmsKM(s, StepDelete);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "C"}));
    QCOMPARE(s.ListMap[1][1], -1);
    QCOMPARE(modosusumuCaption(s, 0), QStringLiteral("戻す (削除)"));
    modosusumu_Click(s, 0);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "B", "C"}));
    QCOMPARE(s.ListMap[1][1], 1);
    QCOMPARE(s.RecCount, 3);
}

void TestHistory::tenStepsCanBeUndone_data()
{
    QTest::addColumn<int>("additions");
    QTest::addColumn<int>("undoable");
    // The chain goes back ten steps at most: 12 additions end at 2 lines and 11 at 1, while 10 and
    // 3 get back to the empty list.
    QTest::newRow("12 additions, 10 undone") << 12 << 10;
    QTest::newRow("11 additions, 10 undone") << 11 << 10;
    QTest::newRow("10 additions, all undone") << 10 << 10;
    QTest::newRow("3 additions, all undone") << 3 << 3;
}

void TestHistory::tenStepsCanBeUndone()
{
    QFETCH(int, additions);
    QFETCH(int, undoable);
    RecordStore s;
    for (int i = 0; i < additions; ++i)
        addStep(s, QString::number(i));
    for (int u = 1; u <= undoable; ++u) {
        QVERIFY(modosusumuEnabled(s, 0));
        modosusumu_Click(s, 0);
        QCOMPARE(s.ListCount, additions - u);
    }
    QVERIFY(!modosusumuEnabled(s, 0));
    const int16_t pos = s.HistPos;
    modosusumu_Click(s, 0);
    QCOMPARE(s.HistPos, pos);
    QCOMPARE(s.ListCount, additions - undoable);
    // And every step can be redone.
    for (int u = undoable - 1; u >= 0; --u) {
        // With 12 additions u runs from 9 down to 0, so the count climbs from 3 back to 12.
        modosusumu_Click(s, 1);
        QCOMPARE(s.ListCount, additions - u);
    }
    QVERIFY(!modosusumuEnabled(s, 1));
}

void TestHistory::newRelabelsTheCurrentStep_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::newRow("after adding A") << QStringList{"A"};
    QTest::newRow("right after start-up") << QStringList{};
}

void TestHistory::newRelabelsTheCurrentStep()
{
    QFETCH(QStringList, added);
    RecordStore s;
    D_BSinki(s);
    for (const QString &n : added)
        addStep(s, n);
    HSmsKM(s, StepNew);
    QCOMPARE(modosusumuCaption(s, 0), QStringLiteral("戻す (新規)"));
    QVERIFY(modosusumuEnabled(s, 0));
    QVERIFY(!modosusumuEnabled(s, 1));
    QCOMPARE(fixture::listedNames(s), added); // 新規 takes no snapshot
    // 新規 renamed the step that added A and made none of its own, so a single undo goes straight to
    // the empty list.
    modosusumu_Click(s, 0);
    QCOMPARE(s.ListCount, 0);
    QVERIFY(ListLines(s).isEmpty());
}

void TestHistory::newStepEndsTheRedoChain()
{
    RecordStore s;
    addStep(s, QStringLiteral("A"));
    addStep(s, QStringLiteral("B"));
    addStep(s, QStringLiteral("C"));
    modosusumu_Click(s, 0);
    modosusumu_Click(s, 0);
    QVERIFY(modosusumuEnabled(s, 1));
    // Two undos left A, with B and C open to redo. Recording D drops those two from the chain, and
    // undoing D leads back to A.
    addStep(s, QStringLiteral("D"));
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "D"}));
    QVERIFY(!modosusumuEnabled(s, 1));
    modosusumu_Click(s, 1);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "D"}));
    modosusumu_Click(s, 0);
    QCOMPARE(fixture::listedNames(s), QStringList{"A"});
}

void TestHistory::undoAfterClearingShowsTheEmptyList()
{
    fixture::Services f;
    RecordStore s;
    addStep(s, QStringLiteral("A"));
    QCOMPARE(OpenFile(f.sv, s, 0, fixture::dataFile(QStringLiteral("worked.txt"))), FileCheck::Read);
    QCOMPARE(fixture::listedNames(s), (QStringList{"A", "B", "C"}));
    QCOMPARE(modosusumuCaption(s, 0), QStringLiteral("戻す (開く)"));
    // Opening the file replaced both the list and its history: the undo leads to an empty list,
    // not to the A added before, and no further step lies behind it.
    modosusumu_Click(s, 0);
    QCOMPARE(s.ListCount, 0);
    QVERIFY(!modosusumuEnabled(s, 0));
    QCOMPARE(s.CurFileName, QStringLiteral("worked.txt"));
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
