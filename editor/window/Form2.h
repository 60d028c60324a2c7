#pragma once
// The developer view (※開発者用　動作確認): the record store's index tables
// and the undo history as lines of fixed-pitch text, so that the list, undo
// and redo bookkeeping can be watched while editing. It only reads the store.

#include "Module2.h"
#include "RecordStore.h"
#include "Twips.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QListWidget;
class QPushButton;

namespace editor {

namespace F2 {

// The undo history: a header line, then one line per slot with the mark of
// the current slot, the slot, its label, its list count and its list order.
// Clears the lines first; a failure leaves the lines made so far.
void zz2(Module2::Services &sv, const RecordStore &s, QStringList &List1);

// The record and list index tables: one line per record index up to the
// work slot, marked when it is a listed position.
void zz3(Module2::Services &sv, const RecordStore &s, QStringList &List1);

} // namespace F2

// The window, shown modeless beside the main window, which makes it with
// `new`, sets Qt::WA_DeleteOnClose and shows it. It opens at its stored
// place and stores its place when closed.
class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(Module2::Services &sv, const RecordStore &store, QWidget *parent = nullptr);

    // Lists again what the last button listed (nothing before the first
    // press), for the main window to call after a change.
    void Refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void Command1_Click(int index);
    int twips(double n) const;

    Module2::Services &sv;
    const RecordStore &store;
    WindowPlace place{Module2::Setting::F2Top, Module2::Setting::F2Left};
    int shown = -1; // the button whose listing is shown

    QListWidget *List1 = nullptr;
    std::array<QPushButton *, 3> Command1{};
};

} // namespace editor
