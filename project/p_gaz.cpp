/*
 * Keeps named lists of places as plain text lines and turns a line into numbers only when find
 * asks for it. Names lead the way: indexOf finds the list and entryIndex the line in it, and add
 * and find both go through these two, so the first match in order answers. New lists come in
 * through append, which checks nothing; its callers look the name up first or know that there are
 * no lists. loadfromIni and savetoList carry the same lines unparsed between memory and the
 * project file.
 */
#include "project/p_gaz.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "platform/text.h"

namespace {

const std::string kSectionPrefix = "gazetteer";
constexpr std::size_t kNameStart = 10;  // after "gazetteer:"

// The entry of that name; -1 when none.
int entryIndex(const TStringList& entries, const std::string& name) {
    for (int i = 0; i < entries.count(); ++i) {
        const std::string& line = entries[i];
        const std::size_t equals = line.find('=');
        // The name is the text before the first "=", so a line without "=" is passed over.
        if (equals != std::string::npos && plat::sameTextNoCase(line.substr(0, equals), name)) return i;
    }
    return -1;
}

// The number before the next comma of value, cut off with its comma; 0 for no number.
double partOf(std::string& value) {
    const std::size_t comma = value.find(',');
    const std::string part = value.substr(0, comma);
    // Cutting the part off lets find call this three times in a row: "430000.00,433000.00,25000"
    // gives 430000 and leaves "433000.00,25000". After the last part value is empty, so parts
    // missing at the end read as 0.
    value = comma == std::string::npos ? std::string() : value.substr(comma + 1);
    return Tos::StrToDoubleUK(Tos::Trim(part));
}

}  // namespace

std::string Tgaz::defaultName() { return os->wd("navigate", "Default gazetteer"); }

int Tgaz::getCount() {
    if (gazetteers.empty()) append(defaultName(), nullptr);
    return static_cast<int>(gazetteers.size());
}

int Tgaz::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < gazetteers.size(); ++i)
        if (plat::sameTextNoCase(gazetteers[i].name, name)) return static_cast<int>(i);
    return -1;
}

int Tgaz::append(const std::string& name, const TStringList* list) {
    auto entries = std::make_unique<TStringList>();
    if (list)
        for (int i = 0; i < list->count(); ++i) entries->add((*list)[i]);
    gazetteers.push_back({name, std::move(entries)});
    return static_cast<int>(gazetteers.size()) - 1;
}

int Tgaz::addGazetteer(const std::string& name, const TStringList* list) {
    const int index = indexOf(name);
    return index >= 0 ? index : append(name, list);
}

void Tgaz::add(const std::string& group, const std::string& name, double x, double y, double scale) {
    TStringList& entries = *getgaz(addGazetteer(group));
    const std::string line =
        name + "=" + Tos::DoubleToStrUK(x, 2) + "," + Tos::DoubleToStrUK(y, 2) + "," + Tos::DoubleToStrUK(scale, 0);
    const int index = entryIndex(entries, name);
    if (index >= 0)
        entries.set(index, line);
    else
        entries.add(line);
}

bool Tgaz::find(const std::string& group, const std::string& name, double& x, double& y, double& scale) const {
    const int gazetteer = indexOf(group);
    if (gazetteer < 0) return false;
    const TStringList& entries = *getgaz(gazetteer);
    const int index = entryIndex(entries, name);
    if (index < 0) return false;
    std::string value = entries[index].substr(entries[index].find('=') + 1);
    x = partOf(value);
    y = partOf(value);
    scale = partOf(value);
    if (scale <= 0) scale = 10000;
    return true;
}

void Tgaz::deleteGazetteer(int index) {
    if (index < 0 || index >= static_cast<int>(gazetteers.size())) return;
    gazetteers.erase(gazetteers.begin() + index);
    if (gazetteers.empty()) append(defaultName(), nullptr);
}

void Tgaz::loadfromIni(const std::string& group, TQVini& ini) {
    clear();
    // A count of 0 gives the default even when gazetteer sections are there. Any other count only
    // opens the search; the sections found decide how many lists there are.
    if (ini.readInteger(group, "gazetteers", 0) == 0) {
        append(defaultName(), nullptr);
    } else {
        for (const TQVini::Tsection& section : ini.sections()) {
            if (section.name.rfind(kSectionPrefix, 0) != 0) continue;
            // The name starts at character 10: "gazetteer:Towns" gives "Towns", while a bare
            // "gazetteer" has 9 characters and gives an empty name.
            const std::u32string characters = utf8ToCodePoints(section.name);
            const std::string name =
                characters.size() > kNameStart ? codePointsToUtf8(characters.substr(kNameStart)) : std::string();
            if (indexOf(name) < 0) append(name, section.lines);
        }
    }
    lastGaz = ini.readString(group, "last gazetteer", defaultName());
    // A saved name that no list bears falls back to the first list. There may be no list at all
    // here, when the count was not 0 but no section matched.
    if (indexOf(lastGaz) < 0) lastGaz = gazetteers.empty() ? std::string() : gazetteers.front().name;
}

void Tgaz::savetoList(TStringList& list) const {
    for (const Tgazetteer& gazetteer : gazetteers) {
        list.add("[gazetteer:" + gazetteer.name + "]");
        for (int i = 0; i < gazetteer.entries->count(); ++i) list.add((*gazetteer.entries)[i]);
        list.add("");
    }
}
