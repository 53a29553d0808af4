#include "app/p_log.h"

#include <filesystem>
#include <system_error>

#include "foundation/i_base_log.h"
#include "foundation/i_base_savefile.h"
#include "platform/system.h"

Tlog* startLog = nullptr;

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

}  // namespace

Tlog::Tlog(std::string dir) {
    if (dir.empty()) dir = LocationOf(5) + "Quorvale/";
    logdir = withSlash(std::move(dir));
    makeFolders(logdir);
    logcnt = tickCount();
}

Tlog::~Tlog() { save(); }

void Tlog::log(const std::string& s) {
    list.push_back(std::to_string(tickCount() - logcnt) + " " + s);
    if (saveEachTime) save();
    if (list.size() <= maxLines) return;
    std::vector<std::string> kept;
    kept.reserve(list.size() - keptFrom + 2);
    kept.push_back(list.front());
    kept.emplace_back("purged");
    kept.insert(kept.end(), list.begin() + keptFrom, list.end());
    list.swap(kept);
}

bool Tlog::save() const {
    std::string text;
    for (const std::string& line : list) text += line + "\n";
    return saveFileAtomically(path(), text);
}

std::string Tlog::LocationOf(int code) { return plat::specialFolder(code); }

bool Tlog::makeFolders(const std::string& dir) {
    std::string path = dir;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    if (path.size() < 3) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool keepPreviousLog(const std::string& dir) {
    const std::string folder = withSlash(dir);
    const std::filesystem::path current = folder + "log.txt";
    std::error_code ec;
    if (!std::filesystem::exists(current, ec)) return true;
    std::filesystem::rename(current, folder + "log.previous.txt", ec);
    return !std::filesystem::exists(current, ec);
}
