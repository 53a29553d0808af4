#include "foundation/i_base_saveset.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/i_base_savefile.h"

namespace fs = std::filesystem;

namespace {

const char* const kJournal = ".committing";
const char* const kTemporary = ".saving";

std::string stemOf(const std::string& file) {
    const fs::path path(file);
    return (path.parent_path() / path.stem()).string();
}

// Flushes the folder, so that renames in it are on the disk before what follows.
void flushFolder(const std::string& file) {
    const std::string folder = fs::path(file).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What a temporary of a set holds: ours (a regular file of this user) and free of any
// running save's lock. Absent counts as free.
enum class Ttemporary { absent, free, held };

Ttemporary temporaryState(const std::string& temp) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Ttemporary::absent : Ttemporary::held;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    const bool free = ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free ? Ttemporary::free : Ttemporary::held;
}

}  // namespace

std::string savedSetMark(const std::string& first) { return first + kJournal; }

bool completeSavedSet(const std::string& first) {
    const std::string journal = savedSetMark(first);
    std::ifstream in(journal, std::ios::binary);
    if (!in) return !fs::exists(journal);
    const std::string stem = stemOf(first);
    std::vector<std::string> files;
    for (std::string suffix; std::getline(in, suffix);)
        if (!suffix.empty()) files.push_back(stem + suffix);
    in.close();
    for (const std::string& file : files)
        if (temporaryState(file + kTemporary) == Ttemporary::held) return false;
    for (const std::string& file : files) {
        const std::string temp = file + kTemporary;
        if (temporaryState(temp) == Ttemporary::free && std::rename(temp.c_str(), file.c_str()) != 0) return false;
    }
    flushFolder(first);
    return std::remove(journal.c_str()) == 0 || errno == ENOENT;
}

TsaveSet::TsaveSet(const std::vector<std::string>& files) : files_(files) {
    if (files_.empty()) return;
    if (!completeSavedSet(files_.front())) {
        failed_ = files_.front();
        return;
    }
    for (const std::string& file : files_) {
        temps_.push_back(std::make_unique<TsaveTemporary>(file));
        if (failed_.empty() && (!temps_.back()->claimed() || stemOf(file) != stemOf(files_.front()))) failed_ = file;
    }
    claimed_ = failed_.empty();
}

TsaveSet::~TsaveSet() = default;

bool TsaveSet::write(std::size_t k, const std::string& bytes) {
    if (!claimed_ || k >= temps_.size()) return false;
    const bool written = temps_[k]->write(bytes);
    if (!written) failed_ = files_[k];
    return written;
}

bool TsaveSet::commit() {
    if (!claimed_ || !failed_.empty()) return false;
    // What a rename could not replace (a folder, say) is found before the journal.
    for (std::size_t k = 0; k < files_.size(); ++k) {
        struct stat info {};
        const bool replaceable = ::lstat(files_[k].c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
        if (!replaceable || !temps_[k]->flush()) {
            failed_ = files_[k];
            return false;
        }
    }
    const std::string stem = stemOf(files_.front());
    std::string suffixes;
    for (const std::string& file : files_) suffixes += file.substr(stem.size()) + "\n";
    if (!saveFileAtomically(savedSetMark(files_.front()), suffixes)) {
        failed_ = savedSetMark(files_.front());
        return false;
    }
    flushFolder(files_.front());
    // Saved: from here on a kill leaves the journal, which completes the renames. The
    // temporaries stay locked until all are renamed, so that no reader completes them meanwhile.
    for (std::size_t k = 0; k < files_.size(); ++k)
        if (std::rename(temps_[k]->path().c_str(), files_[k].c_str()) != 0) {
            failed_ = files_[k];
            return false;
        }
    flushFolder(files_.front());
    return std::remove(savedSetMark(files_.front()).c_str()) == 0;
}
