// The search window, driven offscreen through its controls over a list of
// records, with a settings folder of its own and a stand-in for its message
// boxes.

#include "ControlPlaces.h"
#include "Form4.h"
#include "RecordingDialogs.h"
#include "StoreFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

using namespace editor;
using fixture::Row;

namespace {

const QString kCaption = QStringLiteral("「ルカモ」「ヨミカネ」用入力");
const QString kEnd = QStringLiteral("検索が終了しました。");
// Read back for a key that was never written, so that a missing entry cannot pass for a stored
// value.
const QString kAbsent = QStringLiteral("(absent)");

// A stand-in that also notes how often the main window had been asked to
// show the list when a message came up.
struct WatchingDialogs : RecordingDialogs {
    // Must point at the fixture's list before a message comes up, because Ask reads through it
    // without a check.
    const QList<int> *changes = nullptr;
    QList<qsizetype> changesWhenAsked;

    // Notes the count before handing the question on, so entry n of changesWhenAsked belongs to
    // question n. A 1 there means that selectionChanged had run once by the time the message
    // appeared.
    int Ask(const QString &title, const QString &text, AskButtons buttons, AskIcon icon) override
    {
        changesWhenAsked.append(changes->size());
        return RecordingDialogs::Ask(title, text, buttons, icon);
    }
};

// The window works on the store, services and dialogs held here, so w is declared after them and
// destroyed before them. Each test makes its own Fixture and so begins with the same six lines and
// an unused settings folder.
struct Fixture {
    fixture::Services f;
    RecordStore store;
    WatchingDialogs dialogs;
    std::unique_ptr<Form4> w;
    QList<int> changes; // the lines handed to selectionChanged

    Fixture()
    {
        f.sv.reporter.program.caption = kCaption;
        dialogs.changes = &changes;
        // 0 山田 太郎, 1 田中 花子 (no notice days), 2 no name, 3 鈴木 一郎
        // (no date), 4 会議, 5 山田家 法事 (an incomplete date), behind a
        // record no longer listed.
        fixture::add(store, fixture::person(QStringLiteral("消")));
        // The fourth value of a date row is the notice days and the sixth the notice flag, as the
        // expectations below bear out: this line has 3 days and the flag set, the next has 0 days
        // and the flag clear.
        fixture::add(store, fixture::person(QStringLiteral("山田 太郎"), Row{"1970", "1", "10", "3", "", "1"}));
        fixture::add(store, fixture::person(QStringLiteral("田中 花子"), Row{"?", "5", "5", "0", "", "0"}));
        fixture::add(store, fixture::person(QString(), {}, {}, Row{"2000", "6", "1", "7", "", "0"}));
        fixture::add(store, fixture::person(QStringLiteral("鈴木 一郎")));
        fixture::add(store, fixture::event(QStringLiteral("会議"), 0, "2030", "1", "1", "2"));
        fixture::add(store, fixture::event(QStringLiteral("山田家 法事"), 1, "?", "4", "?", "5"));
        Sakujyo00(store, 0);
    }
    // Calling it again replaces the window while store, settings and the recorded lists carry on.
    // The new window is built before the old one is destroyed, so a test closes the old one first
    // to have its place written in time. The callback is attached after construction, so changes
    // holds nothing from the constructor.
    void open()
    {
        w = std::make_unique<Form4>(f.sv, store, dialogs);
        w->selectionChanged = [this](int32_t line) { changes.append(line); };
        w->show();
    }
    void set(const char *key, const QString &value)
    {
        f.sv.settings.Write(QStringLiteral("rkymNyuryoku"), QStringLiteral("F4"), QLatin1String(key), value);
    }
    QString get(const char *key) const
    {
        return f.sv.settings.Read(QStringLiteral("rkymNyuryoku"), QStringLiteral("F4"), QLatin1String(key), kAbsent);
    }
    // The search goes down through the panels too, so a control inside Picture1_0 is found by its
    // name alone. A wrong name or type gives null, which the callers here do not test for.
    template <typename W = QWidget>
    W *control(const QString &name) const
    {
        return w->findChild<W *>(name);
    }
    QCheckBox *check(int i) const { return control<QCheckBox>(QStringLiteral("Check1_%1").arg(i)); }
    QLineEdit *text() const { return control<QLineEdit>(QStringLiteral("Text1")); }
    // Acts as a user's click, so a disabled button ignores it without a word. An option therefore
    // has to be clicked after the box that enables it.
    void click(const QString &name) const { control<QAbstractButton>(name)->click(); }
    QList<int> selected() const
    {
        QList<int> lines;
        for (int p = 0; p < store.ListSelected.size(); ++p)
            if (store.ListSelected[p])
                lines.append(p);
        return lines;
    }
    QStringList messages() const
    {
        QStringList m;
        for (const RecordingDialogs::Question &q : dialogs.questions)
            m.append(q.text);
        return m;
    }
};

// Whether the whole caption has room beside a box's indicator, inside a
// button's margins, or in a label.
bool captionFits(const QWidget *c, const QString &caption)
{
    QStyleOptionButton o;
    o.initFrom(c);
    o.text = caption;
    QRect room = c->rect();
    if (qobject_cast<const QCheckBox *>(c))
        room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
    else if (qobject_cast<const QRadioButton *>(c))
        room = c->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, c);
    else if (qobject_cast<const QPushButton *>(c))
        room = c->style()->subElementRect(QStyle::SE_PushButtonContents, &o, c);
    return c->fontMetrics().horizontalAdvance(caption) <= room.width();
}

} // namespace

