#pragma once
// The message dialog: the version information, a plain message, an error
// report, and the report of an unexpected error that asks whether to end
// the editor. The caller hands over the mode and the text and shows it
// modally; the window comes back where it was last closed (section "F5").

#include "Module2.h"
#include "RecordStore.h"
#include "Twips.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace editor {

// Ends the editor at once, with none of its closing steps: nothing is
// saved, no setting is written, no window is unloaded.
[[noreturn]] void EndAtOnce();
using EndFunction = std::function<void()>;

class Form5 : public QDialog {
    Q_OBJECT
public:
    // DialogMode: 0 version information, 1 plain message, 2 error report,
    // 3 unexpected error asking whether to end; any other mode leaves the
    // window unfilled. DialogText is the message of modes 1 to 3. The version
    // text reads the editor's folder and current file from the store; end is
    // what はい of mode 3 calls.
    Form5(Module2::Services &sv, const RecordStore &store, uint8_t DialogMode, const QString &DialogText,
          QWidget *parent = nullptr, EndFunction end = EndAtOnce);

    // Places the window at its stored position and fills it for the mode. A
    // stored position that is not a number raises error 13 to the caller.
    void Form_Load();
    void GSentaku();
    // 0 はい ends the editor, 1 and 2 close, 3 再表示 fills the window again.
    void Command1_Click(int index);

    // Shows the dialog modally; returns once it is closed.
    static void Show(Module2::Services &sv, const RecordStore &store, uint8_t DialogMode,
                     const QString &DialogText, QWidget *parent);

protected:
    // Every way of closing (the buttons, the close box, Esc) stores the
    // position on the way out.
    void done(int result) override;

private:
    void F50ver();
    void F51messe();
    void eraa2();
    void eraa3();
    // Sets the caption, the label and the text, and shows the buttons given
    // a caption (by index), hiding the others.
    void view(const QString &caption, const QString &label, const std::array<QString, 4> &buttons,
              const QString &text);
    void Form_Unload();
    int twips(double n) const;

    Module2::Services &sv;
    const RecordStore &store;
    uint8_t DialogMode;
    QString DialogText;
    EndFunction end;
    WindowPlace place{Module2::Setting::F5Top, Module2::Setting::F5Left};

    QPlainTextEdit *Text1;
    QLabel *Label1;
    std::array<QPushButton *, 4> Command1{};
};

// Shows every error report of the services in the message dialog (mode 2,
// or 3 for an unexpected error), in front of the parent, and lets the
// reports count the lines of the store's record list.
void ShowReports(Module2::Services &sv, const RecordStore &store, QWidget *parent, EndFunction end = EndAtOnce);

} // namespace editor
