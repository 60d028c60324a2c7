#include "FileCommands.h"

#include "DataFile.h"
#include "FileName.h"
#include "RuntimeError.h"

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

bool Hozon4(Module2::Services &sv, RecordStore &s, Dialogs &dialogs, int16_t command)
{
    bool saved = false;
    Module3::trapped(sv.reporter, QStringLiteral("F1_Hozon4"), QString(), [&] {
        QString path;
        if (command != 0 || s.CurFileName.isEmpty()) {
            const QString first = s.ListCount > 0 ? s.RecName[s.ListMap[0][0]] : QString();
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
    QString chosen;
    Module3::trapped(sv.reporter, QStringLiteral("F1_CoDiHozon"), QString(), [&] {
        QString name = defaultName;
        for (;;) {
            name = dialogs.SaveFileName(name, SaveFilter);
            if (name.isEmpty())
                throw platform::RuntimeError(platform::err::DialogCancelled);
            if (!platform::FileName::IsFile(name))
                break;
            const QString question = name + QStringLiteral("\r\nは既に存在します。\r\n\r\nこのファイルに、上書き保存しますか。");
            if (dialogs.Ask(sv.reporter.program.caption, question, AskButtons::YesNoDefaultNo, AskIcon::Warning)
                == AnswerYes)
                break;
        }
        chosen = name;
    });
    return chosen;
}

} // namespace editor