class TestForm4 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsInPlace_data();
    void controlsInPlace();
    void initialState();
    void boxesEnableInputs_data();
    void boxesEnableInputs();
    void allCountsAndShowsTheListFirst();
    void criteriaFromTheControls_data();
    void criteriaFromTheControls();
    void nextStepsAndTellsTheEnd();
    void reopenedStartsAtTheTop();
    void placeStored();
    void storedPlaceNotANumber();
};

// Rectangles are left, top, width and height, counted from the parent named in the second column.
// Option1_0 at 1680 inside Picture1_0, itself at 120, thus stands 1800 from the window's edge, in
// line with Check1_6. An empty caption marks a control whose text is not measured.
void TestForm4::controlsInPlace_data()
{
    placeColumns();
    placeRow("Label1_0", "Form4", {120, 120, 495, 255}, "個人");
    placeRow("Check1_1", "Form4", {840, 120, 1095, 255}, "生年月日");
    placeRow("Check1_2", "Form4", {2040, 120, 1095, 255}, "死去");
    placeRow("Check1_3", "Form4", {3240, 120, 1095, 255}, "結婚");
    placeRow("Label1_1", "Form4", {120, 480, 495, 255}, "予定");
    placeRow("Check1_5", "Form4", {840, 480, 855, 255}, "年月日");
    placeRow("Check1_6", "Form4", {1800, 480, 855, 255}, "月日");
    placeRow("Check1_7", "Form4", {2760, 480, 855, 255}, "日付");
    placeRow("Check1_8", "Form4", {3720, 480, 855, 255}, "曜日");
    placeRow("Check1_0", "Form4", {120, 960, 1455, 255}, "氏名　表示名");
    placeRow("Text1", "Form4", {1680, 960, 2655, 270}, "");
    placeRow("Picture1_0", "Form4", {120, 1320, 4095, 255}, "");
    placeRow("Check1_4", "Picture1_0", {0, 0, 1095, 255}, "お知らせ");
    placeRow("Option1_0", "Picture1_0", {1680, 0, 855, 255}, "しない");
    placeRow("Option1_1", "Picture1_0", {2760, 0, 855, 255}, "する");
    placeRow("Picture1_1", "Form4", {120, 1680, 4095, 255}, "");
    placeRow("Check1_9", "Picture1_1", {0, 0, 1095, 255}, "予告日数");
    placeRow("Option2_0", "Picture1_1", {1680, 0, 855, 255}, "0日");
    placeRow("Option2_1", "Picture1_1", {2760, 0, 855, 255}, "指定");
    placeRow("Picture1_2", "Form4", {120, 2040, 4095, 255}, "");
    placeRow("Check1_10", "Picture1_2", {0, 0, 1095, 255}, "データ");
    placeRow("Option3_0", "Picture1_2", {1680, 0, 855, 255}, "不十分");
    placeRow("Option3_1", "Picture1_2", {2760, 0, 855, 255}, "十分");
    placeRow("Command1_0", "Form4", {360, 2520, 1095, 375}, "次を検索");
    placeRow("Command1_1", "Form4", {1680, 2520, 1095, 375}, "全て");
    placeRow("Command1_2", "Form4", {3000, 2520, 1095, 375}, "閉じる");
}

