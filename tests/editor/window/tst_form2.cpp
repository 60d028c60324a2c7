// The developer view: its lines over stores made by the editing commands,
// and the window driven offscreen through its controls.

#include "Form2.h"
#include "History.h"
#include "StoreFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace editor;

namespace {

// Three people added one by one, as 追加 does, each step recorded.
void addThree(RecordStore &s)
{
    // A step is recorded after every add rather than once at the end, so the store finishes on
    // slot 3, with slots 1, 2 and 3 holding one, two and three records.
    for (const char *name : {"甲", "乙", "丙"}) {
        fixture::add(s, fixture::person(QString::fromUtf8(name)));
        HSmsKM(s, StepAdd);
    }
}

// Then the first line deleted.
void addThreeDeleteFirst(RecordStore &s)
{
    addThree(s);
    // The deletion comes before its step is recorded, so slot 4 holds the order as it stands
    // afterwards: records 1 and 2.
    Sakujyo00(s, 0);
    HSmsKM(s, StepDelete);
}

// Then the deletion undone.
void deleteUndone(RecordStore &s)
{
    addThreeDeleteFirst(s);
    // Index 0 goes one step back, from slot 4 to slot 3; slot 4 itself stays filled, as the last
    // row of viewLines_data expects.
    modosusumu_Click(s, 0);
}

// The history slots with no step from `from` to 10.
QStringList emptySlots(int from)
{
    QStringList lines;
    // The slot number is padded to two places to keep the columns in line. From 4 this gives seven
    // lines, slots 4 to 10.
    for (int slot = from; slot <= 10; ++slot)
        lines.append(QStringLiteral("  %1 　　   0").arg(slot, 2));
    return lines;
}

const QString kHeader = QStringLiteral("     　　 HSU");

QStringList shownLines(QListWidget *list)
{
    // Copies the item texts in row order, so the widget can be compared with the plain list that
    // zz2 or zz3 fills.
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->item(i)->text());
    return shown;
}

} // namespace

using State = std::function<void(RecordStore &)>;
// Lets the std::function travel through a QTest data column and come back out by QFETCH.
Q_DECLARE_METATYPE(State)

class TestForm2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewLines_data();
    void viewLines();
    void numbersTooLongKeepTheirLastDigits();
    void failureKeepsLinesMadeSoFar();
    void buttonsListAndRefresh();
    void layoutFollowsSize_data();
    void layoutFollowsSize();
    void placeStoredOnClosing();
};

// A row carries a function that builds the store, not the store itself, so viewLines can run it on
// a new one.
void TestForm2::viewLines_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("history"); // 戻る・進む
    QTest::addColumn<QStringList>("indexes"); // 表示用
    // Slot 0 is listed and marked as current even with no step taken. The single index line has no
    // star, because no record is listed.
    QTest::newRow("empty store") << State([](RecordStore &) {})
                                 << (QStringList{kHeader, QStringLiteral("*  0 　　   0")} + emptySlots(1))
                                 << QStringList{QStringLiteral("      0     0     0")};
    // A history line gives the mark, slot, label, record count and then the records: slot 3 reads
    // 追加, count 3, records 0, 1 and 2.
    QTest::newRow("three added") << State(addThree)
                                 << (QStringList{kHeader, QStringLiteral("   0 　　   0"),
                                                 QStringLiteral("   1 追加   1   0"),
                                                 QStringLiteral("   2 追加   2   0   1"),
                                                 QStringLiteral("*  3 追加   3   0   1   2")}
                                     + emptySlots(4))
                                 << QStringList{QStringLiteral("*     0     0     0"),
                                                QStringLiteral("*     1     1     1"),
                                                QStringLiteral("*     2     2     2"),
                                                QStringLiteral("      3    -1    -1")};
    QTest::newRow("first one deleted: record 0 unlisted")
        << State(addThreeDeleteFirst)
        << (QStringList{kHeader, QStringLiteral("   0 　　   0"), QStringLiteral("   1 追加   1   0"),
                        QStringLiteral("   2 追加   2   0   1"), QStringLiteral("   3 追加   3   0   1   2"),
                        QStringLiteral("*  4 削除   2   1   2")}
            + emptySlots(5))
        << QStringList{QStringLiteral("*     0     1    -1"), QStringLiteral("*     1     2     0"),
                       QStringLiteral("      2    -1     1"), QStringLiteral("      3    -1    -1")};
    // The undone deletion stays listed in slot 4, below the mark.
    QTest::newRow("deletion undone: the mark one slot back, record 0 listed again")
        << State(deleteUndone)
        << (QStringList{kHeader, QStringLiteral("   0 　　   0"), QStringLiteral("   1 追加   1   0"),
                        QStringLiteral("   2 追加   2   0   1"), QStringLiteral("*  3 追加   3   0   1   2"),
                        QStringLiteral("   4 削除   2   1   2")}
            + emptySlots(5))
        << QStringList{QStringLiteral("*     0     0     0"), QStringLiteral("*     1     1     1"),
                       QStringLiteral("*     2     2     2"), QStringLiteral("      3    -1    -1")};
}

