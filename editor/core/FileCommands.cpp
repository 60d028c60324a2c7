#include "FileCommands.h"

#include "DataFile.h"
#include "FileName.h"
#include "RuntimeError.h"
#include "Search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace editor {

int Keikoku01(Module2::Services &sv, const RecordStore &s, Dialogs &dialogs)
{
    int answer = 0;
    const bool asked = Module3::trapped(sv.reporter, QStringLiteral("F1_Keikoku01"), QString(), [&] {
        if (s.Modified == 0)
            return;
        QString text = QStringLiteral("データが変更されています。\r\n\r\n");
        if (!s.CurFileName.isEmpty())
            text += s.Paths[3] + s.CurFileName + QStringLiteral("に上書き");
        text += QStringLiteral("保存しますか?");
        answer = dialogs.Ask(sv.reporter.program.caption, text, AskButtons::YesNoCancel, AskIcon::Warning);
    });
    // A question that could not be asked keeps the data: it counts as キャンセル.
    return asked ? answer : AnswerCancel;
}

bool SaveFirst(Module2::Services &sv, RecordStore &s, Dialogs &dialogs)
{
    const int answer = Keikoku01(sv, s, dialogs);
    if (answer == AnswerCancel)
        return false;
    if (answer == AnswerYes)
        return Hozon4(sv, s, dialogs, 0);
    return true;
}

namespace {

void tell(Module2::Services &sv, Dialogs &dialogs, const QString &text)
{
    dialogs.Ask(sv.reporter.program.caption, text, AskButtons::Ok, AskIcon::Critical);
}

// Shows a file dialog until the user cancels it (the empty text, reported as
// nothing) or chooses a name that `take` accepts; a refused name is where
// the dialog opens again.
template <typename Show, typename Take>
QString fileDialog(Module2::Services &sv, const QString &tag, const QString &start, Show show, Take take)
{
    QString chosen;
    Module3::trapped(sv.reporter, tag, QString(), [&] {
        QString name = start;
        for (;;) {
            name = show(name);
            if (name.isEmpty())
                throw platform::RuntimeError(platform::err::DialogCancelled);
            if (take(name))
                break;
        }
        chosen = name;
    });
    return chosen;
}

} // namespace

bool hiraku21(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, int mode, const QString &path)
{
    bool opened = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_hiraku21"), path, [&] {
        if (!SaveFirst(sv, s, dialogs))
            return;
        QString file = path;
        if (file.isEmpty()) {
            file = CoDiHiraku(sv, dialogs, s.Paths[1] + QLatin1Char('*'));
            if (file.isEmpty())
                return;
        }
        // The lines that stay listed before the file's records.
        const int32_t kept = mode == 0 ? 0 : s.ListCount;
        ForeignFile foreign;
        switch (OpenFile(sv, s, mode, file, &foreign)) {
        case FileCheck::Read:
            opened = true;
            if (foreign.read)
                dialogs.Ask(sv.reporter.program.caption, foreign.message, AskButtons::Ok, AskIcon::Information);
            break;
        case FileCheck::NotOurs: tell(sv, dialogs, NotOurFileMessage); break;
        case FileCheck::TooMany: tell(sv, dialogs, ListFullMessage(kept)); break;
        case FileCheck::Failed: break; // already reported
        }
    });
    return opened;
}

QString CoDiHiraku(Module2::Services &sv, Dialogs &dialogs, const QString &start)
{
    return fileDialog(
        sv, QStringLiteral("F1_CoDiHiraku"), start,
        [&](const QString &name) { return dialogs.OpenFileName(name, OpenFilter); },
        [&](const QString &name) {
            if (platform::FileName::IsFile(name))
                return true;
            tell(sv, dialogs, QStringLiteral("ファイルが見つかりません。"));
            return false;
        });
}

bool sakujoSubete_Click(Module2::Services &sv, RecordStore &s, Dialogs &dialogs)
{
    bool cleared = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_sakujoSubete_Click"), QString(), [&] {
        if (!SaveFirst(sv, s, dialogs))
            return;
        D_BSinki(s);
        cleared = true;
    });
    return cleared;
}

int32_t CMkensaku(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, const QString &name)
{
    F4::SearchState st;
    st.Check1[F4::NameBox] = 1;
    st.Text1 = name;
    return F4::kensak3(sv, s, dialogs, st, false);
}

