/*
 * Reads folders from disk and renames or trashes what they hold, for both the listing and the
 * folder tree. The helpers walk a folder through forEachEntry, so an unreadable folder gives short
 * or empty results rather than errors. TdirListing keeps the last folder read in fpath, with items
 * and filecnt describing it; setpath must run before rename or trashItems, which build their paths
 * from fpath.
 */
#include "controls/i_dirlisting.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_date.h"
#include "foundation/i_network2.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;

// Divides by 1024 until the value drops below 1024 or the unit is Gb: 1572864 bytes become 1536,
// then 1.5 with unit 1, giving 1.5 Mb. Gb is the last unit, so 2048 Gb is not shortened further.
std::string fileSizeText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    static const char* const units[] = {" Kb", " Mb", " Gb"};
    double size = bytes / 1024.0;
    int unit = 0;
    while (unit < 2 && size >= 1024) {
        size /= 1024;
        ++unit;
    }
    return os->DoubleToStr(size, 1) + units[unit];
}

namespace {

// Calls visit for each entry of dir until it returns false; a folder that cannot be read, or
// stops being readable, ends the walk without an error.
template <class Visit>
void forEachEntry(const std::string& dir, Visit visit) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (!visit(*it)) return;
}

bool isFolder(const fs::directory_entry& entry) {
    std::error_code error;
    // Links are followed, so a link to a folder counts as a folder; an entry that cannot be
    // examined does not.
    return entry.is_directory(error);
}

// A folder whose name starts with "." or whose attributes cannot be read.
bool hiddenFolder(const fs::directory_entry& entry, const std::string& name) {
    struct stat info {};
    return name.front() == '.' || ::stat(entry.path().c_str(), &info) != 0;
}

}  // namespace

std::vector<TsubFolder> subFolders(const std::string& dir) {
    std::vector<TsubFolder> found;
    forEachEntry(dir, [&found](const fs::directory_entry& entry) {
        if (!isFolder(entry)) return true;
        const std::string name = entry.path().filename().string();
        found.push_back({name, hiddenFolder(entry, name)});
        return true;
    });
    return found;
}

bool hasSubDir(const std::string& dir) {
    bool found = false;
    // The walk goes on while found is false, so it stops at the first folder instead of reading
    // the rest.
    forEachEntry(dir, [&found](const fs::directory_entry& entry) { return !(found = isFolder(entry)); });
    return found;
}

bool isUseableDir(const std::string& path, bool asSave) { return asSave ? WriteAccess(path) : ReadAccess(path); }

bool renameInFolder(const std::string& folder, const std::string& name, const std::string& newName) {
    if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos) return false;
    std::string dir = folder;
    Tos::appendBackslash(dir);
    const std::string from = dir + name, to = dir + newName;
    // The kernel checks for an existing target and renames in one step, so a file created in
    // between is not overwritten. Where the file system lacks this flag the call fails, and so
    // does keeping the same name.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

namespace {

std::string timeText(TDateTime dt) { return dateman->shortDateStrDT(dt) + " " + dateman->TimeStrDT(dt, true); }

TdirItem fileItem(const fs::directory_entry& entry) {
    Tos::TfileFacts facts;
    os->FileFacts(entry.path().string(), facts);
    return {entry.path().filename().string(), false, fileSizeText(facts.size), timeText(facts.modified),
            timeText(facts.created)};
}

}  // namespace

void TdirListing::setpath(const std::string& value) {
    fpath = value;
    Tos::appendBackslash(fpath);
    filecnt = 0;
    items.clear();
    std::vector<TdirItem> files;
    const bool any = filter.test(255);
    const auto allowed = [this](const fs::directory_entry& entry) {
        const int type = os->getFileType(entry.path().string());
        // 255 is kept out of the test because in filter it means every file, not a type.
        return type >= 0 && type < 255 && filter.test(type);
    };
    forEachEntry(fpath, [&](const fs::directory_entry& entry) {
        std::error_code error;
        if (isFolder(entry)) {
            const std::string name = entry.path().filename().string();
            if (!hiddenFolder(entry, name)) items.push_back({name, true, "", "", ""});
        } else if (entry.is_regular_file(error) && (any || allowed(entry))) {
            // Files wait in their own list so that the folders come first, whatever order the disk
            // gives.
            files.push_back(fileItem(entry));
        }
        return true;
    });
    filecnt = static_cast<int>(files.size());
    std::move(files.begin(), files.end(), std::back_inserter(items));
}

bool TdirListing::rename(const std::string& caption, const std::string& name) {
    if (!renameInFolder(fpath, caption, name)) {
        reportSound();
        return false;
    }
    for (TdirItem& item : items)
        if (item.caption == caption) item.caption = name;
    return true;
}

bool TdirListing::trashItems(const std::vector<std::string>& captions) {
    if (captions.empty()) return false;
    const std::string what =
        captions.size() == 1 ? "\"" + captions.front() + "\"" : std::to_string(captions.size()) + " " + os->wd("general", "files");
    if (!reportQuestion(os->wd("general", "Move to the trash") + ": " + what + "?")) return false;
    // Results are not collected: reading the folder again shows which items are still there.
    for (const std::string& caption : captions) plat::moveToTrash(fpath + caption);
    setpath(fpath);
    return true;
}
