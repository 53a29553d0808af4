/*
 * Receives length-prefixed frames over a local socket and answers each with the handler's result.
 * A new connection gets its own byte buffer in accept(); each readyRead runs serve(), which
 * appends what has come, handles the complete frames in order and leaves a partial one for the
 * next call. The handler runs inside this loop, so the socket is watched through a QPointer.
 */
#include "platform/local_channel.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include "platform/application.h"
#include "platform/system.h"

namespace plat {

namespace {

std::uint32_t readCount(const QByteArray& bytes) {
    std::uint32_t v = 0;
    // Needs at least 4 bytes. The unsigned cast keeps bytes above 0x7F from being sign-extended.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

// Lowest byte first: 300 becomes 2C 01 00 00.
QByteArray le32(std::uint32_t v) {
    QByteArray out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

struct LocalChannel::Impl {
    QLocalServer server;
    Handler handler;
    std::string name;

    // Answers every complete message the connection holds; false once it must be closed. The
    // handler may run events (a modal window) in which the sender went and its socket was
    // freed: nothing is answered then.
    bool serve(const QPointer<QLocalSocket>& socket, QByteArray& pending) {
        pending += socket->readAll();
        while (pending.size() >= 4) {
            const std::uint32_t count = readCount(pending);
            // Tested before waiting for the body, so an oversized message is not gathered and 4 +
            // count cannot overflow.
            if (count > maxFrame) {
                socket->write(le32(0));
                return false;
            }
            if (static_cast<std::uint32_t>(pending.size()) < 4 + count) return true;
            const std::string frame = pending.mid(4, static_cast<qsizetype>(count)).toStdString();
            // Taken off before the handler runs, so a handled frame is not left in the buffer.
            pending.remove(0, 4 + static_cast<qsizetype>(count));
            const auto answer = static_cast<std::uint32_t>(handler(frame));
            if (!socket) return false;
            socket->write(le32(answer));
        }
        return true;
    }

    void accept() {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            // Shared with the lambda, so a partial frame survives between readyRead signals.
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, pending] {
                const QPointer<QLocalSocket> alive(socket);
                if (!serve(alive, *pending) && alive) {
                    // Pushes out the last reply, such as the 0 for an oversized count, before
                    // closing.
                    alive->flush();
                    alive->disconnectFromServer();
                }
            });
        }
    }
};

LocalChannel::LocalChannel(const std::string& windowClass, Handler handler) : impl_(std::make_unique<Impl>()) {
    Application::ensure();
    impl_->handler = std::move(handler);
    static int serial = 0;
    impl_->name = windowClass + "-" + userName() + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                  std::to_string(++serial);
    impl_->server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(impl_->name);
    // Clears a leftover socket of the same name, which would make listen fail.
    QLocalServer::removeServer(name);
    impl_->server.listen(name);
    QObject::connect(&impl_->server, &QLocalServer::newConnection, [this] { impl_->accept(); });
}

LocalChannel::~LocalChannel() = default;

bool LocalChannel::listening() const { return impl_->server.isListening(); }

const std::string& LocalChannel::name() const { return impl_->name; }

}  // namespace plat
