/*
 * Sends one message over a Unix-domain stream socket and reads back a four-byte reply as a signed
 * number. The write and read loops both ask ready() before each transfer and share one deadline,
 * taken once the connection stands, so slow writing leaves less time for the reply. sendToChannel
 * sends its bytes as given: the count that channelMessage puts in front is the caller's to add.
 */
#include "platform/channel_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The socket's file: a bare name lies in the temporary folder, as the listening side puts it.
std::string socketPath(const std::string& name) {
    return !name.empty() && name[0] == '/' ? name : QDir::tempPath().toStdString() + "/" + name;
}

// A connected socket, or -1.
int connectTo(const std::string& name) {
    const std::string path = socketPath(name);
    sockaddr_un address{};
    // The copy below takes the terminating zero along, so a path must be shorter than the array:
    // in 108 bytes, 107 characters fit.
    if (name.empty() || path.size() >= sizeof(address.sun_path)) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes the socket however the exchange ends.
struct Socket {
    int fd;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// Waits for the socket to become ready for the events; a program with an application object
// handles its own events meanwhile, as a channel of its own may have to answer.
bool ready(int fd, short events, Clock::time_point until) {
    const bool ownEvents = QCoreApplication::instance() != nullptr;
    while (Clock::now() < until) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, ownEvents ? 1 : 5);
        // An error or a hang-up counts as ready too; the send or recv that follows then reports
        // it.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
        if (ownEvents) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

// Capped at what the clock can still count, so that the sum cannot overflow. Zero or less gives a
// time already reached, and ready() then fails without polling.
Clock::time_point deadline(int milliseconds) {
    const Clock::time_point now = Clock::now();
    const auto most = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
    return now + std::min(most, std::chrono::milliseconds(milliseconds));
}

}  // namespace

std::string channelMessage(std::string_view frame) {
    std::string count(4, '\0');
    const auto n = static_cast<std::uint32_t>(frame.size());
    // Lowest byte first: a frame of 300 bytes (0x12C) starts with 2C 01 00 00.
    for (int i = 0; i < 4; ++i) count[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return count + std::string(frame);
}

bool channelAccepts(const std::string& name, int) { return Socket{connectTo(name)}.fd >= 0; }

std::optional<std::int32_t> sendToChannel(const std::string& name, const std::string& bytes, int milliseconds) {
    const Socket socket{connectTo(name)};
    if (socket.fd < 0) return std::nullopt;
    const Clock::time_point until = deadline(milliseconds);
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (!ready(socket.fd, POLLOUT, until)) return std::nullopt;
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE and by
        // default end the program. A send may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(socket.fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return std::nullopt;
        if (n > 0) written += static_cast<std::size_t>(n);
    }
    unsigned char reply[4];
    std::size_t got = 0;
    while (got < 4) {
        if (!ready(socket.fd, POLLIN, until)) return std::nullopt;
        const ssize_t n = ::recv(socket.fd, reply + got, 4 - got, 0);
        if (n == 0) return std::nullopt;  // closed before the reply
        if (n < 0 && errno != EINTR && errno != EAGAIN) return std::nullopt;
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    std::uint32_t v = 0;
    // Starts from the last byte, the highest: 2C 01 00 00 gives 300, and four FF bytes give -1.
    for (int i = 3; i >= 0; --i) v = (v << 8) | reply[i];
    return static_cast<std::int32_t>(v);
}

}  // namespace plat
