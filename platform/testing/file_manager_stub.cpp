// For tests: a stand-in for the desktop's file manager on the session bus of the environment.
// It owns org.freedesktop.FileManager1, answers ShowItems by appending each item, one a line,
// to the file named by its first argument, and makes the file named by its second once it
// serves. It ends when the bus goes away, and after a minute in any case.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int kLifeMilliseconds = 60000, kPollMilliseconds = 200;

class FileManager : public QDBusVirtualObject {
public:
    explicit FileManager(QString log) : log_(std::move(log)) {}
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.FileManager1\"><method name=\"ShowItems\">"
            "<arg type=\"as\" name=\"uris\" direction=\"in\"/><arg type=\"s\" name=\"startupId\" direction=\"in\"/>"
            "</method></interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.freedesktop.FileManager1") ||
            message.member() != QStringLiteral("ShowItems") || message.arguments().isEmpty())
            return false;
        QFile file(log_);
        if (file.open(QIODevice::Append))
            for (const QString& uri : message.arguments().first().toStringList()) file.write((uri + "\n").toUtf8());
        connection.send(message.createReply());
        return true;
    }

private:
    QString log_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    FileManager manager(QString::fromLocal8Bit(argv[1]));
    if (!bus.isConnected() || !bus.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        return 1;
    QFile ready(QString::fromLocal8Bit(argv[2]));
    if (!ready.open(QIODevice::WriteOnly) || ready.write("serving\n") < 0) return 1;
    ready.close();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!QDBusConnection::sessionBus().isConnected()) app.quit();
    });
    poll.start(kPollMilliseconds);
    QTimer::singleShot(kLifeMilliseconds, &app, &QCoreApplication::quit);
    return app.exec();
}
