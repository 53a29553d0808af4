/*
 * Numbers the live layer's crash copies and tells those of running instances from those left by
 * dead ones. The stored counter gives a number, the number gives the file name, and a mark beside
 * the copy holds the handle that the instance link can test. Scans of the application folder pass
 * over files whose names do not fit and then look at the marks. takeNext must come before the copy
 * is written and release ends the claim; in between, number_ keeps the instance from listing its
 * own copy as left behind.
 */
#include "app/m_crashCopies.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "app/p_fileLock.h"
#include "app/p_session.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "project/p_project.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* counterSection = "configuration";
constexpr const char* counterKey = "session";

// The number n, as its digits, of a file named "live layer " + n + ending; empty for any other name.
std::string copyNumber(const std::string& file, std::string_view ending) {
    constexpr std::string_view head = "live layer ";
    // "live layer 12.dra" has 17 characters, 11 of head and 4 of ending, which leaves "12". The
    // size test demands at least one character between them, so head and ending cannot overlap.
    if (file.size() <= head.size() + ending.size() || !file.starts_with(head) || !file.ends_with(ending)) return {};
    std::string digits = file.substr(head.size(), file.size() - head.size() - ending.size());
    const bool whole = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    return whole ? digits : std::string();
}

}  // namespace

TcrashCopies::TcrashCopies(std::string settingsFile, TinstanceLink& link)
    : settingsFile_(std::move(settingsFile)), link_(link) {}

std::string TcrashCopies::markOf(const std::string& copy) {
    return Tos::ExtractFilePath(copy) + Tos::ExtractFilePrefix(copy) + ".owner";
}

int TcrashCopies::stored() const {
    TQVini ini(settingsFile_, true);
    return ini.readInteger(counterSection, counterKey, 0);
}

bool TcrashCopies::live(const std::string& copy) const {
    const std::string mark = markOf(copy);
    // No mark, an empty mark and a handle that does not answer count alike as dead.
    if (!os->FileExists(mark)) return false;
    const std::string handle = os->ReadTextFile(mark);
    return !handle.empty() && link_.live(handle);
}

std::vector<std::string> TcrashCopies::leftBehind() const {
    std::vector<std::pair<long long, std::string>> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(os->appDataDir(), error)) {
        const std::string digits = copyNumber(entry.path().filename().string(), ".dra");
        // Nine digits at most keep stoll far from overflow.
        if (!entry.is_regular_file(error) || digits.empty() || digits.size() > 9) continue;
        const long long n = std::stoll(digits);
        if (n == number_ && number_ > 0) continue;  // this instance's own
        if (!live(entry.path().string())) found.emplace_back(n, entry.path().string());
    }
    // Sorted as numbers, so copy 9 comes before copy 10.
    std::sort(found.begin(), found.end());
    std::vector<std::string> copies;
    for (auto& f : found) copies.push_back(std::move(f.second));
    return copies;
}

void TcrashCopies::dropDeadMarks() const {
    std::vector<std::string> dead;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(os->appDataDir(), error)) {
        const std::string file = entry.path().filename().string();
        if (copyNumber(file, ".owner").empty()) continue;
        const std::string copy = entry.path().parent_path().string() + "/" + Tos::ExtractFilePrefix(file) + ".dra";
        if (!os->FileExists(copy) && !live(copy)) dead.push_back(entry.path().string());
    }
    // Deleted after the scan, so the folder does not change under the iterator.
    for (const std::string& mark : dead) os->deletefile(mark);
}

void TcrashCopies::remove(const std::string& copy) const {
    os->deletefile(copy);
    if (os->FileExists(markOf(copy))) os->deletefile(markOf(copy));
}

std::string TcrashCopies::takeNext() {
    int next = 0;
    const bool stored = changeIniLocked(settingsFile_, [&next](TQVini& ini) {
        // A stored 7 gives 8; a negative value counts as 0 and gives 1.
        next = std::max(ini.readInteger(counterSection, counterKey, 0), 0) + 1;
        ini.writeInteger(counterSection, counterKey, next);
        return true;
    });
    if (!stored) {
        log("** crash-copy counter not stored");
        return {};
    }
    // Set once the counter is stored; a failed store leaves number_ as it was.
    number_ = next;
    const std::string copy = liveLayerCopyName(next);
    if (!os->WriteTextFile(markOf(copy), link_.ownHandle())) log("** no owner mark for " + copy);
    return copy;
}

void TcrashCopies::release(bool keepCopy) {
    if (number_ <= 0) return;
    const std::string copy = liveLayerCopyName(number_);
    if (!keepCopy && os->FileExists(copy)) os->deletefile(copy);
    if (os->FileExists(markOf(copy))) os->deletefile(markOf(copy));
    // A second release finds 0 and returns.
    number_ = 0;
}
