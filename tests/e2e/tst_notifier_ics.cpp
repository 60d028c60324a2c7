// The notifier's calendar (--ics) read back by an independent reader and
// checked day by day against what --print lists for that day; its UIDs kept
// across exports; its command line.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A run's result; code stays -1 when the program does not finish in time or crashes, which matches
// none of the exit codes the tests expect (0, 1 and 2).
struct Run {
    int code = -1;
    QByteArray out, err;
};

// The events of a calendar file as the independent reader sees them: day,
// categories, summary, UID, reminder days, description.
struct Event {
    // The order matters: readBack() fills these by position from the reader's six tab-separated
    // columns.
    QString day, categories, summary, uid, reminder, description;
};

} // namespace

// The tests export a calendar with notifier(), then read it with readBack(), so the notifier's
// output is judged by a parser that shares none of its code. They share only the temporary folder,
// where the exports have different file names, so no test depends on another having run.
class TestNotifierIcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void examplesOverFourHundredDaysMatchPrint();
    void exportsKeepTheirUids();
    void withoutHolidays();
    void commandLine_data();
    void commandLine();
    void unwritableFileWritesNothing();

private:
    Run notifier(const QStringList &args) const;
    QList<Event> readBack(const QString &path) const;
    QTemporaryDir home;
};

void TestNotifierIcs::initTestCase()
{
    QVERIFY(home.isValid());
}

