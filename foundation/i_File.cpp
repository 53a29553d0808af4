#include "foundation/i_File.h"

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
    delete ini;
}

void Trecent::add(const std::string& group, const std::string& filename) {
    std::string folder = Tos::ExtractFilePath(filename);
    if (folder.size() >= 3 && folder.find('/') != std::string::npos) Tos::appendBackslash(folder);
    setRecent(group, folder);
    ini->writestring(group, filename, dateman->SQLtimestamp());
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

void Trecent::remove(const std::string& group, const std::string& filename) { ini->EraseValue(group, filename); }

const TStringList& Trecent::getGroup(const std::string& group) {
    list.clear();
    times.clear();
    TStringList lines;
    ini->ReadSectionValues(group, lines);
    for (int i = lines.count() - 1; i >= 0; --i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        if (!os->FileExists(name)) {
            // Gone from a folder that is there: forgotten. A missing folder (an unmounted
            // drive, say) only hides the entry.
            if (os->DirectoryExists(Tos::ExtractFilePath(name))) ini->EraseValue(group, name);
            continue;
        }
        const double time = equals == std::string::npos ? 0 : dateman->SQLtime(Tos::Trim(line.substr(equals + 1)));
        int at = list.count();
        while (at > 0 && times[at - 1] < time) --at;
        list.insert(at, name);
        times.insert(times.begin() + at, time);
    }
    while (list.count() > limit) {
        ini->EraseValue(group, list[list.count() - 1]);
        list.remove(list.count() - 1);
        times.pop_back();
    }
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
