#pragma once
// The main window's questions and file dialogs as the user meets them:
// message boxes with Japanese buttons and the toolkit's file dialogs, in
// front of the window that asks.

#include "Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace editor {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent);

    int Ask(const QString &title, const QString &text, AskButtons buttons, AskIcon icon) override;
    // Takes any name typed: the caller tells a name that is no file in its
    // own words.
    QString OpenFileName(const QString &start, const QString &filter) override;
    // Asks nothing about a file that exists: the caller asks that itself.
    QString SaveFileName(const QString &start, const QString &filter) override;
    QString FolderName(const QString &start) override;

private:
    QPointer<QWidget> parent;
};

} // namespace editor