namespace {

const QString kRecoveryPrefix = QStringLiteral("rkymNyuryoku-recovery");

// The file beside a recovery file that names the file its records came from.
QString sourceNote(const QString &recovery)
{
    return recovery.chopped(4) + QStringLiteral(".file");
}

// A name no recovery file in the folder has yet, from this process's number.
QString freshRecoveryName(const QString &folder)
{
    const QString base = folder + QLatin1Char('/') + kRecoveryPrefix + QLatin1Char('-')
        + QString::number(QCoreApplication::applicationPid());
    QString name = base + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".txt");
    return name;
}

} // namespace

QStringList RecoveryFiles(const Module2::Services &sv)
{
    QStringList found;
    for (const QString &folder : QStringList{sv.settings.folder} + sv.spareFolders) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList files = QDir(folder).entryInfoList({kRecoveryPrefix + QStringLiteral("*.txt")},
                                                               QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo &f : files)
            found.append(f.filePath());
    }
    return found;
}

QString KeepForRecovery(Module2::Services &sv, const RecordStore &s)
{
    if (s.Modified == 0)
        return QString();
    // Nobody is there to answer a message now: failures go to standard error.
    const QScopedValueRollback<std::function<void(const Module3::Report &)>> quiet(sv.reporter.show, {});
    for (const QString &folder : QStringList{sv.settings.folder} + sv.spareFolders) {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        const QString path = freshRecoveryName(folder);
        if (!Hozon2(sv, s, path, false))
            continue;
        if (!s.CurFileName.isEmpty()) {
            QFile note(sourceNote(path));
            if (note.open(QIODevice::WriteOnly))
                note.write(platform::FileName::Encode(s.Paths[3] + s.CurFileName));
        }
        return path;
    }
    return QString();
}

void OfferRecovery(Module2::Services &sv, RecordStore &s, Dialogs &dialogs)
{
    for (const QString &path : RecoveryFiles(sv)) {
        const int answer =
            dialogs.Ask(sv.reporter.program.caption, RecoveryQuestion, AskButtons::YesNo, AskIcon::Question);
        // Only a plain いいえ gives the records up; a question closed unanswered
        // (or ended with the session) keeps them for the next start.
        if (answer != AnswerYes && answer != AnswerNo)
            return;
        if (answer == AnswerYes) {
            // The folders stay those of the user's own files.
            const std::array<QString, 4> paths = s.Paths;
            if (OpenFile(sv, s, 0, path) != FileCheck::Read)
                return;
            s.Paths = paths;
            s.CurFileName.clear();
            // The records go back to the file they came from, still unsaved.
            QFile note(sourceNote(path));
            if (note.open(QIODevice::ReadOnly)) {
                const QString source = platform::FileName::Decode(note.readAll());
                s.Paths[3] = Module2::FMSS(sv, source, Module2::PathPart::Folder);
                s.CurFileName = Module2::FMSS(sv, source, Module2::PathPart::Name);
            }
            s.Modified = 1;
        }
        QFile::remove(sourceNote(path));
        QFile::remove(path);
        if (answer == AnswerYes)
            return;
    }
}

bool Hozon4(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, int16_t command)
{
    bool saved = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_Hozon4"), QString(), [&] {
        QString path;
        if (command != 0 || s.CurFileName.isEmpty()) {
            const QString first = s.ListCount > 0 ? RecName(s, ListedRecord(s, 0)) : QString();
            const QString defaultName =
                Module2::FmSaku(sv, s.Paths[2], first + QString::number(s.ListCount)) + QStringLiteral(".txt");
            path = CoDiHozon(sv, dialogs, defaultName);
            if (path.isEmpty())
                return;
        } else {
            path = s.Paths[3] + s.CurFileName;
        }
        // Only a save that was written through marks the data saved and makes
        // the file the current one; after a failed one the data stays marked
        // as unsaved and the old file stays the save target.
        saved = SaveFile(sv, s, command, path);
    });
    return saved;
}

QString CoDiHozon(Module2::Services &sv, Dialogs &dialogs, const QString &defaultName)
{
    return fileDialog(
        sv, QStringLiteral("F1_CoDiHozon"), defaultName,
        [&](const QString &name) { return dialogs.SaveFileName(name, SaveFilter); },
        [&](const QString &name) {
            if (!platform::FileName::IsFile(name))
                return true;
            const QString question = name + QStringLiteral("\r\nは既に存在します。\r\n\r\nこのファイルに、上書き保存しますか。");
            return dialogs.Ask(sv.reporter.program.caption, question, AskButtons::YesNoDefaultNo, AskIcon::Warning)
                == AnswerYes;
        });
}

} // namespace editor
