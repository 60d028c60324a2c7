#include "DesktopNotice.h"

#include "RunState.h"
#include "StartProgram.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace DesktopNotice {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The most rows, and the most notices, a notification lists.
constexpr int kBodyLines = 8;
// How long the action stays ready to open the window.
constexpr int kWaitMs = 30 * 60 * 1000;

// Receives the service's signals about the one notification sent.
class Watch : public QObject {
    Q_OBJECT
public:
    uint id = 0;
    QStringList windowArguments;
    QEventLoop loop;

public Q_SLOTS:
    void ActionInvoked(uint which, const QString &)
    {
        if (which != id)
            return;
        platform::StartDetached(QCoreApplication::applicationFilePath(), windowArguments);
        loop.quit();
    }
    void NotificationClosed(uint which, uint)
    {
        if (which == id)
            loop.quit();
    }
};

} // namespace

Notice NoticeFor(const QStringList &lines, int rows)
{
    // The list's columns line up in a fixed-pitch font only: a notification
    // shows each line with its runs of blanks made one.
    QStringList shown;
    for (const QString &line : lines) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            shown.append(s);
    }
    Notice n;
    if (shown.isEmpty())
        return n;
    rows = std::clamp(rows, 0, int(shown.size() - 1));
    const QStringList due = shown.mid(1, rows);
    const QStringList notices = shown.mid(1 + rows);
    // What is due names itself; with nothing due the date heading does.
    n.summary = due.isEmpty() ? shown.first() : due.first();
    if (due.size() > 1)
        n.summary += QStringLiteral(" ほか %1件").arg(due.size() - 1);
    QStringList body = due.mid(0, kBodyLines);
    if (due.size() > kBodyLines)
        body.append(QStringLiteral("… ほか %1件").arg(due.size() - kBodyLines));
    body += notices.mid(0, kBodyLines);
    if (notices.size() > kBodyLines)
        body.append(QStringLiteral("…"));
    n.body = body.join(QLatin1Char('\n'));
    return n;
}

bool Send(const Notice &notice, const QStringList &windowArguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    Watch watch;
    watch.windowArguments = windowArguments;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &watch,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), &watch,
                SLOT(NotificationClosed(uint, uint)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QStringList actions{QStringLiteral("default"), QStringLiteral("一覧を表示")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), notifier::kDesktopEntry}};
    // A service that reads the body as markup would take a "<" or "&" of a
    // name in a data file for a tag: the body goes to it as escaped text.
    const QDBusMessage caps = bus.call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")));
    const bool markup = caps.type() == QDBusMessage::ReplyMessage && !caps.arguments().isEmpty()
        && caps.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
    const QString body = markup ? notice.body.toHtmlEscaped() : notice.body;
    call << QStringLiteral("ヨミカネ") << uint(0) << notifier::kDesktopEntry << notice.summary << body
         << actions << hints << int(-1);
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    watch.id = reply.arguments().constFirst().toUInt();
    QTimer::singleShot(kWaitMs, &watch.loop, &QEventLoop::quit);
    watch.loop.exec();
    return true;
}

} // namespace DesktopNotice

// The module's entry: the program loads this module only to send a notice,
// so that a run from a terminal loads none of the D-Bus libraries.
extern "C" Q_DECL_EXPORT bool yomikaneSendNotice(const QStringList &lines, int rows, const QStringList &windowArguments)
{
    return DesktopNotice::Send(DesktopNotice::NoticeFor(lines, rows), windowArguments);
}

#include "DesktopNotice.moc"
