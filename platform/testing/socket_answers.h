#pragma once
// For tests that start a server of their own: whether something listens on a local socket.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

namespace plat::testing {

inline bool socketAnswers(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

}  // namespace plat::testing
