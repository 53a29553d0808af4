#include "platform/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>

namespace plat {

namespace {

constexpr int kReplyMilliseconds = 3000;

// A private connection of its own name to the address the environment names now. The shared
// session connection would keep the bus of its first use, and so would the session bus type:
// the bus library reads DBUS_SESSION_BUS_ADDRESS once a process, at its first connection to
// any bus (the printing library's, say); only without the variable is its own look-up used.
QDBusConnection connectToSessionBus(const QString& name) {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    return QDBusConnection::connectToBus(address, name);
}

class BusConnection {
public:
    BusConnection()
        : name_(QStringLiteral("qv-file-manager-%1").arg(counter().fetch_add(1))), bus_(connectToSessionBus(name_)) {}
    ~BusConnection() { QDBusConnection::disconnectFromBus(name_); }
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    QDBusConnection& bus() { return bus_; }

private:
    static std::atomic<int>& counter() {
        static std::atomic<int> value{0};
        return value;
    }
    QString name_;
    QDBusConnection bus_;
};

}  // namespace

bool showInFileManager(const std::string& path) {
    if (path.empty()) return false;
    BusConnection connection;
    if (!connection.bus().isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    const QString uri = QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();
    const QDBusMessage reply = connection.bus().call(call, QDBus::Block, kReplyMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace plat