void TestForm4::controlsInPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Fixture f;
    f.open();
    QCOMPARE(f.w->windowTitle(), QStringLiteral("検索"));
    checkPlace(*f.w);
    // A failed check inside checkPlace returns from that helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // Inside the window, with room for the whole caption.
    const QWidget *c = f.control(name);
    // bottomRight is the last pixel within the control, so one that ends flush with the window's
    // edge still passes.
    QVERIFY(f.w->rect().contains(c->mapTo(f.w.get(), c->rect().bottomRight())));
    if (!caption.isEmpty())
        QVERIFY2(captionFits(c, caption), qPrintable(caption));
}

void TestForm4::initialState()
{
    Fixture f;
    f.open();
    for (int i = 0; i < F4::Boxes; ++i) {
        // Boxes 1 to 3 choose the kinds of person dates and 5 to 8 the kinds of events. Boxes 0,
        // 4, 9 and 10 switch on further criteria and start clear.
        const bool kind = (i >= 1 && i <= 3) || (i >= 5 && i <= 8);
        QCOMPARE(f.check(i)->isChecked(), kind);
        // The kind boxes are light yellow.
        QCOMPARE(f.check(i)->autoFillBackground(), kind);
        if (kind)
            QCOMPARE(f.check(i)->palette().color(f.check(i)->backgroundRole()), QColor(0xFF, 0xFF, 0xC0));
    }
    QVERIFY(f.text()->text().isEmpty());
    QVERIFY(!f.text()->isEnabled());
    QVERIFY(f.check(F4::NoticeBox)->isEnabled());
    // The second option of each pair is chosen from the start, though both are disabled. Ticking
    // the box alone therefore already gives a complete criterion, which the search rows further
    // down rely on.
    for (const char *array : {"Option1", "Option2", "Option3"}) {
        QVERIFY(!f.control<QRadioButton>(QStringLiteral("%1_0").arg(QLatin1String(array)))->isChecked());
        QVERIFY(f.control<QRadioButton>(QStringLiteral("%1_1").arg(QLatin1String(array)))->isChecked());
        for (int j = 0; j < 2; ++j)
            QVERIFY(!f.control(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(j))->isEnabled());
    }
    QCOMPARE(f.control(QStringLiteral("Command1_1"))->toolTip(), QStringLiteral("該当する全て"));
    QVERIFY(f.f.reports.isEmpty());
}

void TestForm4::boxesEnableInputs_data()
{
    QTest::addColumn<QList<int>>("clicked"); // Check1 boxes, in order
    // Text1, Check1(4), Option1, Option2, Option3 enabled.
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("nothing clicked") << QList<int>{} << QList<bool>{false, true, false, false, false};
    QTest::newRow("氏名　表示名") << QList<int>{0} << QList<bool>{true, true, false, false, false};
    QTest::newRow("お知らせ") << QList<int>{4} << QList<bool>{false, true, true, false, false};
    QTest::newRow("予告日数") << QList<int>{9} << QList<bool>{false, true, false, true, false};
    QTest::newRow("データ") << QList<int>{10} << QList<bool>{false, true, false, false, true};
    // The notice box applies to persons, so it is disabled once boxes 1, 2 and 3 are all clear,
    // and its options go with it although it is still ticked.
    QTest::newRow("お知らせ, then every person kind cleared")
        << QList<int>{4, 1, 2, 3} << QList<bool>{false, false, false, false, false};
    // The second click on box 3 brings back the notice box and its options without another click
    // on box 4, so its tick outlived being disabled.
    QTest::newRow("and 結婚 ticked again") << QList<int>{4, 1, 2, 3, 3} << QList<bool>{false, true, true, false, false};
    QTest::newRow("each box twice") << QList<int>{0, 0, 9, 9, 10, 10} << QList<bool>{false, true, false, false, false};
}

