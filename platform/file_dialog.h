#pragma once
// The desktop's open and save dialogs. Tests (and runs without a screen) answer them through a
// hook.
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct FileDialogFilter {
    std::string description;  // "Quorvale Drawing file (*.dra)"; the pattern is added when missing
    std::string pattern;      // "*.dra"
};

struct FileDialogRequest {
    bool save = false;
    std::string startFolder;  // empty: the dialog's own default
    std::string fileName;     // the name a save dialog starts with
    std::vector<FileDialogFilter> filters;
    int filterIndex = 0;         // 1-based position of the filter shown first; 0: the first
    std::string defaultSuffix;   // added to a name typed without one
    bool multiSelect = false;    // open only
    bool overwritePrompt = false;  // save only: ask before choosing an existing file
};

// Answers the full names of the chosen files, none for cancel.
using FileDialogHook = std::function<std::vector<std::string>(const FileDialogRequest&)>;

std::vector<std::string> chooseFiles(const FileDialogRequest& request);
FileDialogHook setFileDialogHook(FileDialogHook hook);

}  // namespace plat
