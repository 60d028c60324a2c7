#include "DesktopNotice.h"
#include "M3Hyouji.h"
#include "RunCycle.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>
#include <cstring>

namespace {

const char *const kUsage =
    "usage: ヨミカネ --print [--date YYYY-MM-DD] [--dir FOLDER] [--past-week] [--raw]"
    " | --notify [--date YYYY-MM-DD] [--dir FOLDER]\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// One start-up run for a date over a folder, printed instead of shown; with
// --notify, sent as one desktop notification (printed when no notification
// service answers).
int printList(const QStringList &args, bool notify)
{
    notifier::RunState st;
    st.ReadOnly = true;
    QString folder = QCoreApplication::applicationDirPath();
    bool pastWeek = false, raw = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--date") && i + 1 < args.size()) {
            st.Clock.fixed = QDate::fromString(args[++i], Qt::ISODate);
            if (!st.Clock.fixed.isValid() || st.Clock.fixed.year() < 1)
                return usage();
        } else if (a == QLatin1String("--dir") && i + 1 < args.size()) {
            folder = args[++i];
        } else if (a == QLatin1String("--past-week") && !notify) {
            pastWeek = true;
        } else if (a == QLatin1String("--raw") && !notify) {
            raw = true;
        } else {
            return usage();
        }
    }

    RunCycle::RunResult r;
    try {
        RunCycle::LoadStartupSettings(st, QCoreApplication::applicationDirPath(), folder);
        r = RunCycle::Mein1(st, notifier::RunMode::Startup);
        if (r.outcome == RunCycle::Outcome::Show && pastWeek)
            r = RunCycle::ShowPastWeek(st);
    } catch (const platform::RuntimeError &e) {
        r = {RunCycle::Outcome::ScanFailed, QStringLiteral("%1: %2").arg(e.number()).arg(e.description())};
    }
    if (r.outcome == RunCycle::Outcome::ScanFailed) {
        std::fputs(r.ErrorText.toUtf8().constData(), stderr);
        return 1;
    }
    if (r.outcome == RunCycle::Outcome::Close)
        return 0;
    if (notify) {
        QStringList shown;
        for (const QString &line : std::as_const(st.List))
            shown.append(M3Hyouji::VisiblePart(line));
        // Its action opens the window over the same folder.
        QStringList windowArguments;
        if (folder != QCoreApplication::applicationDirPath())
            windowArguments << QStringLiteral("--dir") << QFileInfo(folder).absoluteFilePath();
        if (DesktopNotice::Send(DesktopNotice::NoticeFor(shown), windowArguments))
            return 0;
    }
    QByteArray out;
    for (const QString &line : std::as_const(st.List))
        out += (raw ? line : M3Hyouji::VisiblePart(line)).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}

// The window over the program's own folder, or over FOLDER with --dir. The
// window lives in a module beside the program, loaded only here.
int showWindow(int argc, char **argv)
{
    // The command line is checked before the window system is asked for.
    const bool withDir = argc == 3 && std::strcmp(argv[1], "--dir") == 0;
    if (argc != 1 && !withDir) {
        std::fputs("usage: ヨミカネ [--dir FOLDER], or ヨミカネ --print ... (see ヨミカネ --print --usage)\n", stderr);
        return 2;
    }
    const QString folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    QLibrary module(folder + QStringLiteral("/yomikane-window"));
    using WindowMain = int (*)(int, char **, const char *);
    const auto windowMain = reinterpret_cast<WindowMain>(module.resolve("yomikaneWindowMain"));
    if (!windowMain) {
        std::fprintf(stderr, "ヨミカネ: the window cannot be opened: %s\n", qPrintable(module.errorString()));
        return 1;
    }
    return windowMain(argc, argv, withDir ? argv[2] : nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    const bool notify = argc >= 2 && std::strcmp(argv[1], "--notify") == 0;
    if (notify || (argc >= 2 && std::strcmp(argv[1], "--print") == 0)) {
        QCoreApplication app(argc, argv);
        return printList(QCoreApplication::arguments().mid(1), notify);
    }
    return showWindow(argc, argv);
}
