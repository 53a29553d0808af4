/*
 * Joins the arguments into one absolute path and asks the file manager to show it; when that
 * fails, a folder goes to the default opener.
 */
#include "companions/explorer_launcher/p_explorerLauncher.h"

#include <filesystem>

#include "platform/file_manager.h"
#include "platform/shell.h"

namespace fs = std::filesystem;

std::string launcherPath(const std::vector<std::string>& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size() && i < 2; ++i) joined += args[i];
    if (joined.empty()) return {};
    std::error_code error;
    const fs::path absolute = fs::absolute(joined, error);
    return error ? joined : absolute.string();
}

int runExplorerLauncher(const std::vector<std::string>& args) {
    const std::string path = launcherPath(args);
    if (path.empty() || plat::showInFileManager(path)) return 0;
    std::error_code error;
    const fs::path item(path);
    // A folder is opened itself, anything else by its parent; with the error code, a missing item
    // counts as a file instead of throwing.
    plat::openWithDefault(fs::is_directory(item, error) ? item.string() : item.parent_path().string());
    return 0;
}
