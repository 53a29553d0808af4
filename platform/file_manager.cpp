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

// A private connection of its own name: the shared session connection would keep the bus
// address of its first use.
class BusConnection {
public:
    BusConnection()
        : name_(QStringLiteral("qv-file-manager-%1").arg(counter().fetch_add(1))),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)) {}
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
