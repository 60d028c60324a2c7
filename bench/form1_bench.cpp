// Times the editor's main window on a full list: a data file opened through
// 開く (新規) into the window's list, then one line clicked, deleted, a record
// added above a selected line, that line rewritten, the list saved under a
// new name, the rewrite undone and redone. Each step is timed from the
// command to the window having laid out and painted its list again
// (offscreen). Also gives the process's memory before the open (the toolkit
// and the empty window) and at its peak, and the file's decoded size.
//
// usage: bench_form1 FILE SAVE_AS   (run with QT_QPA_PLATFORM=offscreen)
// prints one "name value" line per figure: milliseconds, or KB.

#include "AnsiText.h"
#include "Dialogs.h"
#include "Form1.h"
#include "Launcher.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The open dialog chooses the file, the save dialog the other name; every
// question is answered Yes (write over an earlier run's file).
struct BenchDialogs : editor::Dialogs {
    QString open, saveAs;
    int Ask(const QString &, const QString &, editor::AskButtons, editor::AskIcon) override { return editor::AnswerYes; }
    QString OpenFileName(const QString &, const QString &) override { return open; }
    QString SaveFileName(const QString &, const QString &) override { return saveAs; }
    QString FolderName(const QString &) override { return QString(); }
};

struct NoLauncher : platform::Launcher {
    bool StartProgram(const QString &, const QStringList &, const QString &) override { return false; }
    bool OpenDocument(const QString &) override { return false; }
    bool CanOpen(const QString &) override { return false; }
};

// A line of /proc/self/status in KB ("VmRSS", "VmHWM", "RssAnon", "RssFile").
long statusKB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

void report(const char *name, double value)
{
    std::printf("%s %.3f\n", name, value);
}

// Lets the window lay out and paint what the command changed.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The processor time this thread has had, in milliseconds: on a shared
// machine it varies less than the time on the clock.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The most the process's own memory (anonymous) and the pages it maps from
// files (libraries, fonts) have held after any step, in KB.
long anonHigh = 0;
long fileHigh = 0;

void sampleMemory()
{
    anonHigh = std::max(anonHigh, statusKB("RssAnon"));
    fileHigh = std::max(fileHigh, statusKB("RssFile"));
}

// Reports NAME_ms (on the clock) and NAME_cpu_ms.
template <typename Command>
void timed(const char *name, Command &&command)
{
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    command();
    settle();
    const double wall = static_cast<double>(t.nsecsElapsed()) / 1e6;
    report((QByteArray(name) + "_ms").constData(), wall);
    report((QByteArray(name) + "_cpu_ms").constData(), cpuMs() - cpu);
    sampleMemory();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: bench_form1 FILE SAVE_AS\n", stderr);
        return 2;
    }
    QTemporaryDir program;
    BenchDialogs dialogs;
    dialogs.open = args[1];
    dialogs.saveAs = args[2];
    NoLauncher launcher;
    Module2::Services services;
    services.ownDataFolder = program.filePath(QStringLiteral("ヨミカネ"));
    editor::Form1 w(std::move(services), dialogs, launcher);
    w.sv.reporter.show = [](const Module3::Report &r) {
        std::fprintf(stderr, "report %s %d\n", qPrintable(r.tag), r.number);
    };
    w.Form_Load(program.path(), QString());
    w.show();
    settle();
    report("baseline_kb", static_cast<double>(statusKB("VmRSS")));
    report("baseline_anon_kb", static_cast<double>(statusKB("RssAnon")));
    report("baseline_file_kb", static_cast<double>(statusKB("RssFile")));

    QListView *list = w.findChild<QListView *>(QStringLiteral("List1_0"));
    const auto lines = [&] { return list->model()->rowCount(); };
    const auto action = [&](const char *name) { return w.findChild<QAction *>(QLatin1String(name)); };
    const auto button = [&](const char *name) { return w.findChild<QPushButton *>(QLatin1String(name)); };
    const auto clickLine = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    };
    timed("open_window", [&] { action("hiraku11_0")->trigger(); });
    if (lines() != w.store.ListCount || w.store.ListCount == 0) {
        std::fputs("the list was not filled\n", stderr);
        return 1;
    }
    report("lines", lines());
    report("open_peak_kb", static_cast<double>(statusKB("VmHWM")));
    const int row = 10; // near the top: every later line moves
    timed("click", [&] { clickLine(row); });
    timed("delete", [&] { action("henyuM_3")->trigger(); });
    clickLine(row);
    timed("add", [&] { button("Command3_1")->click(); });
    timed("rewrite", [&] { button("Command3_2")->click(); });
    timed("save_as", [&] { action("Hozon3_1")->trigger(); });
    timed("undo", [&] { action("modosusumu_0")->trigger(); });
    timed("redo", [&] { action("modosusumu_1")->trigger(); });
    report("lines_after", lines());
    report("peak_kb", static_cast<double>(statusKB("VmHWM")));
    report("anon_high_kb", static_cast<double>(anonHigh));
    report("file_high_kb", static_cast<double>(fileHigh));

    // The file as text in memory, two bytes a character.
    QFile data(args[1]);
    if (!data.open(QIODevice::ReadOnly))
        return 1;
    report("decoded_kb", static_cast<double>(platform::AnsiText::Decode(data.readAll()).size()) * 2 / 1024);
    return 0;
}
