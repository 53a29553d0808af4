/*
 * Works out the file picker's texts and choices from three shared fields: the allowed types in
 * filter, the default type in fdef and the mode in pickmode. typeEntries may add the default type
 * to filter, so it should run before anything that counts or searches the allowed types. okState
 * builds on saveName, which in turn falls back on defaultExtension; the free functions keep no
 * state.
 */
#include "controls/i_filepickstate.h"

#include "foundation/i_base_os.h"
#include "foundation/i_network2.h"

// A path that doesn't start with "/" gives no segments. "/home/ann" gives "/" at 0, "home" at 1
// with length 4 and folder "/home/", and "ann" at 6 with length 3 and folder "/home/ann/".
std::vector<TpathSegment> pathSegments(const std::string& path) {
    std::vector<TpathSegment> segments;
    if (path.empty() || path.front() != '/') return segments;
    segments.push_back({0, 1, "/"});
    std::size_t from = 1;
    while (from < path.size()) {
        const std::size_t cut = path.find('/', from);
        const std::size_t end = cut == std::string::npos ? path.size() : cut;
        // Doubled or trailing slashes leave an empty name between two cuts, which gets no segment.
        if (end > from) segments.push_back({from, end - from, path.substr(0, end) + "/"});
        from = end + 1;
    }
    return segments;
}

std::string newFolderName(const std::string& folder) {
    std::string dir = folder;
    Tos::appendBackslash(dir);
    const std::string base = os->wd("general", "New folder");
    std::string name = base;
    // A file blocks a name just as a folder does, so both are tested before the number goes up.
    for (int n = 1; os->FileExists(dir + name) || os->DirectoryExists(dir + name); ++n)
        name = base + " " + std::to_string(n);
    return name;
}

std::vector<TtypeEntry> TfilePickState::typeEntries() {
    // The combined entry's id, 256, lies outside the filter's bits and must not be set as a type.
    if (fdef >= 0 && fdef < 256) filter.set(static_cast<std::size_t>(fdef));
    std::vector<TtypeEntry> entries;
    std::string patterns;
    for (int code = 0; code < 256; ++code) {
        if (!filter.test(static_cast<std::size_t>(code))) continue;
        entries.push_back({os->fileDescription(code), code});
        patterns += (patterns.empty() ? "*." : ",*.") + Tos::getEXT(code);
    }
    if (entries.size() > 1) entries.push_back({patterns, allTypesEntry});
    return entries;
}

std::string TfilePickState::defaultExtension() const {
    if (fdef != allTypesEntry) return Tos::getEXT(fdef);
    for (int code = 0; code < 255; ++code)
        if (filter.test(static_cast<std::size_t>(code))) return Tos::getEXT(code);
    return "*";
}

std::string TfilePickState::saveName(const std::string& folder, const std::string& typed) const {
    const std::string text = Tos::Trim(typed);
    const std::size_t stop = text.find('.');
    // Without a full stop, stop is npos and substr takes the whole text. "plan.v2.pdf" has the
    // prefix "plan", while ".pdf" has none and so names no file.
    const std::string prefix = text.substr(0, stop);
    if (prefix.empty()) return "";
    std::string dir = folder;
    Tos::appendBackslash(dir);
    const int type = stop == std::string::npos ? 0 : os->getFileType(text);
    const bool allowed = type > 0 && type < 255 && filter.test(static_cast<std::size_t>(type));
    return dir + (allowed ? text : prefix + "." + defaultExtension());
}

TokState TfilePickState::okState(const std::string& folder, const std::string& typed) const {
    TokState ok;
    const std::string name = saveName(folder, typed);
    ok.exists = !name.empty() && os->FileExists(name);
    ok.enabled = !Tos::Trim(typed).empty();
    if (ok.exists) {
        // Red warns of an overwrite, so an existing file in open-or-new mode just reads "Open".
        ok.red = pickmode == saveMode;
        ok.caption = os->wd("general", ok.red ? "Overwrite existing file" : "Open");
    } else {
        ok.caption = os->wd("general", "Create new file");
    }
    return ok;
}

std::string TfilePickState::countLine(int filecnt) {
    const std::string found = filecnt == 0   ? os->wd("general", "no files found")
                              : filecnt == 1 ? os->wd("general", "1 file found")
                                             : std::to_string(filecnt) + " " + os->wd("general", "files found");
    if (typecnt() <= 1 && fileMode()) return os->fileDescription(fdef) + " - " + found;
    return found + " (*." + Tos::getEXT(fdef) + ")";
}

std::string TfilePickState::openTitle(bool multiselect) {
    std::string title = os->wd("general", multiselect ? "Choose one or more files" : "Choose file");
    if (typecnt() <= 1) title += " - " + os->fileDescription(fdef);
    return title;
}

bool canWrite(const std::string& filename) {
    if (os->FileExists(filename)) return !os->FileInUse(filename);
    return WriteAccess(Tos::ExtractFilePath(filename));
}
