/*
 * Locates the main program's folders and lists its running instances from the ini files it leaves
 * behind. The stores are opened read-only, so looking never alters those files. Each handle text
 * returned by instanceHandles can be cut by parseInstanceHandle into a process id and a channel
 * name, and the id tested with processRunning.
 */
#include "foundation/i_base_instances.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "foundation/i_base_ini.h"
#include "platform/system.h"

std::string mainLogFolder() { return plat::specialFolder(5) + "Quorvale/configuration/" + mainSessionName + "/"; }

std::string mainConfigFolder() {
    return TQVini(mainLogFolder() + "settings.ini", true).readString("locations", "config directory", "");
}

std::string instanceHandle(long pid, const std::string& channel) { return std::to_string(pid) + " " + channel; }

// "4711 main" gives 4711 and "main"; the channel is everything after the first blank. The outputs
// may be set even when the result is false.
bool parseInstanceHandle(const std::string& handle, long& pid, std::string& channel) {
    const std::size_t blank = handle.find(' ');
    if (blank == 0 || blank == std::string::npos) return false;
    const std::string number = handle.substr(0, blank);
    // At most 9 digits, so std::stol cannot overflow.
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9) return false;
    pid = std::stol(number);
    channel = handle.substr(blank + 1);
    return pid > 0 && !channel.empty() && channel.find('/') == std::string::npos;
}

bool processRunning(long pid) {
    if (pid <= 0) return false;
    // Signal 0 sends nothing and only checks; EPERM means the process exists but may not be
    // signalled by this user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::vector<std::string> instanceHandles(const std::string& sessionIniFile) {
    TQVini ini(sessionIniFile, true);
    TStringList names;
    ini.ReadSections(names);
    std::vector<std::pair<long, std::string>> numbered;
    for (int i = 0; i < names.count(); ++i) {
        const std::string& name = names[i];
        if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) continue;
        numbered.emplace_back(std::stol(name), ini.readString(name, "handle", ""));
    }
    // Sorted by number, not text, so 10 follows 9; equal numbers such as "7" and "07" keep their
    // file order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> handles;
    for (auto& [number, handle] : numbered) handles.push_back(std::move(handle));
    return handles;
}
