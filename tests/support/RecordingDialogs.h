#pragma once
// A stand-in for the main window's questions and file dialogs: it keeps what
// it was asked and gives the prepared answers in turn (キャンセル, or a
// cancelled file dialog, once they run out).

#include "Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

struct RecordingDialogs : editor::Dialogs {
    struct Question {
        QString title, text;
        editor::AskButtons buttons;
        editor::AskIcon icon;
    };
    struct FileAsk {
        bool save;
        QString start, filter;
    };
    QList<Question> questions;
    QList<int> answers;
    QList<FileAsk> fileAsks;
    QStringList files;

    int Ask(const QString &title, const QString &text, editor::AskButtons buttons, editor::AskIcon icon) override
    {
        questions.append({title, text, buttons, icon});
        return answers.isEmpty() ? editor::AnswerCancel : answers.takeFirst();
    }
    QString OpenFileName(const QString &start, const QString &filter) override { return file(false, start, filter); }
    QString SaveFileName(const QString &start, const QString &filter) override { return file(true, start, filter); }
    // Asked as an open dialog without a filter.
    QString FolderName(const QString &start) override { return file(false, start, QString()); }

private:
    QString file(bool save, const QString &start, const QString &filter)
    {
        fileAsks.append({save, start, filter});
        return files.isEmpty() ? QString() : files.takeFirst();
    }
};