Run TestNotifierIcs::notifier(const QStringList &args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings are looked up below the temporary folder, so those of whoever runs the tests cannot
    // change the output.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOTIFIER_EXE), args);
    // Also false when the program cannot be started; the default Run then carries code -1.
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QList<Event> TestNotifierIcs::readBack(const QString &path) const
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_ICS), path});
    // A failed read gives an empty list, just as a calendar without events does, so callers must
    // check for emptiness before looping over the result.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    QList<Event> events;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        // Empty columns are kept by split(), so a holiday's line, with no reminder, still has six
        // fields.
        const QStringList f = QString::fromUtf8(line).split(u'\t');
        if (f.size() == 6)
            events.append({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return events;
}

// Every day from 2026-12-16 over 400 days: the calendar's events of that day
// are exactly the lines --print lists as due on that day (those before the
// first gap, which have no days-to-go column), blanks folded. The span
// holds 29 February 2028, holidays moved off Sundays, memorial years and
// events moved off rest days.
void TestNotifierIcs::examplesOverFourHundredDaysMatchPrint()
{
    const QString ics = home.filePath(QStringLiteral("examples.ics"));
    const Run r = notifier({"--ics", ics, "--dir", EXAMPLES_DIR, "--date", "2026-12-16", "--days", "400"});
    QCOMPARE(r.code, 0);
    const QList<Event> events = readBack(ics);
    QVERIFY(!events.isEmpty());
    // A multi-hash, because several events can fall on one day; equal summaries are kept too, so a
    // doubled event shows up as a difference.
    QMultiHash<QString, QString> byDay;
    QSet<QString> categories;
    for (const Event &e : events) {
        byDay.insert(e.day, e.summary);
        categories.insert(e.categories);
        QVERIFY2(e.uid.endsWith(QStringLiteral("@yomikane")), qPrintable(e.uid));
        // A record's event says its file and reminds it; a holiday neither.
        QCOMPARE(e.description.endsWith(QStringLiteral(".txt")), e.categories != QStringLiteral("祝日"));
        QCOMPARE(e.reminder.isEmpty(), e.categories == QStringLiteral("祝日"));
    }
    // The examples must yield all five kinds, or the comparison below could pass without having
    // covered one of them.
    for (const char *c : {"誕生日", "結婚記念日", "命日", "予定", "祝日"})
        QVERIFY2(categories.contains(QString::fromUtf8(c)), c);

    // Matches a line that opens with a number of days, such as "  3日"; such a line is still to
    // come and not due on the day printed.
    static const QRegularExpression daysColumn(QStringLiteral("^\\s*\\d+日"));
    const QDate first(2026, 12, 16);
    for (int i = 0; i < 400; ++i) {
        const QString day = first.addDays(i).toString(Qt::ISODate);
        const Run p = notifier({"--print", "--dir", EXAMPLES_DIR, "--date", day});
        QCOMPARE(p.code, 0);
        QStringList listed = QString::fromUtf8(p.out).split(u'\n');
        QStringList due;
        // Starts at 1 to pass over the first line of the output, and ends at the first empty line
        // or, without one, at the end of the list.
        for (qsizetype n = 1; n < listed.size() && !listed[n].isEmpty(); ++n)
            if (!daysColumn.match(listed[n]).hasMatch())
                due.append(listed[n].simplified());
        QStringList inCalendar = byDay.values(day);
        // Both sides are sorted because the hash gives its values in no useful order; the order of
        // events within a day is therefore not checked.
        due.sort();
        inCalendar.sort();
        QVERIFY2(due == inCalendar, qPrintable(day + QStringLiteral(": ") + due.join(u'|')
                                               + QStringLiteral(" / ") + inCalendar.join(u'|')));
    }
}

void TestNotifierIcs::exportsKeepTheirUids()
{
    const QString a = home.filePath(QStringLiteral("a.ics")), b = home.filePath(QStringLiteral("b.ics"));
    QCOMPARE(notifier({"--ics", a, "--dir", EXAMPLES_DIR, "--date", "2027-01-01", "--days", "60"}).code, 0);
    // A day later and again: every day both cover keeps its events' UIDs.
    QCOMPARE(notifier({"--ics", b, "--dir", EXAMPLES_DIR, "--date", "2027-01-02", "--days", "60"}).code, 0);
    // With 60 days each, the first export covers 2027-01-01 to 2027-03-01 and the second
    // 2027-01-02 to 2027-03-02. Leaving out the first day of one and the last of the other leaves
    // the same 59 days in both. The day is part of the key, so a UID that moved to another day
    // counts as a change.
    QSet<QString> first, second;
    for (const Event &e : readBack(a))
        if (e.day != QStringLiteral("2027-01-01"))
            first.insert(e.uid + e.day);
    for (const Event &e : readBack(b))
        if (e.day != QStringLiteral("2027-03-02"))
            second.insert(e.uid + e.day);
    // Two failed reads would give two equal, empty sets.
    QVERIFY(!first.isEmpty());
    QCOMPARE(first, second);
}

void TestNotifierIcs::withoutHolidays()
{
    const QString ics = home.filePath(QStringLiteral("no-holidays.ics"));
    // The 31 days hold New Year's Day, a holiday, so the loop below would meet one if the option
    // had no effect.
    QCOMPARE(notifier({"--ics", ics, "--dir", EXAMPLES_DIR, "--date", "2027-01-01", "--days", "31", "--no-holidays"})
                 .code,
             0);
    const QList<Event> events = readBack(ics);
    QVERIFY(!events.isEmpty());
    for (const Event &e : events)
        QVERIFY2(e.categories != QStringLiteral("祝日"), qPrintable(e.summary));
}

void TestNotifierIcs::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    // 0 and 3661 lie just outside the accepted range of 1 to 3660, one at either end.
    QTest::newRow("--days 0") << QStringList{"--ics", "x.ics", "--days", "0"} << "1 から 3660";
    QTest::newRow("--days past ten years") << QStringList{"--ics", "x.ics", "--days", "3661"} << "1 から 3660";
    QTest::newRow("--days not a number") << QStringList{"--ics", "x.ics", "--days", "abc"} << "1 から 3660";
    QTest::newRow("--days without --ics") << QStringList{"--print", "--days", "3"} << "--ics と一緒";
    QTest::newRow("--no-holidays without --ics") << QStringList{"--no-holidays"} << "--ics と一緒";
    QTest::newRow("--ics with --print") << QStringList{"--ics", "x.ics", "--print"} << "一緒に使えません";
    QTest::newRow("--ics without a file") << QStringList{"--ics"} << "ファイルがありません";
}

// A wrong command line ends with code 2 and puts both the reason and the usage on standard error.
// The file name x.ics is relative, so it is looked for in the working directory, which the
// notifier inherits from the test.
void TestNotifierIcs::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Run r = notifier(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
    QVERIFY(r.err.contains("usage:"));
    QVERIFY(!QFile::exists(QStringLiteral("x.ics")));
}

void TestNotifierIcs::unwritableFileWritesNothing()
{
    // The parent folder does not exist, so the file cannot be created; the command line itself is
    // right, hence code 1 and not 2.
    const QString ics = home.filePath(QStringLiteral("no-such-folder/x.ics"));
    const Run r = notifier({"--ics", ics, "--dir", EXAMPLES_DIR, "--days", "10"});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("x.ics"));
    QVERIFY(!QFile::exists(ics));
}

QTEST_GUILESS_MAIN(TestNotifierIcs)
#include "tst_notifier_ics.moc"
