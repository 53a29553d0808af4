// The dated copies of project files made before they are overwritten, each committed whole
// under a name of its own, and the removal of old ones: only names of the back-up form, of
// the "geo" kind, made more than 30 days ago.
#include <cctype>
#include <ctime>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "platform/text_encoding.h"
#include "project/p_project.h"

namespace {

constexpr double kKeepDays = 30;

// "dddd-dd-dd dd-dd-dd " followed by a name: what backUpName makes.
bool isBackUpName(const std::string& name) {
    static constexpr char kForm[] = "dddd-dd-dd dd-dd-dd ";
    constexpr std::size_t length = sizeof(kForm) - 1;
    if (name.size() <= length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i]));
        if (kForm[i] == 'd' ? !digit : name[i] != kForm[i]) return false;
    }
    return true;
}

// Whether the two files hold the same bytes.
bool sameBytes(const std::string& a, const std::string& b) {
    std::string x, y;
    return plat::readFileBytes(a, x) && plat::readFileBytes(b, y) && x == y;
}

// The copy's path in the folder: the dated name, unless a copy of other bytes holds it; then
// the first name "<dated name> (n).<extension>" free or holding the same bytes.
std::string copyPath(const std::string& folder, const std::string& dated, const std::string& source) {
    const std::size_t dot = dated.rfind('.');
    const std::string stem = dated.substr(0, dot), ext = dot == std::string::npos ? "" : dated.substr(dot);
    for (int n = 1;; ++n) {
        const std::string candidate = folder + (n == 1 ? dated : stem + " (" + std::to_string(n) + ")" + ext);
        if (!os->FileExists(candidate) || sameBytes(candidate, source)) return candidate;
    }
}

// The temporaries of copies that a killed save left (each copy goes to "<name>.saving" first);
// one that a running save holds stays.
void removeKilledCopies(const std::string& folder) {
    TStringList files;
    os->FileList(folder, "saving", files);
    for (int i = 0; i < files.count(); ++i) removeStaleTemporary(files[i]);
}

TDateTime nowUTC() { return 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0; }

}  // namespace

void Tproject::removeOldBackUps(const std::string& folder, TDateTime before) {
    TStringList files;
    os->FileListEx(folder, "*", "geo", files, false);
    for (int i = 0; i < files.count(); ++i) {
        Tos::TfileFacts facts;
        if (!isBackUpName(Tos::ExtractFileName(files[i])) || !os->FileFacts(files[i], facts)) continue;
        if (facts.created < before) os->deletefile(files[i]);
    }
}

std::string Tproject::backUpFolder() {
    std::string folder = logdir.empty() ? os->configdir() : logdir;
    Tos::appendBackslash(folder);
    return folder + "project backups/";
}

std::string Tproject::backUpName(TDateTime modified, const std::string& filename) {
    return replaceAll(TdateMan::SQLtimestampDT(modified), ":", "-") + " " + Tos::ExtractFileName(filename);
}

bool Tproject::makeBackUp(const std::string& filename) {
    Tos::TfileFacts facts;
    if (!os->FileFacts(filename, facts)) return false;
    const std::string folder = backUpFolder();
    os->MakeDirectory(folder);
    const bool copied = os->copyfile(filename, copyPath(folder, backUpName(facts.modified, filename), filename));
    if (!copied) log("** project back-up failed: " + filename);
    removeOldBackUps(folder, nowUTC() - kKeepDays);
    removeKilledCopies(folder);
    return copied;
}
