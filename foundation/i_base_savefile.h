#pragma once
// Whole files saved so that a reader sees the old content or the new, never a part: the
// bytes go to the temporary <file>.saving beside the target, are flushed, and the
// temporary is renamed over the target, keeping its permission bits.
//
// The temporary is made exclusively (never through a link, never over another file) and
// is locked while its save runs. One that a killed save left behind (a regular file of
// this user, unlocked) is removed by the next save of that file; anything else at that
// name is not ours and is left alone, and so is a running save's temporary: the save then
// fails.
#include <cstddef>
#include <string>

#include "platform/write_back.h"

// False when the file could not be written; the target is then unchanged.
bool saveFileAtomically(const std::string& filename, const std::string& bytes);

// The claim of a temporary at a name of the caller's: made exclusively and locked until its
// handle is closed, after removing one that a killed save left there; -1 when it cannot be
// made (what stands there is not ours, or a running save holds it).
int claimTemporary(const std::string& temp);
// Removes what a killed save left at the name, as claimTemporary would; true when nothing
// stands there now.
bool removeStaleTemporary(const std::string& temp);

// Gives the written temporary f (at temp) the target's permission bits, renames it over the
// target and closes f; when durable it is flushed to the disk first. Without the flush a
// killed process still leaves the old file or the new one whole, but a power cut may lose
// the new one: for a copy rewritten often. False when a step fails, the temporary then removed.
bool commitTemporary(int f, const std::string& temp, const std::string& target, bool durable);

// The same save for a writer that fills the temporary itself, through the handle (open for
// reading and writing) or by its path: claimed when made, then committed over the target;
// one not committed is removed when this is freed.
class TsaveTemporary {
public:
    explicit TsaveTemporary(const std::string& target);
    ~TsaveTemporary();
    TsaveTemporary(const TsaveTemporary&) = delete;
    TsaveTemporary& operator=(const TsaveTemporary&) = delete;

    // False when the temporary could not be made.
    bool claimed() const { return fd_ >= 0; }
    int handle() const { return fd_; }
    const std::string& path() const { return temp_; }
    // Appends the bytes to the temporary, for a writer that sends a large file in blocks,
    // starting the disk's write-back as the file grows (platform/write_back.h), so that the
    // flush finds little left; false when they could not all be written.
    bool write(const void* bytes, std::size_t size);
    bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
    // Gives the temporary the target's permission bits and flushes it to the disk, so that a
    // commit after it only renames: a writer of several files flushes them all before it
    // commits the first. False when that fails; the temporary is written no more after it.
    bool flush();
    // Flushes the temporary unless that was done, then renames it over the target; false
    // when a step fails, the temporary then removed and the target unchanged.
    bool commit();

private:
    void release();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    plat::WriteBack writeBack_;
    bool flushed_ = false;
};
