/*
 * Pins down the text and the mode of the error reports and the way failures reach them.
 * Module3::BuildReport makes a 21-line text from the place, value, number, description and list
 * length, with mode 2 for errors the user can act on and mode 3 for unexpected ones.
 * Module3::trapped runs a body, turns an exception into a report through the reporter and tells by
 * its result whether the body ran through. A cancelled dialog travels the same way as an error but
 * must leave no report.
 */
#include <QTest>

#include "ServicesFixture.h"

#include <QSysInfo>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Module3::BuildReport;
using Module3::ProgramInfo;

namespace {

// Splits a report into its lines. The text ends with a line break, which makes split add one empty
// string at the end; just that one is dropped, so a blank line that belongs to the report still
// counts.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adviceReport_data();
    void adviceReport();
    void unexpectedReport_data();
    void unexpectedReport();
    void cancelledDialogShowsNothing();
    void trappedReportsTheFailure_data();
    void trappedReportsTheFailure();
    void osVersionNamesTheSystem();
};

// Reports with advice: the common lines and the advice lines of the number.
void TestErrorReport::adviceReport_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("listLines");
    QTest::addColumn<QStringList>("advice"); // lines 6 to 17

    const QStringList none(12);
    auto with = [&](std::initializer_list<std::pair<int, QString>> lines) {
        QStringList a = none;
        for (const auto &[n, text] : lines)
            a[n - 6] = text;
        return a;
    };
    QTest::newRow("52 bad file name") << 52 << u"F1_Hozon2"_s << 0
                                      << with({{7, u"　ファイルがあるドライブは使用可能ですか？"_s}});
    // Error 53 has advice only when it comes from the help command, so the tag takes part in the
    // choice. The next row has the same number from another place and expects blank lines, yet
    // still mode 2.
    QTest::newRow("53 from the help command")
        << 53 << u"F1_helpH_Click"_s << 0
        << with({{7, u"　ヘルプ表示のプログラムがC:\\Windowsに無かったようです。"_s},
                 {9, u"　[F1]キーでの表示を試してみてください。"_s}});
    QTest::newRow("53 elsewhere has no advice") << 53 << u"F1_hiraku21"_s << 0 << none;
    QTest::newRow("61 disk full") << 61 << u"F1_Hozon2"_s << 0
                                  << with({{7, u"　ドライブまたはディスクを変えて保存し直して下さい。"_s}});
    QTest::newRow("70 permission denied")
        << 70 << u"F1_Hozon2"_s << 0
        << with({{7, u"　フロッピーを指定した場合は、ディスク本体の"_s}, {8, u"ライトプロテクトノッチを確認して下さい。"_s}});
    QTest::newRow("75 path or file access") << 75 << u"F1_Hozon2"_s << 0
                                            << with({{9, u"　読み取り専用ファイルに保存しようとしていませんか？"_s}});
    QTest::newRow("76 path not found has no advice") << 76 << u"F1_Hozon2"_s << 0 << none;
    QTest::newRow("339 component missing")
        << 339 << u"F1_Form_Load"_s << 0
        << with({{7, u"　必要なランタイムモジュールが揃っていない場合に"_s},
                 {8, u"このエラーが発生します。"_s},
                 {10, u"　ランタイムモジュールを私のホームページに用意して"_s},
                 {11, u"ありますので、入手してインストールしてください。"_s}});
    // 32736 is the shortest list for which error 5 counts as explained, and the advice quotes the
    // length. With 32735 lines the same error is an unexpected one, as the table for
    // unexpectedReport shows.
    QTest::newRow("5 with a long list")
        << 5 << u"F1_L1Hyouji1"_s << 32736
        << with({{7, u"　入力した行数が多い時にこのエラーが確認されています。"_s},
                 {8, u"　行数が多くなり過ぎていませんか？"_s},
                 {9, u"　32736行を表示"_s}});
}

