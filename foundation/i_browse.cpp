/*
 * Passes requests for a folder to the platform's dialog and keeps the latest starting folder in
 * lg_StartFolder, a global that each call overwrites, even when the user cancels.
 */
#include "foundation/i_browse.h"

#include "platform/folder_dialog.h"

std::string lg_StartFolder;

std::string BrowseForFolder(const std::string& browseTitle, const std::string& initialFolder, bool mayCreateNewFolder) {
    lg_StartFolder = initialFolder;
    return plat::chooseFolder({browseTitle, lg_StartFolder, mayCreateNewFolder});
}

bool selectDir(const std::string& caption, const std::string& startdir, std::string& selectedDir, bool allownew) {
    const std::string chosen = BrowseForFolder(caption, startdir, allownew);
    if (chosen.empty()) return false;
    selectedDir = chosen;
    return true;
}
