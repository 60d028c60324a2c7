#include "AtomicFile.h"
#include "CommandLine.h"
#include "FileName.h"
#include "IcsExport.h"
#include "M2Koyomi.h"
#include "M3Hyouji.h"
#include "ProgramFiles.h"
#include "RunCycle.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

#include <cstdio>
#include <optional>

namespace {

const char *const kUsage =
    "usage: ヨミカネ [--dir FOLDER]\n"
    "       ヨミカネ --print [--date YYYY-MM-DD] [--dir FOLDER] [--past-week] [--raw]\n"
    "       ヨミカネ --notify [--date YYYY-MM-DD] [--dir FOLDER]\n"
    "       ヨミカネ --ics FILE [--date YYYY-MM-DD] [--days N] [--dir FOLDER] [--no-holidays]\n"
    "       ヨミカネ --help | --version\n";

const char *const kHelp =
    "ヨミカネ: データファイルの誕生日・記念日・命日・予定と今日の祝日を知らせます。\n"
    "\n"
    "  (オプションなし)   データフォルダのデータファイル (*.txt) を読み、今日の一覧を\n"
    "                     ウィンドウに表示します。データフォルダは「ルカモ」「ヨミカネ」\n"
    "                     用入力の設定画面で決めます。決めていなければ、このプログラムの\n"
    "                     フォルダにデータファイルがあればそこ、無ければ ~/ヨミカネ です。\n"
    "  --dir FOLDER       FOLDER のデータファイルを読みます。\n"
    "  --print            ウィンドウを開かず、一覧を端末に書き出します (UTF-8)。\n"
    "                     設定は読むだけで、書き込みません。\n"
    "  --notify           ウィンドウを開かず、一覧をデスクトップの通知で知らせます。\n"
    "                     通知の操作でウィンドウを開きます。通知のサービスが\n"
    "                     無いときは、一覧を端末に書き出します。\n"
    "  --ics FILE         ウィンドウを開かず、その日から --days 日の間に知らせる\n"
    "                     誕生日・記念日・命日・予定・祝日を、カレンダーのファイル\n"
    "                     (iCalendar) FILE に書き出します。\n"
    "  --days N           (--ics と) 書き出す日数 (1 から 3660、既定 400)。\n"
    "  --no-holidays      (--ics と) 祝日を書き出しません。\n"
    "  --date YYYY-MM-DD  (--print, --notify, --ics と) その日の一覧にします。\n"
    "  --past-week        (--print と) 過去の一週間の一覧を続けます。\n"
    "  --raw              (--print と) 各行の末尾のファイル名と名前も書き出します。\n"
    "  --help, -h         この説明を表示します。\n"
    "  --version, -V      バージョンを表示します。\n"
    "\n"
    "オプションの順序は自由です。\n";

// What the command line asks for.
struct Options {
    bool print = false, notify = false, pastWeek = false, raw = false, noHolidays = false;
    QDate date;
    std::optional<QString> dir; // the data folder given
    std::optional<QString> ics; // the calendar file to write
    int days = 0;               // --days, 0 when not given
};

// A command line that cannot be run: the reason, then the usage.
int refuse(const QString &reason)
{
    std::fputs(("ヨミカネ: " + reason + '\n').toUtf8().constData(), stderr);
    std::fputs(kUsage, stderr);
    return 2;
}

// The reason a --date value is no date; empty for a date.
QString dateFault(const QString &text, QDate &date)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return QStringLiteral("--date %1: 日付は YYYY-MM-DD の形で書いてください。").arg(text);
    date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || date.year() < 1)
        return QStringLiteral("--date %1: その日はありません。").arg(text);
    // A later date would only end the run with an overflow.
    if (date.year() > M2Koyomi::kLastYear)
        return QStringLiteral("--date %1: 日付は 0001-01-01 から %2-12-31 までです。").arg(text).arg(M2Koyomi::kLastYear);
    return QString();
}

// The entry of a module of the program (beside it, or where a package
// installs it); null, with the reason on standard error, when the module
// cannot be loaded.
QFunctionPointer moduleEntry(QLibrary &module, const char *name, const char *entry)
{
    const QString folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    module.setFileName(platform::ProgramFile(folder, QLatin1String(name), platform::FileKind::Module));
    const QFunctionPointer f = module.resolve(entry);
    if (!f)
        std::fprintf(stderr, "ヨミカネ: %s cannot be loaded: %s\n", name, qPrintable(module.errorString()));
    return f;
}

