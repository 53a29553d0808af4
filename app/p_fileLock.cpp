/*
 * Serialises changes to a shared file through flock on a separate lock file, because a lock on the
 * target itself would stay with the old inode once a new file is renamed over it.
 */
#include "app/p_fileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"

TfileLock::TfileLock(const std::string& target, int waitMs) {
    const int fd = ::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Checked after an attempt, so a waitMs of 0 still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    fd_ = fd;
}

TfileLock::~TfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

// The change must not lock the same file again: each TfileLock opens its own descriptor, so the
// inner one would wait out its time and fail.
bool changeIniLocked(const std::string& filename, const std::function<bool(TQVini&)>& change, int waitMs) {
    const TfileLock lock(filename, waitMs);
    if (!lock.held()) {
        log("** no lock on " + filename);
        return false;
    }
    // Read as a store without a file, which writes nothing of itself: one write for the change.
    TQVini ini(filename, true);
    if (!change(ini)) return true;
    if (ini.saveAs(filename)) return true;
    log("** not written: " + filename);
    return false;
}
