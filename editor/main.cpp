#include "CommandLine.h"
#include "DataFile.h"
#include "Desktop.h"
#include "FileCommands.h"
#include "FileName.h"
#include "Fonts.h"
#include "Form1.h"
#include "Form5.h"
#include "Launcher.h"
#include "ListLine.h"
#include "Module2.h"
#include "QtDialogs.h"
#include "RecordStore.h"
#include "SessionEnd.h"

#include <QApplication>
#include <QSessionManager>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

const char *const kUsage =
    "usage: 「ルカモ」「ヨミカネ」用入力 [FILE[,NAME]] | --list FILE | --convert IN OUT | --help | --version\n";

const char *const kHelp =
    "「ルカモ」「ヨミカネ」用入力: 「ヨミカネ」のデータファイルを作り、直します。\n"
    "\n"
    "  (引数なし)         入力画面を開きます。\n"
    "  FILE[,NAME]        FILE を開き、NAME の行を選びます (「ヨミカネ」が渡す形)。\n"
    "  --list FILE        ウィンドウを開かず、FILE (データファイルまたは古い年齢計算用\n"
    "                     リスト) の一覧を端末に書き出します (UTF-8)。\n"
    "  --convert IN OUT   IN を開き、データファイル OUT として保存します。\n"
    "  --help, -h         この説明を表示します。\n"
    "  --version, -V      バージョンを表示します。\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

void err(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// Failures are told in one line on standard error instead of the dialog.
void sayFailures(Module2::Services &sv)
{
    sv.reporter.show = [](const Module3::Report &r) {
        if (r.mode != 0)
            err(QStringLiteral("%1: %2 (%3 %4)").arg(r.tag, r.description).arg(r.number).arg(r.detail));
    };
}

// The window's messages told on standard error, naming the file they are
// about; there is nobody to answer a question or to choose a file.
struct TerminalDialogs : editor::Dialogs {
    QString file;
    explicit TerminalDialogs(const QString &file) : file(file) {}
    int Ask(const QString &, const QString &text, editor::AskButtons, editor::AskIcon) override
    {
        err(file + QStringLiteral(": ") + QString(text).remove(QStringLiteral("\r\n")));
        return editor::AnswerCancel;
    }
    QString OpenFileName(const QString &, const QString &) override
    {
        err(QStringLiteral("開くファイルの名前がありません。"));
        return QString();
    }
    QString SaveFileName(const QString &, const QString &) override { return QString(); }
    QString FolderName(const QString &) override { return QString(); }
};

// Opens a file the way 開く (新規) does; false (with the reason on standard
// error) when it is rejected or cannot be read.
bool open(Module2::Services &sv, editor::RecordStore &store, const QString &path)
{
    TerminalDialogs dialogs(path);
    return editor::hiraku21(sv, store, dialogs, 0, path);
}

int listFile(const QString &path)
{
    Module2::Services sv;
    sayFailures(sv);
    editor::RecordStore store;
    if (!open(sv, store, path))
        return 1;
    QByteArray out;
    for (int32_t p = 0; p < store.ListCount; ++p)
        out += editor::ListLine(store, p).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}

int convertFile(const QString &in, const QString &out)
{
    Module2::Services sv;
    sayFailures(sv);
    editor::RecordStore store;
    if (!open(sv, store, in))
        return 1;
    if (!editor::SaveFile(sv, store, 1, out)) {
        err(out + QStringLiteral(": 保存できませんでした。"));
        return 1;
    }
    return 0;
}

// The main window, started with the command line the notifier builds (a
// data file, a comma and a name) or none; the program ends with the window.
int window(int argc, char **argv, const QString &commandLine)
{
    // The fonts' configuration is read while the toolkit starts.
    std::jthread fonts = platform::ReadFontConfiguration();
    QApplication app(argc, argv);
    platform::ShowAsDesktopProgram(QStringLiteral("yomikane-nyuryoku"));
    platform::DesktopLauncher launcher;
    editor::QtDialogs dialogs(nullptr);
    Module2::Services services;
    fonts.join();
    // Unsaved records go here at a session end when the settings folder
    // cannot take them: the user's data folder, then the runtime folder.
    services.spareFolders = {
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rukamo-yomikane"),
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)};
    editor::Form1 w(std::move(services), dialogs, launcher);
    // The window's questions come up in front of it.
    dialogs = editor::QtDialogs(&w);
    editor::ShowReports(w.sv, w.store, &w);
    // A log-out that allows questions asks the save question as a close
    // does, and キャンセル cancels the log-out; a signal, or a log-out that
    // allows none, keeps the unsaved records for the next start. It is
    // honoured at any moment: a message open (at the start too) closes, as
    // every event loop is left, and the start goes no further.
    const auto endSession = [&w] {
        w.EndSession();
        // exit, not quit: quit does nothing before the main loop runs.
        QCoreApplication::exit(0);
    };
    platform::OnEndRequest(&app, endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &w, [&w, endSession](QSessionManager &manager) {
        if (!manager.allowsInteraction())
            endSession();
        else if (!w.close())
            manager.cancel();
    });
    w.Form_Load(QCoreApplication::applicationDirPath(), commandLine);
    // Ended while the start showed a message: the quit that closed it is not
    // waited for again.
    if (w.Ended())
        return 0;
    w.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // A file-size limit fails the save (error 61) instead of ending the editor.
    std::signal(SIGXFSZ, SIG_IGN);
    // Paths as the disk holds them, which need not be UTF-8.
    const QStringList args = platform::FileName::Arguments(argc, argv);
    // Qt's parser, which keeps the editor's own usage (platform::CommandLine).
    // --list and --convert are switches whose files are the plain
    // arguments, so that "--list --help" still asks for help and the
    // options may come in any order.
    platform::CommandLine line;
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption list(QStringLiteral("list")), convert(QStringLiteral("convert"));
    parser.addOptions({list, convert});
    if (!parser.parse(args))
        return usage();
    const Module3::ProgramInfo program;
    if (line.Answered(kUsage, kHelp,
                      QStringLiteral("%1 %2.%3.%4").arg(program.caption).arg(program.Major).arg(program.Minor)
                          .arg(program.Revision)))
        return 0;
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(list) && !parser.isSet(convert)) {
        if (files.size() > 1)
            return usage();
        return window(argc, argv, files.value(0));
    }
    // The terminal modes need no window system.
    QCoreApplication app(argc, argv);
    if (parser.isSet(list) && !parser.isSet(convert) && files.size() == 1)
        return listFile(files[0]);
    if (parser.isSet(convert) && !parser.isSet(list) && files.size() == 2)
        return convertFile(files[0], files[1]);
    return usage();
}
