#pragma once
// The main window's modal questions and file dialogs, behind one seam: the
// window answers them with message boxes and file dialogs, a test with
// answers it has prepared, so the file commands run without a screen.

#include <QString>

namespace editor {

enum class AskButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    YesNoDefaultNo, // Yes and No with No as the default button
};

enum class AskIcon { None, Question, Warning, Information, Critical };

// The answers to a question.
enum Answer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

struct Dialogs {
    virtual ~Dialogs() = default;
    // Shows a question and returns the button pressed: 6 Yes, 7 No,
    // 2 Cancel, 1 OK.
    virtual int Ask(const QString &title, const QString &text, AskButtons buttons, AskIcon icon) = 0;
    // The chosen file, starting at the given path (a folder followed by a
    // name); the empty text when the user cancelled.
    virtual QString OpenFileName(const QString &start, const QString &filter) = 0;
    virtual QString SaveFileName(const QString &start, const QString &filter) = 0;
    // The chosen folder, starting at the given one; empty when cancelled.
    virtual QString FolderName(const QString &start) = 0;
};

} // namespace editor