// One start-up run for a date over a folder, printed instead of shown; with
// --notify, sent as one desktop notification (printed when no notification
// service answers or the notice's module cannot be loaded).
int printList(const Options &o, const QString &folder)
{
    notifier::RunState st;
    st.ReadOnly = true;
    st.Clock.fixed = o.date;
    RunCycle::RunResult r;
    try {
        RunCycle::LoadStartupSettings(st, QCoreApplication::applicationDirPath(), folder);
        r = RunCycle::Mein1(st, notifier::RunMode::Startup);
        if (r.outcome == RunCycle::Outcome::Show && o.pastWeek)
            r = RunCycle::ShowPastWeek(st);
    } catch (const platform::RuntimeError &e) {
        r = RunCycle::Failed(e);
    }
    if (r.outcome == RunCycle::Outcome::ScanFailed) {
        std::fputs(r.ErrorText.toUtf8().constData(), stderr);
        return 1;
    }
    // Printed, the list would pass for that of a folder without data files;
    // a notification shows the list, which says why.
    if (st.DataFolderError != 0 && !o.notify) {
        std::fputs(("ヨミカネ: " + M3Hyouji::DataFolderFault(st) + '\n').toUtf8().constData(), stderr);
        return 1;
    }
    if (r.outcome == RunCycle::Outcome::Close)
        return 0;
    if (o.notify) {
        QStringList shown;
        for (const QString &line : std::as_const(st.List))
            shown.append(M3Hyouji::VisiblePart(line));
        // Its action opens the window over the same folder.
        QStringList windowArguments;
        if (o.dir)
            windowArguments << QStringLiteral("--dir") << QFileInfo(folder).absoluteFilePath();
        // The notice is sent by a module of the program, loaded only here.
        QLibrary module;
        using SendNotice = bool (*)(const QStringList &, int, const QStringList &);
        const auto send = reinterpret_cast<SendNotice>(moduleEntry(module, "yomikane-notice.so", "yomikaneSendNotice"));
        if (send && send(shown, st.ResultCount, windowArguments))
            return 0;
    }
    QByteArray out;
    for (const QString &line : std::as_const(st.List))
        out += (o.raw ? line : M3Hyouji::VisiblePart(line)).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}

// The calendar of the days from the date on, written whole or not at all.
int writeCalendar(const Options &o, const QString &folder, const QString &path)
{
    notifier::RunState st;
    st.ReadOnly = true;
    QString error;
    std::vector<IcsExport::Occurrence> found;
    try {
        RunCycle::LoadStartupSettings(st, QCoreApplication::applicationDirPath(), folder);
        found = IcsExport::Collect(st, o.date.isValid() ? o.date : st.Clock.today(), o.days == 0 ? 400 : o.days,
                                   !o.noHolidays, error);
    } catch (const platform::RuntimeError &e) {
        error = RunCycle::Failed(e).ErrorText;
    }
    if (!error.isEmpty()) {
        std::fputs(error.toUtf8().constData(), stderr);
        return 1;
    }
    try {
        platform::ReplaceFile(path, IcsExport::Calendar(found, QDateTime::currentDateTimeUtc()));
    } catch (const platform::RuntimeError &e) {
        std::fputs(QStringLiteral("ヨミカネ: %1: %2: %3\n").arg(path).arg(e.number()).arg(e.description()).toUtf8().constData(),
                   stderr);
        return 1;
    }
    return 0;
}

// The window over the data folder, or over the folder given.
// The window lives in a module of the program, loaded only here.
int showWindow(int argc, char **argv, const char *dataFolder)
{
    QLibrary module;
    using WindowMain = int (*)(int, char **, const char *);
    const auto windowMain = reinterpret_cast<WindowMain>(moduleEntry(module, "yomikane-window.so", "yomikaneWindowMain"));
    if (!windowMain)
        return 1;
    return windowMain(argc, argv, dataFolder);
}

