// A stand-in for the desktop's notification service on a private session
// bus: it takes the service's name (offering the capabilities of an
// optional comma-separated list, else "actions" and "body"), runs the
// program given after "--",
// notes every notification it is sent (one JSON line each, in RECORD) and
// closes each at once, as a user dismissing it would. It ends with the
// program's exit code; the program's output passes through.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QString record;
    QStringList capabilities{"actions", "body"};
    uint lastId = 0;

public Q_SLOTS:
    uint Notify(const QString &app, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        QFile out(record);
        if (out.open(QIODevice::Append)) {
            const QJsonObject o{{"app", app}, {"icon", icon}, {"summary", summary}, {"body", body},
                                {"actions", QJsonArray::fromStringList(actions)}};
            out.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        }
        const uint id = ++lastId;
        QTimer::singleShot(0, this, [id] {
            QDBusMessage closed = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                             "org.freedesktop.Notifications", "NotificationClosed");
            closed << id << uint(2);
            QDBusConnection::sessionBus().send(closed);
        });
        return id;
    }
    QStringList GetCapabilities() { return capabilities; }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const qsizetype dashes = args.indexOf("--");
    if (dashes < 2 || dashes > 3 || args.size() < dashes + 2)
        return 3;
    Notifications service;
    service.record = args[1];
    if (dashes == 3)
        service.capabilities = args[2].split(',');
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots)
        || !bus.registerService("org.freedesktop.Notifications"))
        return 3;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(&program, &QProcess::finished, &app, [&](int code) { app.exit(code); });
    program.start(args[dashes + 1], args.mid(dashes + 2));
    return app.exec();
}

#include "NotificationStandIn.moc"