void TestForm2::viewLines()
{
    QFETCH(State, state);
    QFETCH(QStringList, history);
    QFETCH(QStringList, indexes);
    fixture::Services f;
    RecordStore s;
    state(s);
    // Each listing starts from an empty list.
    QStringList List1{QStringLiteral("an earlier line")};
    // The leftover line would show up in the comparison if zz2 appended to the list instead of
    // replacing it.
    F2::zz2(f.sv, s, List1);
    QCOMPARE(List1, history);
    // List1 still holds the history here, so zz3 has to clear it as well.
    F2::zz3(f.sv, s, List1);
    QCOMPARE(List1, indexes);
    QVERIFY(f.reports.isEmpty());
}

// Numbers fill four places. The count 2 becomes three spaces and a 2, then 12345 is cut to 2345,
// so the two run together as 22345; the 7 is padded as usual.
void TestForm2::numbersTooLongKeepTheirLastDigits()
{
    fixture::Services f;
    RecordStore s;
    s.HistMap[1] = {12345, 7};
    s.HistCount[1] = 2;
    s.HistLabel[1] = QStringLiteral("開く");
    QStringList List1;
    F2::zz2(f.sv, s, List1);
    QCOMPARE(List1[2], QStringLiteral("   1 開く   22345   7"));
}

void TestForm2::failureKeepsLinesMadeSoFar()
{
    fixture::Services f;
    RecordStore s;
    addThree(s);
    s.HistCount[2] = 5; // more than the slot holds
    QStringList List1;
    F2::zz2(f.sv, s, List1);
    // Slot 2 is left out as a whole, not cut short, and the listing ends there: slot 3 is missing
    // too, though its own data is intact.
    QCOMPARE(List1, (QStringList{kHeader, QStringLiteral("   0 　　   0"), QStringLiteral("   1 追加   1   0")}));
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports[0].tag, QStringLiteral("F2_zz2"));
    QCOMPARE(f.reports[0].number, 9);
    QCOMPARE(f.reports[0].detail, QString());
}

