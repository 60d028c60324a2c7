#pragma once
// Acts on a modal window from inside its own event loop: the action runs on
// the first visible top-level window of the type once it is up.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// The guard ends the waiting when it goes, so a window that never came up
// leaves nothing behind.
template <typename W>
void whenShown(QObject *guard, std::function<void(W *)> act)
{
    QTimer::singleShot(0, guard, [guard, act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<W *>(w); shown && shown->isVisible()) {
                act(shown);
                return;
            }
        whenShown<W>(guard, act);
    });
}
