#pragma once
// The folder picker.
#include <string>

extern std::string lg_StartFolder;  // where the picker opens

// The picker itself: the chosen folder, or an empty text on cancel.
std::string BrowseForFolder(const std::string& browseTitle, const std::string& initialFolder, bool mayCreateNewFolder);
// On a choice, selectedDir gets the folder and the answer is true; on cancel it stays as it was.
bool selectDir(const std::string& caption, const std::string& startdir, std::string& selectedDir, bool allownew = false);
