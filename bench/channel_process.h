#pragma once
// Benchmarks: a receiving instance in a process of its own. The child runs `serve`, which
// makes its channel, hands the channel's name to `ready` and runs its event loop until the
// guard kills it; the parent learns the process and the name.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

class ChannelProcess {
public:
    using Ready = std::function<void(const std::string& name)>;
    explicit ChannelProcess(const std::function<void(const Ready&)>& serve) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            serve([&](const std::string& channel) {
                const std::string line = channel + "\n";
                if (write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
                close(fds[1]);
            });
            _exit(0);
        }
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') name += c;
        close(fds[0]);
    }
    ~ChannelProcess() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ChannelProcess(const ChannelProcess&) = delete;
    ChannelProcess& operator=(const ChannelProcess&) = delete;

    pid_t pid = -1;
    std::string name;  // empty when the child never listened
};
