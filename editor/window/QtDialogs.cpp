/*
 * Asks the user questions in message boxes and gets file and folder names from Qt's dialogs. Ask
 * turns the requested set of buttons into rows, builds the box from them and, once it closes,
 * finds the answer by going through the same rows. The file methods give back an empty string when
 * the user cancels. The parent is a QPointer, so after its window is gone the dialogs open without
 * one.
 */
#include "QtDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace editor {

namespace {

// Ties a Qt button to its Japanese caption and to the answer that Ask returns for it.
struct ButtonRow {
    QMessageBox::StandardButton button;
    QString caption;
    int answer;
};

const ButtonRow kOk{QMessageBox::Ok, QStringLiteral("OK"), AnswerOk};
const ButtonRow kCancel{QMessageBox::Cancel, QStringLiteral("キャンセル"), AnswerCancel};
const ButtonRow kYes{QMessageBox::Yes, QStringLiteral("はい"), AnswerYes};
const ButtonRow kNo{QMessageBox::No, QStringLiteral("いいえ"), AnswerNo};

// The buttons in their order; the first is the default unless No is named so.
QList<ButtonRow> rowsOf(AskButtons buttons)
{
    switch (buttons) {
    case AskButtons::Ok: return {kOk};
    case AskButtons::OkCancel: return {kOk, kCancel};
    case AskButtons::YesNo: return {kYes, kNo};
    case AskButtons::YesNoCancel: return {kYes, kNo, kCancel};
    // The same rows as YesNo; Ask is what moves the default to いいえ.
    case AskButtons::YesNoDefaultNo: return {kYes, kNo};
    }
    // A value with no case above still gets one button, so rows.first() in Ask has a row to read.
    return {kOk};
}

QMessageBox::Icon iconOf(AskIcon icon)
{
    switch (icon) {
    case AskIcon::Question: return QMessageBox::Question;
    case AskIcon::Warning: return QMessageBox::Warning;
    case AskIcon::Information: return QMessageBox::Information;
    case AskIcon::Critical: return QMessageBox::Critical;
    case AskIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent) : parent(parent) {}

int QtDialogs::Ask(const QString &title, const QString &text, AskButtons buttons, AskIcon icon)
{
    // Starts without buttons, so that the box holds just those the rows add.
    QMessageBox box(iconOf(icon), title, text, QMessageBox::NoButton, parent);
    const QList<ButtonRow> rows = rowsOf(buttons);
    for (const ButtonRow &row : rows)
        box.addButton(row.button)->setText(row.caption);
    box.setDefaultButton(buttons == AskButtons::YesNoDefaultNo ? QMessageBox::No : rows.first().button);
    box.exec();
    // Esc and the close box count as the button that cancels, else いいえ,
    // else the only button.
    const QAbstractButton *pressed = box.clickedButton();
    // box.button() finds the button added for a row, so comparing pointers is enough to tell which
    // was pressed.
    for (const ButtonRow &row : rows)
        if (pressed == box.button(row.button))
            return row.answer;
    return AnswerCancel;
}

QString QtDialogs::OpenFileName(const QString &start, const QString &filter)
{
    // A dialog for existing files only would answer a missing name with the
    // toolkit's own warning; this one hands the name back instead.
    QFileDialog dialog(parent, QStringLiteral("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    const QFileInfo at(start);
    dialog.setDirectory(at.absolutePath());
    if (!at.fileName().contains(u'*'))
        dialog.selectFile(at.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtDialogs::SaveFileName(const QString &start, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("名前を付けて保存"), start, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::FolderName(const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダの選択"), start);
}

} // namespace editor
