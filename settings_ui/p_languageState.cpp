/*
 * Builds the language list from two folders and turns the user's actions on it into preference
 * writes and file copies. fill() has to run first, because choose() and import() check against the
 * names it gathers. The shipped folder is read before the user's, so its names come first and its
 * spelling of a shared name wins. File names are appended straight to the folder strings, which
 * must therefore end in a path separator.
 */
#include "settings_ui/p_languageState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/i_base_savefile.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/text.h"
#include "project/p_preferences.h"

namespace fs = std::filesystem;

namespace {

bool readFileBytes(const std::string& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Guards import() only; the listing leaves out just the second name, so English can be chosen.
bool isReserved(const std::string& fileName) {
    return plat::sameTextNoCase(fileName, "English.txt") || plat::sameTextNoCase(fileName, "epsg list.txt");
}

// Sorts the folder's names on their own, so names already listed keep their places and new ones
// follow. With Dutch and English listed, a folder holding english.txt and Czech.txt adds only
// Czech, at the end.
void addNamesOf(const std::string& folder, std::vector<std::string>& names) {
    std::error_code e;
    std::vector<std::string> found;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, e)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file(e) || file.size() <= 4) continue;
        if (!plat::sameTextNoCase(file.substr(file.size() - 4), ".txt") || plat::sameTextNoCase(file, "epsg list.txt"))
            continue;
        found.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(found.begin(), found.end());
    for (const std::string& name : found)
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return plat::sameTextNoCase(n, name); }))
            names.push_back(name);
}

}  // namespace

TlanguageState::TlanguageState(Tpreferences& prefs, std::string shippedFolder, std::string userFolder)
    : prefs_(prefs), shipped_(std::move(shippedFolder)), user_(std::move(userFolder)) {}

void TlanguageState::fill() {
    names_.clear();
    addNamesOf(shipped_, names_);
    addNamesOf(user_, names_);
    const std::string current = prefs_.read("language", "English");
    // The first name stands in when the stored one is not listed, which includes a difference in
    // case; -1 means there are no names.
    chosen_ = names_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == current) chosen_ = static_cast<int>(i);
}

void TlanguageState::choose(int index) {
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    chosen_ = index;
    prefs_.write("language", names_[static_cast<std::size_t>(index)]);
    reportNotice(os->wd("preferences", "Quorvale must be restarted for this change to be applied"));
}

bool TlanguageState::import(const std::string& file) {
    const std::string fileName = fs::path(file).filename().string();
    if (fileName.size() <= 4) return false;
    const std::string name = fileName.substr(0, fileName.size() - 4);
    if (isReserved(fileName)) {
        reportError(os->wd("preferences", "A language file of that name comes with Quorvale and is kept") + ": " + fileName);
        return false;
    }
    const bool listed =
        std::any_of(names_.begin(), names_.end(), [&](const std::string& n) { return plat::sameTextNoCase(n, name); });
    // Asked before any disk work, so declining leaves the user's folder untouched.
    if (listed && !reportQuestion(os->wd("preferences", "Replace the language file") + " " + fileName + "?")) return false;
    std::string bytes;
    os->MakeDirectory(user_);
    if (!readFileBytes(file, bytes) || !saveFileAtomically(user_ + fileName, bytes)) {
        reportError(os->wd("preferences", "The language file could not be copied") + ": " + file);
        return false;
    }
    // Appending keeps the index in chosen_ valid; the next fill() puts the name in its sorted
    // place.
    if (!listed) names_.push_back(name);
    return true;
}

bool TlanguageState::create(const std::string& target) {
    std::string bytes;
    const std::string english = fs::exists(user_ + "English.txt") ? user_ + "English.txt" : shipped_ + "English.txt";
    if (!readFileBytes(english, bytes) || !saveFileAtomically(target, bytes)) {
        reportError(os->wd("preferences", "The language file could not be copied") + ": " + target);
        return false;
    }
    return true;
}
