#pragma once
// Files that several instances of the program change: each change runs under the file's
// lock file ("<file>.lock", never removed, so every instance locks the same inode), reads the
// file afresh, and writes it whole through a temporary renamed over it. A killed instance
// leaves the old file or the new one, and its lock goes with its process.
#include <functional>
#include <string>

class TQVini;

// Holds the lock of a file for its life; waits at most waitMs for another holder.
class TfileLock {
public:
    explicit TfileLock(const std::string& target, int waitMs = 5000);
    ~TfileLock();
    TfileLock(const TfileLock&) = delete;
    TfileLock& operator=(const TfileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Reads the INI file under its lock and hands it to change; when change answers true the
// file is written. False when the lock could not be had or the file not written (the file is
// then as it was).
bool changeIniLocked(const std::string& filename, const std::function<bool(TQVini&)>& change, int waitMs = 5000);
