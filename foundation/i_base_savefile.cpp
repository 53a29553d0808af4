#include "foundation/i_base_savefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

constexpr int kClaimTries = 4;

// Whether the open file is still the one the path names.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An unflushed temporary made the target. A regular file there is exchanged with it and then
// removed from temp: a file renamed over another is written out at once (ext4).
bool replaceUnflushed(const std::string& temp, const std::string& target) {
    struct stat old {};
    const bool overFile = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (overFile && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

// What is ours to remove: a regular file of this user with no other names (not a link, a
// folder, another user's file) that no running save holds.
bool removeStaleTemporary(const std::string& temp) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;  // gone meanwhile
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                      info.st_nlink == 1;
    const bool stale = ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale && stillNamed(fd, temp)) ::unlink(temp.c_str());
    ::close(fd);
    return stale;
}

int claimTemporary(const std::string& temp) {
    for (int attempt = 0; attempt < kClaimTries; ++attempt) {
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST || !removeStaleTemporary(temp)) return -1;
            continue;
        }
        // Another save may have taken it for stale before the lock: then it is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, temp)) return fd;
        ::close(fd);
    }
    return -1;
}

TsaveTemporary::TsaveTemporary(const std::string& target)
    : target_(target), temp_(target + ".saving"), fd_(claimTemporary(temp_)), writeBack_(fd_) {}

TsaveTemporary::~TsaveTemporary() {
    if (fd_ >= 0 && stillNamed(fd_, temp_)) ::unlink(temp_.c_str());
    release();
}

bool TsaveTemporary::flush() {
    if (fd_ < 0) return false;
    if (!flushed_) {
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
        flushed_ = ::fsync(fd_) == 0;
    }
    return flushed_;
}

// In pieces of the write-back's interval, so that the disk writes one while the next is copied.
bool TsaveTemporary::write(const void* bytes, std::size_t size) {
    if (!claimed() || flushed_) return false;
    const char* from = static_cast<const char*>(bytes);
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min<std::size_t>(size - done, plat::WriteBack::kInterval);
        if (!writeAll(fd_, from + done, piece)) return false;
        done += piece;
        if (const off_t end = ::lseek(fd_, 0, SEEK_CUR); end > 0) writeBack_.wrote(std::uint64_t(end));
    }
    return true;
}

bool TsaveTemporary::commit() {
    if (fd_ < 0) return false;
    const bool ok = flush() && ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok && stillNamed(fd_, temp_)) ::unlink(temp_.c_str());
    release();  // held until now: locked, the temporary is never taken for stale
    return ok;
}

void TsaveTemporary::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool commitTemporary(int f, const std::string& temp, const std::string& target, bool durable) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(f, old.st_mode & 07777);
    // Renamed while still locked, so that no other save takes it for a leftover.
    const bool ok = durable ? ::fsync(f) == 0 && ::rename(temp.c_str(), target.c_str()) == 0
                            : replaceUnflushed(temp, target);
    if (!ok) ::unlink(temp.c_str());
    ::close(f);
    return ok;
}

bool saveFileAtomically(const std::string& filename, const std::string& bytes) {
    TsaveTemporary temp(filename);
    return temp.write(bytes) && temp.commit();
}
