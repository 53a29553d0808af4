#pragma once
// Tests: files this process writes may not grow past `bytes` while the guard lives, and a
// write past it fails as on a full disk (the signal that would end the process is ignored);
// then the old limit and signal come back.
#include <sys/resource.h>

#include <csignal>

class TfileSizeLimit {
public:
    explicit TfileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TfileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    TfileSizeLimit(const TfileSizeLimit&) = delete;
    TfileSizeLimit& operator=(const TfileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};
