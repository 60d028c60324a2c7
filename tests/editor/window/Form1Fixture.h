#pragma once
// The editor's main window for a test: made offscreen with a settings folder
// and a program folder of its own and a fixed today, its questions and file
// dialogs answered by a recording stand-in, what it starts recorded, its
// failure reports kept; helpers find its controls by name and use them as a
// user does.

#include "DataFile.h"
#include "Form1.h"
#include "Recorders.h"
#include "Twips.h"
#include "RecordingDialogs.h"
#include "ListRows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace editor;

inline const QString kApp = QStringLiteral("rkymNyuryoku");

struct Fixture {
    QTemporaryDir config, program;
    platform::SettingsStore settings{config.path()};
    RecordingDialogs dialogs;
    RecordingLauncher launcher;
    QList<Module3::Report> reports;
    std::unique_ptr<Form1> w;

    bool load(const QString &commandLine = QString())
    {
        Module2::Services sv;
        sv.settings = settings;
        sv.ownDataFolder = ownDataFolder();
        sv.clock.fixed = QDate(2026, 12, 16);
        w = std::make_unique<Form1>(std::move(sv), dialogs, launcher);
        w->sv.reporter.show = [this](const Module3::Report &r) { reports.append(r); };
        w->Form_Load(program.path(), commandLine);
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    }
    // The user's own data folder, where the dialogs start when nothing else
    // is chosen.
    QString ownDataFolder() const { return config.filePath(QStringLiteral("ヨミカネ")); }
    void set(const QString &section, const QString &key, const QString &value)
    {
        settings.Write(kApp, section, key, value);
    }
    QString get(const QString &section, const QString &key) const
    {
        return settings.Read(kApp, section, key, QStringLiteral("(absent)"));
    }

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    QLineEdit *text(int i) const { return find<QLineEdit>(QStringLiteral("Text2_%1").arg(i)); }
    QComboBox *combo(int i) const { return find<QComboBox>(QStringLiteral("Combo1_%1").arg(i)); }
    QListView *list() const { return find<QListView>(QStringLiteral("List1_0")); }
    QString status() const { return find<QLabel>(QStringLiteral("Label4"))->text(); }
    QAction *action(const QString &name) const { return find<QAction>(name); }
    QWidget *focus() const { return QApplication::focusWidget(); }

    // Types into the control as a keyboard does, one character a key.
    void type(QWidget *field, const QString &text) const
    {
        field->setFocus(Qt::TabFocusReason);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void enter(QWidget *field) const { QTest::keyClick(field, Qt::Key_Return); }
    void click(QWidget *control, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mouseClick(control, Qt::LeftButton, modifiers, control->rect().center());
    }
    void clickLine(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mouseClick(list()->viewport(), button, modifiers, rows::centre(list(), row));
    }
    // A user's choice in a drop-down list: the arrow keys move to the item.
    void choose(QComboBox *c, int index) const
    {
        c->setFocus(Qt::TabFocusReason);
        while (c->currentIndex() != index)
            QTest::keyClick(c, c->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    // A person as the keyboard enters one: the name, Enter, the birth date, Enter.
    void addPerson(const QString &name, const QString &birth) const
    {
        type(text(4), name);
        enter(text(4));
        type(text(0), birth);
        enter(text(0));
    }
    // A layout number of twips in pixels.
    int px(double twipsValue) const { return twips(*w, twipsValue); }
    bool parked(const QWidget *c) const { return c->x() < px(-10000); }
};

// Every line of the record list as shown.
inline QStringList lines(const Fixture &f)
{
    QStringList l;
    for (int i = 0; i < rows::count(f.list()); ++i)
        l.append(rows::text(f.list(), i));
    return l;
}

// The names of a data file's records, in file order.
inline QStringList namesInFile(const QString &path)
{
    QStringList n;
    for (const RecordData &d : HFYomi(path))
        n.append(d.name);
    return n;
}

inline const QString kWorked = QStringLiteral(TEST_DATA_DIR "/editor/worked.txt");

// A copy of the worked example (A, B, C) in a folder of the test's own.
inline QString copyOfWorked(const QTemporaryDir &dir, const QString &name = QStringLiteral("worked.txt"))
{
    const QString path = dir.filePath(name);
    return QFile::copy(kWorked, path) ? path : QString();
}

// Opens a file through 開く (新規), or 開く (今のデータに追加) with mode 1, and its dialog.
inline void openFile(Fixture &f, const QString &path, int mode = 0)
{
    f.dialogs.files = {path};
    f.action(QStringLiteral("hiraku11_%1").arg(mode))->trigger();
}