void TestForm2::buttonsListAndRefresh()
{
    fixture::Services f;
    RecordStore s;
    addThree(s);
    Form2 w(f.sv, s);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("※開発者用　動作確認"));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List1"));
    // The columns are lined up with spaces, which needs a fixed-pitch font.
    QCOMPARE(list->font().family(), QStringLiteral("ＭＳ ゴシック"));
    const auto button = [&w](int i) { return w.findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i)); };
    QCOMPARE(button(0)->text(), QStringLiteral("戻る・進む"));
    QCOMPARE(button(1)->text(), QStringLiteral("表示用"));
    QCOMPARE(button(2)->text(), QString());

    w.Refresh(); // nothing listed yet: nothing to list again
    QVERIFY(shownLines(list).isEmpty());

    button(0)->click();
    QStringList expected;
    // The expected lines come from the same function called directly; their content is checked in
    // viewLines, so here only the wiring of the buttons is at stake.
    F2::zz2(f.sv, s, expected);
    QCOMPARE(shownLines(list), expected);

    button(1)->click();
    F2::zz3(f.sv, s, expected);
    QCOMPARE(shownLines(list), expected);
    button(2)->click(); // does nothing
    QCOMPARE(shownLines(list), expected);

    // An edit in the main window, then its call: the index tables again.
    Sakujyo00(s, 0);
    HSmsKM(s, StepDelete);
    // Refresh repeats the last listing made. Button 2 was pressed after 表示用 but listed nothing, so
    // the index tables are still the ones to come back.
    w.Refresh();
    QCOMPARE(shownLines(list).first(), QStringLiteral("*     0     1    -1"));
    QVERIFY(f.reports.isEmpty());
}

void TestForm2::layoutFollowsSize_data()
{
    QTest::addColumn<QSize>("size"); // twips
    QTest::newRow("first size") << QSize(7200, 4800);
    QTest::newRow("wide and low") << QSize(12000, 2400);
    QTest::newRow("narrow and tall") << QSize(3000, 9000);
}

void TestForm2::layoutFollowsSize()
{
    QFETCH(QSize, size);
    fixture::Services f;
    RecordStore s;
    Form2 w(f.sv, s);
    w.show();
    w.resize(twips(w, size.width()), twips(w, size.height()));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List1"));
    // The layout is reckoned from the outer size, window frame included. With an outer size of
    // 7200 by 4800 twips, the list is 7100 wide and 3925 high, and the buttons start at 4000.
    const int outerHeight = w.frameGeometry().height();
    // Lengths are converted to pixels one by one, because converting a sum could round
    // differently.
    const int buttonHeight = twips(w, 375);
    QCOMPARE(list->geometry(), QRect(0, 0, w.frameGeometry().width() - twips(w, 100),
                                     outerHeight - buttonHeight - twips(w, 500)));
    // The gap between neighbouring buttons is 225 twips: 120 + 1215 + 225 = 1560, and 1560 + 855 +
    // 225 = 2640.
    const double lefts[3] = {120, 1560, 2640};
    const double widths[3] = {1215, 855, 855};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i))->geometry(),
                 QRect(twips(w, lefts[i]), outerHeight - twips(w, 800), twips(w, widths[i]), buttonHeight));
}

void TestForm2::placeStoredOnClosing()
{
    fixture::Services f;
    RecordStore s;
    f.sv.settings.Write(Module2::kApp, QStringLiteral("F2"), QStringLiteral("top"), QStringLiteral("720"));
    f.sv.settings.Write(Module2::kApp, QStringLiteral("F2"), QStringLiteral("Left"), QStringLiteral("x"));
    {
        // A stored place that is not a number reads as its default, silently.
        Form2 w(f.sv, s);
        QVERIFY(f.reports.isEmpty());
        // Only the unreadable Left falls back to its default of 100; the stored top of 720 is
        // still used.
        QCOMPARE(w.pos(), QPoint(twips(w, 100), twips(w, 720)));
        w.show();
        // One and two inches, at 1440 twips to the inch, so the way to whole pixels and back loses
        // nothing.
        w.move(twips(w, 1440), twips(w, 2880));
        w.close();
    }
    const auto stored = [&f](const char *key) {
        return f.sv.settings.Read(Module2::kApp, QStringLiteral("F2"), QLatin1String(key), QString());
    };
    QCOMPARE(stored("top"), QStringLiteral("2880"));
    QCOMPARE(stored("Left"), QStringLiteral("1440"));
    // A second window on the same services must open where the first one was closed.
    Form2 w(f.sv, s);
    QCOMPARE(w.pos(), QPoint(twips(w, 1440), twips(w, 2880)));
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