void TestErrorReport::adviceReport()
{
    QFETCH(int, number);
    QFETCH(QString, tag);
    QFETCH(int, listLines);
    QFETCH(QStringList, advice);
    const QString description = platform::RuntimeError::describe(number);
    const Module3::Report r = BuildReport(tag, u"値1"_s, number, description, listLines, ProgramInfo());

    QStringList expected = {u"■■　エラーが発生しました。■■"_s,
                            QString(),
                            u"　エラー番号　"_s + QString::number(number),
                            u"　エラー内容　"_s + description,
                            u"　発生場所　"_s + tag,
                            u"　　　　値　　値1"_s};
    // 6 common lines, 12 advice lines and 3 closing lines make 21. The size is checked first, so
    // that a slip in the expected list is not taken for a fault in the report.
    expected += advice;
    expected += {u"　エラーの原因が解決しない場合には作者に連絡してください。"_s, QString(), u"　作業を続けてください。"_s};
    QCOMPARE(expected.size(), 21);
    QCOMPARE(r.mode, 2);
    QCOMPARE(linesOf(r.text), expected);
    // linesOf hides whether the last line is closed, so that is checked on the raw text. Equal
    // counts of LF and CRLF, 21 of both, show that no line ends in a bare LF.
    QVERIFY(r.text.endsWith(u"\r\n"_s));
    QCOMPARE(r.text.count(u'\n'), 21);
    QCOMPARE(r.text.count(u"\r\n"_s), 21);
}

void TestErrorReport::unexpectedReport_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("listLines");
    QTest::newRow("overflow in nneng") << 6 << u"M1_nneng"_s << 0;
    // One line below the limit at which error 5 gets its advice.
    QTest::newRow("5 with a list at the limit") << 5 << u"F1_L1Hyouji1"_s << 32735;
    QTest::newRow("subscript out of range") << 9 << u"F4_kensak3"_s << 100;
    QTest::newRow("a number not in the table") << 12345 << u"M2_FmSaku"_s << 0;
}

void TestErrorReport::unexpectedReport()
{
    QFETCH(int, number);
    QFETCH(QString, tag);
    QFETCH(int, listLines);
    ProgramInfo program;
    program.Major = 3;
    program.Minor = 1;
    program.Revision = 24;
    const Module3::Report r = BuildReport(tag, u"10300"_s, number, u"何かの説明"_s, listLines, program);
    QCOMPARE(r.mode, 3);
    const QStringList l = linesOf(r.text);
    // The size has to be settled before the lines are read by index.
    QCOMPARE(l.size(), 21);
    QCOMPARE(r.text.count(u"\r\n"_s), 21);
    QCOMPARE(l[0], u"■■　予期しないエラーが発生しました。■■"_s);
    QCOMPARE(l[1], u"　この内容を作者に報告して下さい。"_s);
    QCOMPARE(l[2], u"　エラー番号　"_s + QString::number(number));
    QCOMPARE(l[3], u"　エラー内容　何かの説明"_s);
    QCOMPARE(l[4], u"　発生場所　　"_s + tag);
    QCOMPARE(l[5], u"　　　　値　　10300"_s);
    QCOMPARE(l[6], u"　ソフト名　　「ルカモ」「ヨミカネ」用入力"_s);
    QCOMPARE(l[7], u"　バージョン　3.1.24"_s);
    // This line depends on the machine, so the expected text is built by the same function;
    // osVersionNamesTheSystem checks that function itself.
    QCOMPARE(l[8], u"　Windows 　　"_s + Module3::OsVersionText());
    QCOMPARE(l[9], QString());
    QCOMPARE(l[10], u"　この内容をコピーし作者宛のメールでお知らせください。"_s);
    QCOMPARE(l[11], u"　また、エラーが発生した時の状況(どのような操作をしたときに"_s);
    QCOMPARE(l[12], u"エラーが発生したか)なども教えて頂ければ助かります。"_s);
    QCOMPARE(l[13], QString());
    // The wording of these two lines is left open: they must have some text and contain no @ sign.
    QVERIFY(!l[14].isEmpty() && !l[15].isEmpty());
    QVERIFY(!l[14].contains(u'@') && !l[15].contains(u'@'));
    QCOMPARE(l[16], QString());
    QCOMPARE(l[17], QString());
    QCOMPARE(l[18], u"　最悪の場合システムがフリーズする事も考え強制終了をお勧めします。"_s);
    QCOMPARE(l[19], QString());
    QCOMPARE(l[20], u"　強制終了しますか？"_s);
}

