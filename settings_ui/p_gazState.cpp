/*
 * Takes gazetteer entry lines apart and holds the name rules for groups and entries, without
 * keeping any state of its own. gazEntry is the one full parser, and the row suffixes and the
 * entry search build on it. Lookups return positions in the store or list as it is at that moment,
 * so a caller must look again after adding, deleting or sorting.
 */
#include "settings_ui/p_gazState.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/i_base_os.h"
#include "platform/text.h"
#include "project/p_gaz.h"

namespace {

// Cuts the text up to the next comma off rest: "1,2,500" returns "1" and leaves "2,500". Without a
// comma it returns everything and empties rest, so further calls give empty parts.
std::string nextPart(std::string& rest) {
    const std::size_t comma = rest.find(',');
    std::string part = rest.substr(0, comma);
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    return part;
}

// Halves round away from zero, so 12.5 shows as 13 and -12.5 as -13.
std::string rounded(const std::string& text) {
    return std::to_string(static_cast<long long>(std::llround(Tos::StrToDoubleUK(Tos::Trim(text)))));
}

}  // namespace

TgazEntry gazEntry(const std::string& line) {
    TgazEntry e;
    // The first "=" ends the name. "Mill=100.5,200,0" gives Mill, 100.5, 200 and, as the scale is
    // "0", 10000. A line without "=" is all name, with empty coordinates.
    const std::size_t equals = line.find('=');
    e.name = line.substr(0, equals);
    std::string rest = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    e.x = nextPart(rest);
    e.y = nextPart(rest);
    e.scale = nextPart(rest);
    if (e.scale.empty() || e.scale == "0") e.scale = "10000";
    return e;
}

std::string gazCleanName(const std::string& name) {
    std::string clean = name;
    for (char& c : clean)
        if (c == '=' || c == '\r' || c == '\n') c = ' ';
    return clean;
}

std::string gazScaleSuffix(const std::string& line) { return "  (1:" + gazEntry(line).scale + ")"; }

std::string gazPlaceSuffix(const std::string& line) {
    const TgazEntry e = gazEntry(line);
    return "  (x=" + rounded(e.x) + " y=" + rounded(e.y) + "   1:" + e.scale + ")";
}

std::vector<std::string> gazGroupNames(Tgaz& gaz) {
    std::vector<std::string> names;
    for (int i = 0; i < gaz.getCount(); ++i) names.push_back(gaz.getname(i));
    return names;
}

// The first match wins.
int gazGroupIndex(Tgaz& gaz, const std::string& name) {
    for (int i = 0; i < gaz.getCount(); ++i)
        if (plat::sameTextNoCase(gaz.getname(i), name)) return i;
    return -1;
}

int gazChosenGroup(Tgaz& gaz) {
    const int last = gazGroupIndex(gaz, gaz.lastGaz);
    // Position 0 also covers a lastGaz whose group has been deleted or renamed.
    return last >= 0 ? last : 0;
}

int gazEntryIndex(const TStringList& entries, const std::string& name) {
    for (int i = 0; i < entries.count(); ++i)
        if (plat::sameTextNoCase(gazEntry(entries[i]).name, name)) return i;
    return -1;
}

void gazSortGroup(Tgaz& gaz, int group) {
    // A position outside the store, such as the -1 of a failed lookup, is ignored.
    if (group >= 0 && group < gaz.getCount()) gaz.getgaz(group)->sort();
}

std::vector<int> gazFiltered(const TStringList& entries, const std::string& filter) {
    std::vector<int> rows;
    for (int i = 0; i < entries.count(); ++i) {
        const std::string& line = entries[i];
        // Without "=" find gives the largest size value, and min brings it down to the line's
        // length, so the whole line counts as the name.
        const std::string_view name(line.data(), std::min(line.find('='), line.size()));  // as gazEntry cuts it
        if (filter.empty() || name.find(filter) != std::string_view::npos) rows.push_back(i);
    }
    return rows;
}

// With a group "Mills" in the store, "MILLS" is refused.
bool gazNewNameAllowed(Tgaz& gaz, const std::string& name) { return !name.empty() && gazGroupIndex(gaz, name) < 0; }

void gazSave(Tgaz& gaz, const std::string& group, const std::string& name, double x, double y, double scale) {
    gaz.add(group, gazCleanName(name), x, y, scale);
    // Looked up after the add, so lastGaz takes the store's own spelling of the group and not the
    // caller's.
    gaz.lastGaz = gaz.getname(gazGroupIndex(gaz, group));
}