void TestForm4::boxesEnableInputs()
{
    QFETCH(QList<int>, clicked);
    QFETCH(QList<bool>, enabled);
    Fixture f;
    f.open();
    for (int box : clicked)
        f.check(box)->click();
    // The extra parentheses keep the commas of the braced list from splitting it into several
    // macro arguments.
    QCOMPARE((QList<bool>{f.text()->isEnabled(), f.check(F4::NoticeBox)->isEnabled(),
                          f.control(QStringLiteral("Option1_0"))->isEnabled(),
                          f.control(QStringLiteral("Option2_0"))->isEnabled(),
                          f.control(QStringLiteral("Option3_0"))->isEnabled()}),
             enabled);
    // The two options of a panel go together.
    for (const char *array : {"Option1", "Option2", "Option3"})
        QCOMPARE(f.control(QStringLiteral("%1_1").arg(QLatin1String(array)))->isEnabled(),
                 f.control(QStringLiteral("%1_0").arg(QLatin1String(array)))->isEnabled());
}

void TestForm4::allCountsAndShowsTheListFirst()
{
    Fixture f;
    f.open();
    f.click(QStringLiteral("Command1_1"));
    // Every person with a date and every event.
    QCOMPARE(f.selected(), (QList<int>{0, 1, 2, 4, 5}));
    QCOMPARE(f.messages(), QStringList{QStringLiteral("5個のデータが該当しました。")});
    QCOMPARE(f.dialogs.questions[0].title, kCaption);
    QCOMPARE(f.dialogs.questions[0].buttons, AskButtons::Ok);
    // The main window showed the lines before the message covered it, and
    // again after.
    QCOMPARE(f.dialogs.changesWhenAsked, QList<qsizetype>{1});
    // -1 stands for a change that is not about one particular line, as opposed to the line number
    // that the search for the next hit hands over.
    QCOMPARE(f.changes, (QList<int>{-1, -1}));
    QVERIFY(f.w->isVisible());
}

void TestForm4::criteriaFromTheControls_data()
{
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("name 田: 山田, 田中 and the record without a name")
        << QStringList{"Check1_0"} << QStringLiteral("田") << QList<int>{0, 1, 2, 5};
    QTest::newRow("a name typed with its box clear: no filter")
        << QStringList{} << QStringLiteral("田") << QList<int>{0, 1, 2, 4, 5};
    QTest::newRow("お知らせ しない") << QStringList{"Check1_4", "Option1_0"} << QString() << QList<int>{1, 2, 4, 5};
    QTest::newRow("予告日数 0日") << QStringList{"Check1_9", "Option2_0"} << QString() << QList<int>{1};
    // No option is clicked, because 指定 is chosen beforehand. With the row above it divides the
    // five dated lines: 1 has 0 days, while 0, 2, 4 and 5 have 3, 7, 2 and 5.
    QTest::newRow("予告日数 指定") << QStringList{"Check1_9"} << QString() << QList<int>{0, 2, 4, 5};
    QTest::newRow("データ 不十分") << QStringList{"Check1_10", "Option3_0"} << QString() << QList<int>{1, 5};
    QTest::newRow("データ 十分 of events") << QStringList{"Check1_10", "Check1_1", "Check1_2", "Check1_3"}
                                           << QString() << QList<int>{4};
}

void TestForm4::criteriaFromTheControls()
{
    QFETCH(QStringList, clicked);
    QFETCH(QString, name);
    QFETCH(QList<int>, lines);
    Fixture f;
    f.open();
    for (const QString &c : clicked)
        f.click(c);
    // setText works on a disabled field as well, which is how the row with the name box clear gets
    // its text in.
    f.text()->setText(name);
    f.click(QStringLiteral("Command1_1"));
    QCOMPARE(f.selected(), lines);
    QCOMPARE(f.messages(), QStringList{QStringLiteral("%1個のデータが該当しました。").arg(lines.size())});
}

