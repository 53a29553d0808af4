// The dated copies of project files made before they are overwritten, and the removal of
// old ones: only names of the back-up form, of the "geo" kind, made more than 30 days ago.
#include <cctype>
#include <ctime>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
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
    const bool copied = os->copyfile(filename, folder + backUpName(facts.modified, filename));
    if (!copied) log("** project back-up failed: " + filename);
    removeOldBackUps(folder, nowUTC() - kKeepDays);
    return copied;
}
