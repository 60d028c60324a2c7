// The search over the record list, run without a window: which records each
// criterion finds, 全て with its count, 次を検索 stepping with its end, and
// lists whose line order is not the order of the records in the store.

#include "Search.h"
#include "RecordingDialogs.h"
#include "StoreFixture.h"

#include <QTest>

#include <functional>

using namespace editor;
using fixture::Row;

Q_DECLARE_METATYPE(editor::F4::SearchState)

namespace {

const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");
const QString kEnd = QStringLiteral("検索が終了しました。");

QString counted(int n)
{
    return QString::number(n) + QStringLiteral("個のデータが該当しました。");
}

// The criteria as the window opens, changed by `change`.
F4::SearchState criteria(const std::function<void(F4::SearchState &)> &change = {})
{
    F4::SearchState st;
    if (change)
        change(st);
    return st;
}

F4::SearchState named(const QString &part)
{
    return criteria([&](F4::SearchState &c) {
        c.Check1[F4::NameBox] = 1;
        c.Text1 = part;
    });
}

QList<int> selectedLines(const RecordStore &s)
{
    QList<int> lines;
    for (int p = 0; p < s.ListSelected.size(); ++p)
        if (s.ListSelected[p])
            lines.append(p);
    return lines;
}

// Services, the stand-in for the message boxes, and a list of records.
struct Desk {
    fixture::Services f;
    RecordingDialogs d;
    RecordStore s;

    Desk() { f.sv.reporter.program.caption = kCaption; }

