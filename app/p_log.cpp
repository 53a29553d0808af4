/*
 * Collects log lines in memory and brings the file up to date on save, either appending the new
 * lines or replacing the file whole. saved_ is the index of the first line the file lacks, and
 * rewrite_ overrides it when the list no longer continues the file. Adding a line may save first
 * and purge afterwards; the destructor saves what remains.
 */
#include "app/p_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/i_base_log.h"
#include "platform/system.h"

Tlog* startLog = nullptr;

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

}  // namespace

Tlog::Tlog(std::string dir) {
    if (dir.empty()) dir = LocationOf(5) + "Quorvale/";
    logdir = withSlash(std::move(dir));
    makeFolders(logdir);
    logcnt = tickCount();
}

Tlog::~Tlog() { save(); }

void Tlog::log(const std::string& s) {
    list.push_back(std::to_string(tickCount() - logcnt) + " " + s);
    if (saveEachTime) save();
    // At 1001 lines the list shrinks to 203: the first, "purged" and the 201 lines from index 800
    // to 1000.
    if (list.size() <= maxLines) return;
    std::vector<std::string> kept;
    kept.reserve(list.size() - keptFrom + 2);
    kept.push_back(list.front());
    kept.emplace_back("purged");
    kept.insert(kept.end(), list.begin() + keptFrom, list.end());
    list.swap(kept);
    // The purge shifts the indexes, so saved_ no longer tells which lines the file holds.
    rewrite_ = true;
}

namespace {

bool writeAll(int fd, const std::string& text) {
    // One write may take only part of the text, so the loop goes on from the first byte not yet
    // taken.
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool Tlog::save() const {
    // New lines are appended; after a purge the file is written anew through a temporary
    // renamed over it, so that a killed run leaves a whole log.
    const bool whole = rewrite_ || saved_ > list.size();
    std::string text;
    for (std::size_t i = whole ? 0 : saved_; i < list.size(); ++i) text += list[i] + "\n";
    const std::string target = path(), temp = target + ".saving";
    const int fd = whole ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)
                         : ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool written = writeAll(fd, text);
    // The close stands first in the expression so that the descriptor is released even after a
    // failed write.
    written = ::close(fd) == 0 && written;
    if (whole) {
        written = written && ::rename(temp.c_str(), target.c_str()) == 0;
        if (!written) ::unlink(temp.c_str());
    }
    if (!written) return false;
    // Reached only on success, so after a failure the same lines are due again at the next save.
    saved_ = list.size();
    rewrite_ = false;
    return true;
}

std::string Tlog::LocationOf(int code) { return plat::specialFolder(code); }

bool Tlog::makeFolders(const std::string& dir) {
    std::string path = dir;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    if (path.size() < 3) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Judged by the folder itself, as create_directories also returns false for one that already
    // exists.
    return std::filesystem::is_directory(path, ec);
}

bool keepPreviousLog(const std::string& dir) {
    const std::string folder = withSlash(dir);
    const std::filesystem::path current = folder + "log.txt";
    std::error_code ec;
    if (!std::filesystem::exists(current, ec)) return true;
    std::filesystem::rename(current, folder + "log.previous.txt", ec);
    return !std::filesystem::exists(current, ec);
}
