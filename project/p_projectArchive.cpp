// The files a project uses and the project packed with them into one zip archive: a copy
// of the project file written with its paths fitted to the archive (a temporary file of the
// instance's own, removed on every way out), then every file, ECW images through copies.
#include <set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_zip.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "project/p_tempFile.h"

namespace {

constexpr int kEcwType = 14;
const std::string kRoot = "<root>", kRootParent = "<root parent>";

// The page item and its children, depth first: each item's file names.
void addPageFiles(const TpageItem& item, std::set<std::string>& files) {
    std::string names = item.filename();
    while (!names.empty()) {
        const std::string name = Tos::GetnextEx(names, '|', false);
        if (!name.empty()) files.insert(name);
    }
    for (int i = 0; i < item.getcount(); ++i) addPageFiles(*item.getItem(i), files);
}

// The name of the folder itself, without its parent and separator.
std::string folderName(const std::string& dir) {
    std::string name = dir;
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    return Tos::ExtractFileName(name);
}

}  // namespace

void Tproject::getFileList(TStringList& list) const {
    list.clear();
    std::set<std::string> files;
    if (fmap) {
        TStringList mapFiles;
        fmap->getFileList(mapFiles);
        for (int i = 0; i < mapFiles.count(); ++i)
            if (!mapFiles[i].empty()) files.insert(mapFiles[i]);
    }
    if (page) addPageFiles(*page, files);
    for (const std::string& file : files) list.add(file);
}

bool Tproject::saveToZip(const std::string& zipfile, bool withPaths) {
    const std::string root = fname.empty() ? std::string() : fdir;
    withPaths = withPaths && !fname.empty();
    const std::string title = Tos::ExtractFilePrefix(fname.empty() ? zipfile : fname);
    TtempFile copy("geo");
    // The copy is written as a save would write it; the project itself stays as it was.
    const std::string keptName = fname, keptDir = fdir, keptParent = fparentdir;
    const int keptId = id;
    const TStringList keptMetadata = metadata;
    bool written = false;
    {
        TscopedValue<std::string> tokenPath(os->entokenPath, withPaths ? "<other>" : kRoot);
        TscopedValue<std::string> tokenDir(os->entokenDir, withPaths ? root : std::string());
        written = !copy.path().empty() && writeProject(copy.path(), title, false);
    }
    fname = keptName;
    fdir = keptDir;
    fparentdir = keptParent;
    id = keptId;
    metadata = keptMetadata;
    if (!written) return false;

    TStringList files;
    getFileList(files);
    std::vector<std::string> entries(static_cast<std::size_t>(files.count()));
    std::string top;
    if (withPaths) {
        TscopedValue<std::string> tokenPath(os->entokenPath, "<other>");
        TscopedValue<std::string> tokenDir(os->entokenDir, root);
        TscopedValue<bool> tokensOn(os->doNotEntoken, false);
        for (int i = 0; i < files.count(); ++i) entries[i] = os->enToken(root, files[i]);
        for (const std::string& entry : entries)
            if (entry.starts_with(kRootParent)) top = folderName(root) + "/";
        for (std::string& entry : entries)
            entry = entry.starts_with(kRootParent) ? entry.substr(kRootParent.size())
                                                   : top + entry.substr(entry.starts_with(kRoot) ? kRoot.size() : 0);
    } else {
        for (int i = 0; i < files.count(); ++i) entries[i] = Tos::ExtractFileName(files[i]);
    }

    Tzip zip;
    zip.add(copy.path(), top + title + ".geo");
    std::vector<std::unique_ptr<TtempFile>> imageCopies;
    std::string missing;
    for (int i = 0; i < files.count(); ++i) {
        std::string file = files[i];
        if (!os->FileExists(file)) {
            missing += "\n" + file;
            continue;
        }
        if (os->getFileType(file) == kEcwType) {
            imageCopies.push_back(std::make_unique<TtempFile>(Tos::ExtractFileExt(file)));
            if (imageCopies.back()->path().empty() || !os->copyfile(file, imageCopies.back()->path())) {
                missing += "\n" + file;
                continue;
            }
            file = imageCopies.back()->path();
        }
        zip.add(file, entries[static_cast<std::size_t>(i)]);
    }
    // Zipped into a temporary beside the archive and renamed over it when whole: a failure
    // leaves an earlier archive as it was.
    TsaveTemporary temporary(zipfile);
    std::string failure = temporary.claimed() ? std::string() : "no temporary file";
    if (failure.empty()) try {
            zip.zip(temporary.path());
            if (!temporary.commit()) failure = "not renamed";
        } catch (const std::exception& e) {
            failure = e.what();
        }
    if (!failure.empty()) {
        reportError(os->wd("project", "The archive could not be written") + ": " + zipfile + " (" + failure + ")");
        return false;
    }
    if (!missing.empty()) reportWarning(os->wd("project", "These files are not in the archive:") + missing);
    return true;
}