    int32_t all(const F4::SearchState &st) { return F4::kensak2(f.sv, s, d, st); }
    int32_t next(F4::SearchState &st, bool shown = true) { return F4::kensak3(f.sv, s, d, st, shown); }
    QStringList messages() const
    {
        QStringList m;
        for (const RecordingDialogs::Question &q : d.questions)
            m.append(q.text);
        return m;
    }
};

// Eleven lines of every sort. A record that is no longer listed lies before
// them, so that a line's position is not its record's index.
void fillAllSorts(RecordStore &s)
{
    fixture::add(s, fixture::person(QStringLiteral("田村 消")));
    fixture::add(s, fixture::person(QStringLiteral("山田 太郎"), Row{"1970", "1", "10", "3", "", "1"}));     // 0
    fixture::add(s, fixture::person(QStringLiteral("田中 花子"), Row{"?", "5", "5", "0", "", "0"}));         // 1
    fixture::add(s, fixture::person(QString(), {}, {}, Row{"2000", "6", "1", "0", "", "0"}));                // 2
    fixture::add(s, fixture::person(QStringLiteral("鈴木 一郎")));                                             // 3
    fixture::add(s, fixture::person(QStringLiteral("佐藤 次郎"), Row{"1950", "?", "?", "0", "", "0"},
                                    Row{"?", "?", "?", "5", "", "1"}));                                      // 4
    fixture::add(s, fixture::event(QStringLiteral("会議"), 0, "2030", "1", "1", "0"));                        // 5
    fixture::add(s, fixture::event(QStringLiteral("山田家 法事"), 1, "?", "4", "?", "5"));                    // 6
    fixture::add(s, fixture::event(QStringLiteral("田植え"), 2, "?", "?", "15", "-2"));                       // 7
    fixture::add(s, fixture::event(QStringLiteral("ゴミ出し"), 3, "?", "?", "?", "1", QStringLiteral("火"))); // 8
    fixture::add(s, fixture::event(QString(), 3, "?", "?", "?", "abc"));                                     // 9
    fixture::add(s, fixture::event(QStringLiteral("AB会"), 1, "?", "12", "24", "0"));                         // 10
    Sakujyo00(s, 0);
}

// Lines that all match the criteria as the window opens.
void fillMatching(RecordStore &s, int lines)
{
    for (int i = 0; i < lines; ++i)
        fixture::add(s, fixture::event(QStringLiteral("予定%1").arg(i), 1, "?", "1", QString::number(i + 1), "0"));
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dependentInputs_data();
    void dependentInputs();
    void allAtFirstCriteria();
    void criteriaFind_data();
    void criteriaFind();
    void unknownRuleNeverFound();
    void nextStepsFromMatchToMatch();
    void nextMatchOnTheLastLine();
    void endToldOnlyWhenShown();
    void emptyList();
    void reorderedList();
    void oneMatchFoundAgainStaysSelected();
    void shortenedListGoesOn_data();
    void shortenedListGoesOn();
    void lineOutsideTheListIsReported();
};

void TestSearch::dependentInputs_data()
{
    QTest::addColumn<F4::SearchState>("st");
    // Text1, Check1(4), Option1, Option2, Option3 enabled.
    QTest::addColumn<QList<bool>>("enabled");
    const auto box = [](int b, uint8_t v) { return criteria([=](F4::SearchState &c) { c.Check1[b] = v; }); };
    QTest::newRow("as the window opens") << criteria() << QList<bool>{false, true, false, false, false};
    QTest::newRow("name box: the name") << box(F4::NameBox, 1) << QList<bool>{true, true, false, false, false};
    QTest::newRow("お知らせ: its options") << box(F4::NoticeBox, 1) << QList<bool>{false, true, true, false, false};
    QTest::newRow("予告日数: its options") << box(F4::DaysBox, 1) << QList<bool>{false, true, false, true, false};
    QTest::newRow("データ: its options") << box(F4::DataBox, 1) << QList<bool>{false, true, false, false, true};
    QTest::newRow("no person kind: お知らせ and its options off")
        << criteria([](F4::SearchState &c) { c.Check1[1] = c.Check1[2] = c.Check1[3] = 0;
            c.Check1[4] = 1; })
        << QList<bool>{false, false, false, false, false};
    QTest::newRow("結婚 alone keeps お知らせ")
        << criteria([](F4::SearchState &c) { c.Check1[1] = c.Check1[2] = 0;
            c.Check1[4] = 1; })
        << QList<bool>{false, true, true, false, false};
}

void TestSearch::dependentInputs()
{
    QFETCH(F4::SearchState, st);
    QFETCH(QList<bool>, enabled);
    F4::hyoujiF4(st);
    QCOMPARE((QList<bool>{st.Text1Enabled, st.Check1_4Enabled, st.Option1Enabled, st.Option2Enabled,
                          st.Option3Enabled}),
             enabled);
}

void TestSearch::allAtFirstCriteria()
{
    Desk k;
    fillAllSorts(k.s);
    k.s.ListSelected[3] = true; // selected by the user, found by nothing
    QCOMPARE(k.all(criteria()), 10);
    // Every person with some date and every event; nothing is deselected.
    QCOMPARE(selectedLines(k.s), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(k.d.questions.size(), 1);
    QCOMPARE(k.d.questions[0].text, counted(10));
    QCOMPARE(k.d.questions[0].title, kCaption);
    QCOMPARE(k.d.questions[0].buttons, AskButtons::Ok);
    QVERIFY(k.f.reports.isEmpty());
}

void TestSearch::criteriaFind_data()
{
    QTest::addColumn<F4::SearchState>("st");
    QTest::addColumn<QList<int>>("lines");
    const QList<int> first{0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("as the window opens") << criteria() << first;
    QTest::newRow("no person kind: no person")
        << criteria([](F4::SearchState &c) { c.Check1[1] = c.Check1[2] = c.Check1[3] = 0; })
        << QList<int>{5, 6, 7, 8, 9, 10};
    QTest::newRow("結婚 only: a person with a wedding date")
        << criteria([](F4::SearchState &c) { c.Check1[1] = c.Check1[2] = 0; }) << QList<int>{2, 5, 6, 7, 8, 9, 10};
    QTest::newRow("月日 only of the rules")
        << criteria([](F4::SearchState &c) { c.Check1[5] = c.Check1[7] = c.Check1[8] = 0; })
        << QList<int>{0, 1, 2, 4, 6, 10};
    QTest::newRow("name 田: 山田 and 田中, and every record without a name")
        << named(QStringLiteral("田")) << QList<int>{0, 1, 2, 6, 7, 9};
    QTest::newRow("name box with no text: no filter") << named(QString()) << first;
    QTest::newRow("text without the name box: no filter")
        << criteria([](F4::SearchState &c) { c.Text1 = QStringLiteral("田"); }) << first;
    QTest::newRow("AB finds AB会") << named(QStringLiteral("AB")) << QList<int>{2, 9, 10};
    QTest::newRow("full-width ＡＢ does not find AB会") << named(QStringLiteral("ＡＢ")) << QList<int>{2, 9};
    QTest::newRow("ab in lower case does not find AB会") << named(QStringLiteral("ab")) << QList<int>{2, 9};
    QTest::newRow("お知らせ する: a dated row with its notice on; events whatever")
        << criteria([](F4::SearchState &c) { c.Check1[F4::NoticeBox] = 1; c.Option1 = 1; })
        << QList<int>{0, 5, 6, 7, 8, 9, 10};
    QTest::newRow("お知らせ しない: a dated row with its notice off")
        << criteria([](F4::SearchState &c) { c.Check1[F4::NoticeBox] = 1; c.Option1 = 0; })
        << QList<int>{1, 2, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("予告日数 0日: no days, or days that are no number")
        << criteria([](F4::SearchState &c) { c.Check1[F4::DaysBox] = 1; c.Option2 = 0; })
        << QList<int>{1, 2, 4, 5, 9, 10};
    QTest::newRow("予告日数 指定: days above 0, not below")
        << criteria([](F4::SearchState &c) { c.Check1[F4::DaysBox] = 1; c.Option2 = 1; }) << QList<int>{0, 6, 8};
    QTest::newRow("データ 十分: year, month and day; complete events")
        << criteria([](F4::SearchState &c) { c.Check1[F4::DataBox] = 1; c.Option3 = 1; })
        << QList<int>{0, 2, 5, 7, 8, 10};
    QTest::newRow("データ 不十分: a part missing; incomplete events")
        << criteria([](F4::SearchState &c) { c.Check1[F4::DataBox] = 1; c.Option3 = 0; }) << QList<int>{1, 4, 6, 9};
    QTest::newRow("name 山田 and データ 十分")
        << criteria([](F4::SearchState &c) {
               c.Check1[F4::NameBox] = 1; c.Text1 = QStringLiteral("山田");
               c.Check1[F4::DataBox] = 1; c.Option3 = 1;
           })
        << QList<int>{0, 2};
}

// One row must meet every criterion: 佐藤's dated birth has its notice off
// and its undated death has it on, so お知らせ する does not find him.
void TestSearch::criteriaFind()
{
    QFETCH(F4::SearchState, st);
    QFETCH(QList<int>, lines);
    Desk k;
    fillAllSorts(k.s);
    QCOMPARE(k.all(st), lines.size());
    QCOMPARE(selectedLines(k.s), lines);
    QCOMPARE(k.messages(), QStringList{counted(static_cast<int>(lines.size()))});
    QVERIFY(k.f.reports.isEmpty());
}

// A data file written elsewhere may give an event a rule this program does
// not know; no box stands for it.
void TestSearch::unknownRuleNeverFound()
{
    Desk k;
    for (int rule : {4, 5, 6, 200})
        fixture::add(k.s, fixture::event(QStringLiteral("規則%1").arg(rule), rule, "2030", "1", "1", "0"));
    fixture::add(k.s, fixture::event(QStringLiteral("会議"), 0, "2030", "1", "1", "0"));
    const F4::SearchState st = criteria([](F4::SearchState &c) {
        c.Check1[F4::DaysBox] = 1; c.Option2 = 0;
        c.Check1[F4::DataBox] = 1; c.Option3 = 0;
    });
    QCOMPARE(k.all(st), 0);
    QVERIFY(selectedLines(k.s).isEmpty());
    QVERIFY(k.f.reports.isEmpty());
    QCOMPARE(k.messages(), QStringList{counted(0)});
}

void TestSearch::nextStepsFromMatchToMatch()
{
    Desk k;
    fillAllSorts(k.s);
    F4::SearchState st = named(QStringLiteral("田"));
    // Each click selects the next match and lets the previous one go.
    for (int line : {0, 1, 2, 6, 7, 9}) {
        QCOMPARE(k.next(st), line);
        QCOMPARE(selectedLines(k.s), QList<int>{line});
        QVERIFY(k.d.questions.isEmpty());
    }
    // The click past the last line tells the end and leaves the last hit.
    QCOMPARE(k.next(st), -1);
    QCOMPARE(selectedLines(k.s), QList<int>{9});
    QCOMPARE(k.messages(), QStringList{kEnd});
    QCOMPARE(k.d.questions[0].title, kCaption);
    QCOMPARE(k.d.questions[0].buttons, AskButtons::Ok);
    // The next click starts at the top again.
    QCOMPARE(k.next(st), 0);
    QCOMPARE(selectedLines(k.s), QList<int>{0});
    QCOMPARE(k.d.questions.size(), 1);
    QVERIFY(k.f.reports.isEmpty());
}

void TestSearch::nextMatchOnTheLastLine()
{
    Desk k;
    fillAllSorts(k.s);
    F4::SearchState st = named(QStringLiteral("AB"));
    QCOMPARE(k.next(st), 2);
    QCOMPARE(k.next(st), 9);
    QVERIFY(k.d.questions.isEmpty());
    // A match on the last line is selected and the end told in one click.
    QCOMPARE(k.next(st), 10);
    QCOMPARE(selectedLines(k.s), QList<int>{10});
    QCOMPARE(k.messages(), QStringList{kEnd});
    QCOMPARE(st.SearchCursor, 0);
}

void TestSearch::endToldOnlyWhenShown()
{
    Desk k;
    fillAllSorts(k.s);
    F4::SearchState st = named(QStringLiteral("佐藤"));
    QCOMPARE(k.next(st, false), 2);
    QCOMPARE(k.next(st, false), 4);
    QCOMPARE(k.next(st, false), 9);
    QCOMPARE(k.next(st, false), -1);
    QCOMPARE(st.SearchCursor, 0);
    QVERIFY(k.d.questions.isEmpty());
}

void TestSearch::emptyList()
{
    Desk k;
    F4::SearchState st;
    QCOMPARE(k.all(st), 0);
    QCOMPARE(k.next(st), -1);
    QCOMPARE(k.messages(), (QStringList{counted(0), kEnd}));
    QCOMPARE(st.SearchCursor, 0);
    QCOMPARE(st.LastHit, -1);
    QVERIFY(k.f.reports.isEmpty());
}

// Deleting lines and adding one between others makes the list order differ
// from the records' order in the store: the lines selected are the lines
// that show the records found.
void TestSearch::reorderedList()
{
    Desk k;
    fixture::add(k.s, fixture::person(QStringLiteral("山田 一")));           // record 0
    fixture::add(k.s, fixture::person(QStringLiteral("山田 二")));           // record 1, no date
    fixture::add(k.s, fixture::person(QStringLiteral("山田 三"), Row{"1980", "2", "3"})); // record 2
    fixture::add(k.s, fixture::person(QStringLiteral("田中 四"), Row{"1990", "4", "5"})); // record 3
    Sakujyo00(k.s, 0);
    PutRecord(k.s, k.s.RecCount, fixture::person(QStringLiteral("山田 五"), Row{"2000", "6", "7"}));
    AddWorkSlot(k.s, 1); // record 4 on line 1
    QCOMPARE(fixture::listedNames(k.s),
             (QStringList{QStringLiteral("山田 二"), QStringLiteral("山田 五"), QStringLiteral("山田 三"),
                          QStringLiteral("田中 四")}));

    F4::SearchState st = named(QStringLiteral("山田"));
    QCOMPARE(k.next(st), 1);
    QCOMPARE(k.next(st), 2);
    QCOMPARE(selectedLines(k.s), QList<int>{2});
    QCOMPARE(k.next(st), -1);
    QCOMPARE(k.messages(), QStringList{kEnd});

    k.s.ListSelected.fill(false);
    QCOMPARE(k.all(st), 2);
    QCOMPARE(selectedLines(k.s), (QList<int>{1, 2}));
    QVERIFY(k.f.reports.isEmpty());
}

// With one match in the list, the click after the end finds it again: it
// stays selected.
void TestSearch::oneMatchFoundAgainStaysSelected()
{
    Desk k;
    for (const char *name : {"会議A", "会議B", "会議C"})
        fixture::add(k.s, fixture::event(QString::fromUtf8(name), 0, "2030", "1", "1", "0"));
    F4::SearchState st = named(QStringLiteral("B"));
    QCOMPARE(k.next(st), 1);
    QCOMPARE(k.next(st), -1);
    QCOMPARE(k.messages(), QStringList{kEnd});
    QCOMPARE(k.next(st), 1);
    QCOMPARE(selectedLines(k.s), QList<int>{1});
    QVERIFY(k.f.reports.isEmpty());
}

void TestSearch::shortenedListGoesOn_data()
{
    QTest::addColumn<int>("clicks");  // 次を検索 before the deletions
    QTest::addColumn<int>("deleted"); // lines deleted from the top
    QTest::newRow("the previous hit is no longer a line") << 8 << 3;
    QTest::newRow("the cursor is past the end") << 6 << 4;
}

// Lines deleted while the window is open (or an undo) leave the previous
// hit or the cursor beyond the list: the search goes on from the top.
void TestSearch::shortenedListGoesOn()
{
    QFETCH(int, clicks);
    QFETCH(int, deleted);
    Desk k;
    fillMatching(k.s, 8);
    F4::SearchState st;
    for (int i = 0; i < clicks; ++i)
        k.next(st);
    for (int i = 0; i < deleted; ++i)
        Sakujyo00(k.s, 0);
    k.s.ListSelected.fill(false);
    // The end is told once (at the last line, or at the click after the
    // deletions); then the search starts at the top and steps on.
    int32_t line = k.next(st);
    if (line < 0)
        line = k.next(st);
    QCOMPARE(line, 0);
    QCOMPARE(k.next(st), 1);
    QCOMPARE(selectedLines(k.s), QList<int>{1});
    QCOMPARE(k.messages(), QStringList{kEnd});
    QVERIFY(k.f.reports.isEmpty());
}

void TestSearch::lineOutsideTheListIsReported()
{
    Desk k;
    fillMatching(k.s, 2);
    const F4::SearchState st;
    QCOMPARE(F4::kensak1(k.f.sv, k.s, st, 2), uint8_t(0));
    QCOMPARE(F4::kensak1(k.f.sv, k.s, st, -1), uint8_t(0));
    QVERIFY(selectedLines(k.s).isEmpty());
    QCOMPARE(k.f.reports.size(), 2);
    QCOMPARE(k.f.reports[0].tag, QStringLiteral("F4_kensak1"));
    QCOMPARE(k.f.reports[0].number, platform::err::Subscript);
    QCOMPARE(F4::kensak1(k.f.sv, k.s, st, 1), uint8_t(1));
    QCOMPARE(selectedLines(k.s), QList<int>{1});
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
