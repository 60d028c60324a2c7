// Loaded into a started notifier (LD_PRELOAD) to see what its window shows,
// as a user reading the screen would, without a change to the program: once
// a window with a list "List1" is up, it notes the lines of the list and
// closes the window as its close box does; every message box it answers
// with OK, noting its text. When the program ends it writes what it saw to
// the file named by E2E_OBSERVED, as {"list": [...], "boxes": [...]}.
// A box whose text holds E2E_LEAVE_OPEN is left open, as a user away from
// the screen leaves it, and its text is written at once to the file named
// by E2E_LEFT_OPEN.

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimer>

namespace {

struct Seen {
    QJsonArray list, boxes;
    bool closed = false;
};

Seen &seen()
{
    static Seen s;
    return s;
}

// Notes a box left open, once.
void leftOpen(const QMessageBox &box)
{
    QSaveFile out(qEnvironmentVariable("E2E_LEFT_OPEN"));
    if (QFile::exists(out.fileName()) || !out.open(QIODevice::WriteOnly))
        return;
    out.write(box.text().toUtf8());
    out.commit();
}

void look()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const QString leaveOpen = qEnvironmentVariable("E2E_LEAVE_OPEN");
    for (QWidget *w : windows)
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
            if (!leaveOpen.isEmpty() && box->text().contains(leaveOpen)) {
                leftOpen(*box);
                return;
            }
            seen().boxes.append(box->text());
            box->accept();
            return;
        }
    if (seen().closed)
        return;
    for (QWidget *w : windows) {
        const auto *list = w->isVisible() ? w->findChild<QListWidget *>(QStringLiteral("List1")) : nullptr;
        if (!list)
            continue;
        for (int i = 0; i < list->count(); ++i)
            seen().list.append(list->item(i)->text());
        seen().closed = true;
        // Closed from the event loop, not from this look: the timer looks
        // again while the window's closing message waits for its answer.
        QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        return;
    }
}

void writeSeen()
{
    QSaveFile out(qEnvironmentVariable("E2E_OBSERVED"));
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(QJsonDocument(QJsonObject{{"list", seen().list}, {"boxes", seen().boxes}}).toJson());
    out.commit();
}

// Runs as the program makes its application; a run without a window (the
// terminal mode) is left alone.
void observe()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || qEnvironmentVariableIsEmpty("E2E_OBSERVED"))
        return;
    qAddPostRoutine(writeSeen);
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, look);
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(observe)
