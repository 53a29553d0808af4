#pragma once
// The desktop's folder picker. Tests (and runs without a screen) answer it through a hook.
#include <functional>
#include <string>

namespace plat {

struct FolderDialogRequest {
    std::string caption;
    std::string startFolder;  // empty: the picker's own default
    bool allowNewFolder = false;
};

// Answers the chosen folder, or an empty text for cancel.
using FolderDialogHook = std::function<std::string(const FolderDialogRequest&)>;

std::string chooseFolder(const FolderDialogRequest& request);
FolderDialogHook setFolderDialogHook(FolderDialogHook hook);

}  // namespace plat