void TestErrorReport::cancelledDialogShowsNothing()
{
    Fixture f;
    // The cancellation is tried along three paths: reported directly, thrown inside trapped, and
    // given to BuildReport, which answers with an empty text.
    Module3::ReportError(f.sv.reporter, u"F1_CoDiHozon"_s, QString(), platform::RuntimeError(32755));
    const bool ran = Module3::trapped(f.sv.reporter, u"F1_Hozon4"_s, QString(),
                                      [] { throw platform::RuntimeError(platform::err::DialogCancelled); });
    // Nothing is shown, but the result is still false, so a caller can tell that the body did not
    // finish.
    QVERIFY(!ran);
    QVERIFY(f.reports.isEmpty());
    QCOMPARE(BuildReport(u"F1_CoDiHozon"_s, QString(), 32755, QString(), 0, ProgramInfo()).text, QString());
}

void TestErrorReport::trappedReportsTheFailure_data()
{
    QTest::addColumn<int>("kind"); // 0 nothing fails, 1 run-time error 53, 2 another exception
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("mode");
    QTest::newRow("a body that runs through reports nothing") << 0 << 0 << 0;
    QTest::newRow("a run-time error with its number") << 1 << 53 << 2;
    // An exception that is no RuntimeError has no number of its own and is reported as 51.
    QTest::newRow("any other exception is unexpected") << 2 << 51 << 3;
}

void TestErrorReport::trappedReportsTheFailure()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(int, mode);
    Fixture f;
    // Longer than the limit for error 5. The length must not matter for other numbers, so 51 stays
    // in mode 3.
    f.sv.reporter.listLines = [] { return 40000; };
    QString detail = u"before"_s;
    // Becomes 1 when the body starts and 2 when it gets to its end, which shows that a throw
    // really cut it short.
    int reached = 0;
    const bool ran = Module3::trapped(f.sv.reporter, u"F1_HF1Yomi"_s, detail, [&] {
        reached = 1;
        detail = u"/data/a.txt"_s;
        if (kind == 1)
            throw platform::RuntimeError(53);
        if (kind == 2)
            throw std::out_of_range("index 7");
        reached = 2;
    });
    QCOMPARE(ran, kind == 0);
    QCOMPARE(reached, kind == 0 ? 2 : 1);
    if (kind == 0) {
        QVERIFY(f.reports.isEmpty());
        // Without a failure there is no report to read below.
        return;
    }
    QCOMPARE(f.reports.size(), 1);
    const Module3::Report &r = f.reports[0];
    QCOMPARE(r.tag, u"F1_HF1Yomi"_s);
    QCOMPARE(r.detail, u"/data/a.txt"_s); // the detail as it stood at the failure
    QCOMPARE(r.number, number);
    QCOMPARE(r.mode, mode);
    // The value stands on the line with index 5 in both kinds of report.
    QVERIFY(linesOf(r.text)[5].endsWith(u"/data/a.txt"_s));
    // For a standard exception the text of what() becomes the description.
    if (kind == 2)
        QCOMPARE(r.description, u"index 7"_s);
}

void TestErrorReport::osVersionNamesTheSystem()
{
    const QString os = Module3::OsVersionText();
    QVERIFY(os.contains(QSysInfo::kernelVersion()));
    // On Windows the text has a fixed beginning. Elsewhere it must be longer than the kernel
    // version it contains, so something besides the number is named.
    if (QSysInfo::kernelType() == u"winnt"_s)
        QVERIFY(os.startsWith(u"NT4.0 2000 XP "_s));
    else
        QVERIFY(os.size() > QSysInfo::kernelVersion().size());
}

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