void TestForm4::nextStepsAndTellsTheEnd()
{
    Fixture f;
    f.open();
    f.click(QStringLiteral("Check1_0"));
    f.text()->setText(QStringLiteral("山田"));
    for (int line : {0, 2, 5}) {
        f.click(QStringLiteral("Command1_0"));
        QCOMPARE(f.selected(), QList<int>{line});
        QCOMPARE(f.changes.last(), line);
    }
    // 山田家 法事 is on the last line: the end comes with it, over the list
    // that shows it.
    QCOMPARE(f.messages(), QStringList{kEnd});
    // Three clicks made three changes, and the third was already made when the message came up.
    QCOMPARE(f.dialogs.changesWhenAsked, QList<qsizetype>{3});
    // Criteria changed between clicks count from the next line tested.
    f.click(QStringLiteral("Check1_10"));
    f.click(QStringLiteral("Option3_0"));
    f.click(QStringLiteral("Command1_0"));
    QCOMPARE(f.selected(), QList<int>{5});
    QCOMPARE(f.changes.last(), 5);
    QCOMPARE(f.messages(), (QStringList{kEnd, kEnd}));
    // A name nothing bears: the click runs through to the end.
    f.text()->setText(QStringLiteral("無"));
    f.click(QStringLiteral("Command1_0"));
    QCOMPARE(f.changes.last(), -1);
    // A search without a hit leaves the earlier selection alone, although -1 was handed over.
    QCOMPARE(f.selected(), QList<int>{5});
    QCOMPARE(f.messages(), (QStringList{kEnd, kEnd, kEnd}));
    QVERIFY(f.f.reports.isEmpty());
}

void TestForm4::reopenedStartsAtTheTop()
{
    Fixture f;
    f.open();
    f.click(QStringLiteral("Command1_0"));
    f.click(QStringLiteral("Command1_0"));
    QCOMPARE(f.selected(), QList<int>{1});
    f.click(QStringLiteral("Command1_2"));
    QVERIFY(!f.w->isVisible());
    f.open();
    f.click(QStringLiteral("Command1_0"));
    // No previous hit: line 1 stays selected beside line 0.
    QCOMPARE(f.selected(), (QList<int>{0, 1}));
    QVERIFY(f.text()->text().isEmpty());
    QVERIFY(f.check(1)->isChecked());
}

void TestForm4::placeStored()
{
    Fixture f;
    f.open();
    QCOMPARE(f.w->pos(), QPoint(twips(*f.w, 100), twips(*f.w, 100)));
    f.click(QStringLiteral("Command1_2"));
    // The place comes back as the very number it was read as. At 15 twips to a pixel, 100 twips is
    // 6 2/3 pixels, so converting the pixel position back could not give 100.
    QCOMPARE(f.get("top"), QStringLiteral("100"));
    QCOMPARE(f.get("Left"), QStringLiteral("100"));

    f.set("top", QStringLiteral("600"));
    f.set("Left", QStringLiteral("900"));
    f.open();
    QCOMPARE(f.w->pos(), QPoint(twips(*f.w, 900), twips(*f.w, 600)));
    // 1440 twips make an inch, so these distances are one and two inches and come back from pixels
    // without rounding.
    f.w->move(twips(*f.w, 1440), twips(*f.w, 2880));
    // Closing the window directly must store the place just as the 閉じる button does.
    f.w->close();
    QCOMPARE(f.get("top"), QStringLiteral("2880"));
    QCOMPARE(f.get("Left"), QStringLiteral("1440"));
    QVERIFY(f.f.reports.isEmpty());
}

// A stored place that is not a number reads as its default, silently; the
// window searches from the top with no previous hit, and its boxes enable
// their inputs.
void TestForm4::storedPlaceNotANumber()
{
    Fixture f;
    f.set("top", QStringLiteral("上"));
    f.open();
    QVERIFY(f.f.reports.isEmpty());
    QCOMPARE(f.w->y(), twips(*f.w, 100));
    QVERIFY(!f.text()->isEnabled());
    f.click(QStringLiteral("Check1_0"));
    QVERIFY(f.text()->isEnabled());
    f.click(QStringLiteral("Command1_0"));
    QCOMPARE(f.selected(), QList<int>{0});
    QVERIFY(f.f.reports.isEmpty());
}

// Supplies main with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this source file itself.
QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
