#pragma once
// A launcher and a sound player that only note what they were asked to do,
// and a catcher for the window's message boxes.

#include "Launcher.h"
#include "SoundPlayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

struct RecordingLauncher : platform::Launcher {
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QList<Start> started;
    QStringList opened;

    bool refuse = false; // every start fails, as with a program that cannot run
    // Types of file (by suffix) the desktop has no application for, and
    // those whose application does not start.
    QStringList noApplication, failing;

    bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder) override
    {
        started.append({program, arguments, workingFolder});
        return !refuse;
    }
    bool OpenDocument(const QString &path) override
    {
        opened.append(path);
        return !failing.contains(QFileInfo(path).suffix());
    }
    bool CanOpen(const QString &path) override { return !noApplication.contains(QFileInfo(path).suffix()); }
};

// The rows of a window's help test: the help files beside the program, the
// types of file the desktop has nothing for, and the file that opens (empty:
// a message says that nothing could).
inline void addHelpRows(const QString &chm)
{
    const QString page = QStringLiteral("ヨミカネのヘルプ.html");
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<QStringList>("noApplication");
    QTest::addColumn<QString>("opened");
    QTest::newRow("help file with a viewer") << QStringList{chm, page} << QStringList() << chm;
    QTest::newRow("help file without a viewer: the help page") << QStringList{chm, page} << QStringList{"chm"}
                                                               << page;
    QTest::newRow("no help file: the help page") << QStringList{page} << QStringList() << page;
    QTest::newRow("no browser: a message") << QStringList{page} << QStringList{"html"} << QString();
    QTest::newRow("nothing beside the program: a message") << QStringList() << QStringList() << QString();
}

struct RecordingSound : platform::SoundPlayer {
    QStringList commands; // "Open <file>", "Play", "Close"

    void Open() override { commands.append(QStringLiteral("Open ") + FileName); }
    void Play() override { commands.append(QStringLiteral("Play")); }
    void Close() override { commands.append(QStringLiteral("Close")); }
};

// Answers the next message box with OK and keeps what it showed.
struct BoxCatcher {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    void arm()
    {
        // Bound to the catcher: a look still pending when it goes is dropped.
        QTimer::singleShot(0, &guard, [this] { catchBox(); });
    }

private:
    void catchBox()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                seen = true;
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                box->accept();
                return;
            }
        }
        arm(); // not up yet: look again once the box's own loop runs
    }

    QObject guard;
};
