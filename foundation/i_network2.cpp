/*
 * Answers access questions by turning mask bits into one faccessat query under the effective
 * user's rights; the read and write shortcuts compare the returned mask with the one they asked
 * for.
 */
#include "foundation/i_network2.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kReadData = 0x1, kWriteData = 0x2, kExecute = 0x20;

bool granted(const std::string& path, int mode) {
    if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) != 0) return false;
    // A file without any write permission bit is read-only, for the superuser too.
    struct stat info {};
    return !(mode & W_OK) || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0222);
}

}  // namespace

std::uint32_t CheckFileAccess(const std::string& FileName, std::uint32_t CheckedAccess) {
    // Bits other than these three are not tested: kGenericWrite (0x120116) contains 0x2 but
    // neither 0x1 nor 0x20, so it asks for W_OK alone.
    int mode = F_OK;
    if (CheckedAccess & kReadData) mode |= R_OK;
    if (CheckedAccess & kWriteData) mode |= W_OK;
    if (CheckedAccess & kExecute) mode |= X_OK;
    return FileName.empty() || !granted(FileName, mode) ? 0 : CheckedAccess;
}

bool ReadAccess(const std::string& path) { return CheckFileAccess(path, kGenericRead) == kGenericRead; }

bool WriteAccess(const std::string& path) { return CheckFileAccess(path, kGenericWrite) == kGenericWrite; }