// The command line read with Qt's parser (platform::CommandLine), which
// keeps the notifier's own words; a refusal names the option as it was
// written, in place of the parser's English sentence. Returns kGoOn when
// the options are in o, else the exit code: 2 after a refusal, 0 after
// --help or --version.
constexpr int kGoOn = -1;
int readCommandLine(const QStringList &args, Options &o)
{
    platform::CommandLine line;
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption print(QStringLiteral("print")), notify(QStringLiteral("notify")),
        pastWeek(QStringLiteral("past-week")), raw(QStringLiteral("raw")), noHolidays(QStringLiteral("no-holidays"));
    // Each with the reason told when its value is missing.
    struct Valued {
        QCommandLineOption option;
        QString missing;
    };
    const Valued date{QCommandLineOption(QStringLiteral("date"), QString(), QStringLiteral("YYYY-MM-DD")),
                      QStringLiteral("--date の後に日付がありません。")};
    const Valued dir{QCommandLineOption(QStringLiteral("dir"), QString(), QStringLiteral("FOLDER")),
                     QStringLiteral("--dir の後にフォルダがありません。")};
    const Valued ics{QCommandLineOption(QStringLiteral("ics"), QString(), QStringLiteral("FILE")),
                     QStringLiteral("--ics の後にファイルがありません。")};
    const Valued days{QCommandLineOption(QStringLiteral("days"), QString(), QStringLiteral("N")),
                      QStringLiteral("--days の後に日数がありません。")};
    parser.addOptions({print, notify, pastWeek, raw, noHolidays, date.option, dir.option, ics.option,
                       days.option});
    if (!parser.parse(args)) {
        // The first option the parser did not know, as written.
        const QStringList unknown = parser.unknownOptionNames();
        for (const QString &a : args.mid(1)) {
            const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
            if (a.startsWith(QLatin1Char('-')) && unknown.contains(name))
                return refuse(a.section(QLatin1Char('='), 0, 0) + QStringLiteral(": このオプションはありません。"));
        }
        // Else a value is missing: only the last argument can lack one.
        for (const Valued *v : {&date, &dir, &ics, &days})
            for (const QString &name : v->option.names())
                if (args.last() == QLatin1String("--") + name || args.last() == QLatin1Char('-') + name)
                    return refuse(v->missing);
        return refuse(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(parser.positionalArguments().first() + QStringLiteral(": このオプションはありません。"));
    if (line.Answered(kUsage, kHelp,
                      QStringLiteral("ヨミカネ %1.%2.%3")
                          .arg(NOTIFIER_VERSION_MAJOR).arg(NOTIFIER_VERSION_MINOR).arg(NOTIFIER_VERSION_PATCH)))
        return 0;
    o.print = parser.isSet(print);
    o.notify = parser.isSet(notify);
    o.pastWeek = parser.isSet(pastWeek);
    o.raw = parser.isSet(raw);
    o.noHolidays = parser.isSet(noHolidays);
    // Given twice, the last one counts.
    if (parser.isSet(date.option)) {
        const QString fault = dateFault(parser.values(date.option).constLast(), o.date);
        if (!fault.isEmpty())
            return refuse(fault);
    }
    if (parser.isSet(dir.option))
        o.dir = parser.values(dir.option).constLast();
    if (parser.isSet(ics.option))
        o.ics = parser.values(ics.option).constLast();
    if (parser.isSet(days.option)) {
        const QString text = parser.values(days.option).constLast();
        bool number = false;
        o.days = text.toInt(&number);
        if (!number || o.days < 1 || o.days > IcsExport::kMostDays)
            return refuse(QStringLiteral("--days %1: 日数は 1 から %2 までです。").arg(text).arg(IcsExport::kMostDays));
    }
    return kGoOn;
}

} // namespace

int main(int argc, char **argv)
{
    // Paths as the disk holds them, which need not be UTF-8. The command
    // line is checked before the window system is asked for.
    const QStringList args = platform::FileName::Arguments(argc, argv);
    Options o;
    if (const int code = readCommandLine(args, o); code != kGoOn)
        return code;
    const bool ics = o.ics.has_value();
    if ((o.days != 0 || o.noHolidays) && !ics)
        return refuse(QStringLiteral("--days, --no-holidays は --ics と一緒に使います。"));
    if (ics && (o.print || o.notify || o.pastWeek || o.raw))
        return refuse(QStringLiteral("--ics は --print, --notify, --past-week, --raw と一緒に使えません。"));
    if (!o.print && !o.notify && !ics && (o.date.isValid() || o.pastWeek || o.raw))
        return refuse(QStringLiteral("--date, --past-week, --raw は --print と一緒に使います。"));
    if (o.notify && (o.pastWeek || o.raw))
        return refuse(QStringLiteral("--past-week, --raw は --print と一緒に使います。"));
    if (o.print && o.notify)
        return refuse(QStringLiteral("--print と --notify は一緒に使えません。"));
    if (o.dir && !platform::FileName::IsFolder(*o.dir)) {
        const QString &dir = *o.dir;
        return refuse(QStringLiteral("--dir ") + dir
                      + (platform::FileName::IsFile(dir) ? QStringLiteral(": フォルダではありません。")
                                                          : QStringLiteral(": そのフォルダはありません。")));
    }
    if (o.print || o.notify || ics) {
        QCoreApplication app(argc, argv);
        // No --dir: the data folder the settings choose.
        const QString folder = o.dir ? *o.dir : QString();
        return ics ? writeCalendar(o, folder, *o.ics) : printList(o, folder);
    }
    // The folder as the disk names it, for the window module to read back.
    const QByteArray dirBytes = o.dir ? platform::FileName::Encode(*o.dir) : QByteArray();
    return showWindow(argc, argv, o.dir ? dirBytes.constData() : nullptr);
}
