/*
 * Finds or makes a folder that only the current user can enter. The preferred path is built one
 * level at a time, and each level is checked before the next is made inside it. If a level fails,
 * a freshly named folder is tried and the change is logged and reported.
 */
#include "foundation/i_base_tempfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "foundation/i_base_log.h"
#include "foundation/i_base_report.h"

namespace {

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string userTmp() {
    return withSlash(std::filesystem::temp_directory_path().string()) + "Quorvale-" + std::to_string(::geteuid());
}

// Makes and checks each folder from base down through the folders of below ("a/b/").
bool makePrivateChain(std::string folder, const std::string& below) {
    // The base itself must pass too, so a runtime folder open to others is refused as a whole.
    if (!makePrivateFolder(folder)) return false;
    // Each turn adds one part with its slash: "a/b/" checks a, then a/b. Text after the last slash
    // would be ignored.
    for (std::size_t start = 0, end; (end = below.find('/', start)) != std::string::npos; start = end + 1) {
        folder += below.substr(start, end - start + 1);
        if (!makePrivateFolder(folder)) return false;
    }
    return true;
}

}  // namespace

bool makePrivateFolder(const std::string& folder) {
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();  // a trailing "/" would follow a link
    // An existing name is no failure yet; the lstat below decides whether it is acceptable.
    if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat looks at the name itself, so a link fails the folder test; any permission bit for
    // group or others also fails.
    return ::lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

std::string privateTempFolder(const std::string& app) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool inRuntime = runtime && *runtime == '/';
    const std::string base = inRuntime ? withSlash(runtime) : userTmp() + "/";
    const std::string below = (inRuntime ? "Quorvale/" : "") + app + "/";
    if (makePrivateChain(base, below)) return base + below;
    // mkdtemp replaces the Xs in place, so fresh then holds the real name.
    std::string fresh = userTmp() + "-XXXXXX";
    const bool made = ::mkdtemp(fresh.data()) != nullptr && makePrivateChain(fresh + "/", app + "/");
    const std::string instead = made ? fresh + "/" + app + "/" : std::string();
    log("** temporary folder refused: " + base + below);
    reportError("The temporary folder " + base + below + " is open to other users or not yours; " +
                (made ? "the folder " + instead + " is used instead." : "no other could be made."));
    // Empty when the second attempt failed too, so callers must test for it.
    return instead;
}
