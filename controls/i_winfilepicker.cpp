/*
 * Turns the picker's fields into one dialog request and the answer back into names and lists.
 * Opening and saving share run; saving proposes the current file name and rules out multiple
 * selection. After a cancel the lists are empty, while the file name and the multiname keep their
 * earlier values.
 */
#include "controls/i_winfilepicker.h"

#include "controls/i_filebuttonstate.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "platform/file_dialog.h"

namespace {

Trecent& recentFiles() {
    if (!recent) recent = new Trecent();
    return *recent;
}

}  // namespace

std::string TwinFilePicker::getgroupdir(const std::string& group) {
    std::string dir = recentFiles().getrecent(group);
    // "/data/maps/" becomes "/data/maps"; a lone "/" is kept, since stripping it would leave no
    // folder.
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void TwinFilePicker::setgroupdir(const std::string& group, const std::string& folder) {
    recentFiles().setRecent(group, folder);
}

bool TwinFilePicker::open(const std::string& group) { return run(group, false); }

bool TwinFilePicker::save(const std::string& group) { return run(group, true); }

bool TwinFilePicker::run(const std::string& group, bool asSave) {
    flist.clear();
    fslist.clear();
    // The group's folder is used only when none is set. As fpath holds the chosen folder
    // afterwards, the next run starts there, even for another group.
    if (fpath.empty()) fpath = getgroupdir(group);
    plat::FileDialogRequest request;
    request.save = asSave;
    request.startFolder = fpath;
    if (asSave) request.fileName = fname;
    const TfileFilters filters = fileDialogFilters(filter, defaultext, asSave);
    for (const TfileFilter& f : filters.items) request.filters.push_back({f.description, f.pattern});
    request.filterIndex = filters.index;
    // A default type of 0 means none; a type outside the filter or with the extension "*" gives no
    // suffix either.
    if (defaultext > 0 && filter[static_cast<std::size_t>(defaultext)] && Tos::getEXT(defaultext) != "*")
        request.defaultSuffix = Tos::getEXT(defaultext);
    request.multiSelect = multiselect && !asSave;
    request.overwritePrompt = wantOverwritePrompt;
    const std::vector<std::string> chosen = plat::chooseFiles(request);
    if (chosen.empty()) return false;
    fname = chosen.front();
    fpath = Tos::ExtractFilePath(fname);
    fmulti = fpath;
    for (const std::string& file : chosen) {
        flist.add(file);
        fslist.add(Tos::ExtractFileName(file));
        // Choosing a.txt and b.txt in /data/ gives "/data/|a.txt|b.txt".
        fmulti += "|" + Tos::ExtractFileName(file);
    }
    if (!group.empty()) setgroupdir(group, fpath);
    return true;
}
