#include "foundation/i_File.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"

Trecent* recent = nullptr;

namespace {

constexpr int kMaxFonts = 6;

// The recent-files list lives until the program ends.
struct FileUnitEnd {
    ~FileUnitEnd() {
        delete recent;
        recent = nullptr;
    }
} fileUnitEnd;

// A group's line is "file=time"; the time holds no "=", so a file name may.
std::string fileOfLine(const std::string& line) { return Tos::Trim(line.substr(0, line.rfind('='))); }

std::string timeOfLine(const std::string& line) {
    const std::size_t equals = line.rfind('=');
    return equals == std::string::npos ? std::string() : Tos::Trim(line.substr(equals + 1));
}

// File names are compared exactly: "A.geo" and "a.geo" are two files here.
int lineOf(const TStringList& lines, const std::string& filename) {
    for (int i = 0; i < lines.count(); ++i)
        if (fileOfLine(lines[i]) == filename) return i;
    return -1;
}

// A missing file is gone for good only when its folder is there and holds files: a drive
// that is not mounted just now leaves no folder, or an empty mount point.
bool folderReachable(const std::string& filename) {
    const std::string folder = Tos::ExtractFilePath(filename);
    if (!os->DirectoryExists(folder)) return false;
    std::error_code error;
    const bool empty = std::filesystem::is_empty(folder, error);
    return !error && !empty;
}

struct Tentry {
    std::string name;
    long double jd;
    bool present;  // the file exists; an entry of an unreachable folder is kept but not listed
    int line;      // in the group's section
};

}  // namespace

Trecent::Trecent() : ini(new TQVini(os->appDataDir() + "recent.ini")) {
    ini->ReadSection("fonts", fonts);
}

Trecent::~Trecent() {
    {
        TQViniUpdate update(*ini);
        ini->EraseSection("fonts");
        for (int i = 0; i < fonts.count(); ++i) ini->writeInteger("fonts", fonts[i], i);
    }
    clear();
    delete ini;
}

void Trecent::clear() {
    for (int i = 0; i < list.count(); ++i) delete reinterpret_cast<Ttime*>(list.object(i));
    list.clear();
}

void Trecent::add(const std::string& group, const std::string& filename) {
    TQViniUpdate update(*ini);
    const std::string folder = Tos::ExtractFilePath(filename);
    if (folder != filename) setRecent(group, folder);  // a bare name leaves the last folder alone
    TStringList& lines = *ini->getOrCreateSection(group);
    const std::string line = filename + "=" + dateman->SQLtimestamp();
    const int at = lineOf(lines, filename);
    if (at >= 0)
        lines.set(at, line);
    else
        lines.add(line);
}

void Trecent::addMultifile(const std::string& group, const std::string& barlist) {
    std::string rest = barlist;
    std::string folder = Tos::GetnextEx(rest, '|');
    Tos::appendBackslash(folder);
    while (!rest.empty()) {
        const std::string name = Tos::GetnextEx(rest, '|');
        if (!name.empty()) add(group, folder + name);
    }
}

void Trecent::remove(const std::string& group, const std::string& filename) {
    TStringList* lines = ini->getSection(group);
    const int at = lines ? lineOf(*lines, filename) : -1;
    if (at < 0) return;
    TQViniUpdate update(*ini);
    lines->remove(at);
}

// The newest `limit` lines are kept, those of unreachable folders included, so that hidden
// entries cannot pile up; the listed files are those of them that exist.
const TStringList& Trecent::getGroup(const std::string& group) {
    clear();
    TStringList* lines = ini->getSection(group);
    if (!lines) return list;
    std::vector<Tentry> entries;  // newest first
    std::vector<int> dropped;     // lines to delete from the store
    for (int i = lines->count() - 1; i >= 0; --i) {
        const std::string name = fileOfLine((*lines)[i]);
        const bool present = os->FileExists(name);
        if (!present && folderReachable(name)) {
            dropped.push_back(i);
            continue;
        }
        const Tentry entry{name, dateman->SQLtime(timeOfLine((*lines)[i])), present, i};
        const auto later = std::find_if(entries.begin(), entries.end(), [&](const Tentry& e) { return e.jd < entry.jd; });
        entries.insert(later, entry);
    }
    for (std::size_t k = limit; k < entries.size(); ++k) dropped.push_back(entries[k].line);
    if (entries.size() > static_cast<std::size_t>(limit)) entries.resize(limit);
    if (!dropped.empty()) {
        TQViniUpdate update(*ini);
        std::sort(dropped.begin(), dropped.end(), std::greater<>());
        for (const int line : dropped) lines->remove(line);
    }
    for (const Tentry& e : entries)
        if (e.present) list.add(e.name, reinterpret_cast<std::intptr_t>(new Ttime(e.jd)));
    return list;
}

std::string Trecent::getrecent(const std::string& group) {
    std::string folder = ini->readString("groups", group, "");
    if (!folder.empty()) {
        os->checkpath(folder);
        if (os->DirectoryExists(folder)) return folder;
    }
    if (os->defaultDataDir.empty()) os->defaultDataDir = os->LocationOf(5) + os->wd("general", "My Maps") + "/";
    os->MakeDirectory(os->defaultDataDir);
    return os->defaultDataDir;
}

void Trecent::setRecent(const std::string& group, const std::string& value) {
    ini->writestring("groups", group, os->checkPathReverse(value));
}

void Trecent::addfont(const std::string& name) {
    const int at = fonts.indexOf(name);
    if (at >= 0) fonts.remove(at);
    fonts.insert(0, name);
    while (fonts.count() > kMaxFonts) fonts.remove(fonts.count() - 1);
}
