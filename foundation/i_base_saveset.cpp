#include "foundation/i_base_saveset.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// A regular file of this user with no other name, held by no running save: locked here.
int openStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {}, named {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                      info.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      ::lstat(path.c_str(), &named) == 0 && named.st_ino == info.st_ino && named.st_dev == info.st_dev;
    if (ours) return fd;
    ::close(fd);
    return -1;
}

// The member's whole temporary renamed over it; true when none waits.
bool finishMember(const std::string& target) {
    const std::string temp = target + ".saving";
    struct stat info {};
    if (::lstat(temp.c_str(), &info) != 0) return errno == ENOENT;
    const int fd = openStale(temp);
    if (fd < 0) return false;
    const bool ok = ::rename(temp.c_str(), target.c_str()) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string savedSetMark(const std::string& first) { return first + ".set"; }

bool completeSavedSet(const std::vector<std::string>& targets) {
    if (targets.empty()) return true;
    const std::string mark = savedSetMark(targets.front());
    struct stat info {};
    if (::lstat(mark.c_str(), &info) != 0) return errno == ENOENT;
    const int fd = openStale(mark);
    if (fd < 0) return true;  // a running save's, or not ours
    bool ok = true;
    for (const std::string& target : targets) ok = finishMember(target) && ok;
    if (ok) ::unlink(mark.c_str());
    ::close(fd);
    return ok;
}

TsaveSet::TsaveSet(std::vector<std::string> targets) : targets_(std::move(targets)) {
    completeSavedSet(targets_);
    for (const std::string& target : targets_) {
        members_.push_back(std::make_unique<TsaveTemporary>(target));
        claimed_ = claimed_ && members_.back()->claimed();
    }
    claimed_ = claimed_ && !members_.empty();
}

bool TsaveSet::commit() {
    if (!claimed_) return false;
    if (members_.size() == 1) return members_.front()->commit();
    for (const auto& member : members_)
        if (!member->flush()) return false;
    const std::string mark = savedSetMark(targets_.front());
    const int fd = claimTemporary(mark);
    if (fd < 0) return false;
    bool ok = true;
    for (const auto& member : members_) ok = member->commit() && ok;
    ::unlink(mark.c_str());
    ::close(fd);
    return ok;
}
