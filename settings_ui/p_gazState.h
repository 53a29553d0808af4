#pragma once
// The gazetteer dialogs' rules (widget-free), shared by "Save location to gazetteer", "Go to
// gazetteer location", "Name new gazetteer" and the gazetteers page: the group chosen on
// show, an entry's parts and row texts, the filter, saving, and the name rules.
//
// Rules:
// - An entry line is name=x,y,scale; its scale reads "10000" when empty or "0".
// - A location name loses "=" and line breaks (each becomes a blank), so every entry keeps
//   its form.
// - The group shown first is the one named lastGaz, else the first.
// - A new gazetteer's name must not be empty nor equal, ignoring case, to an existing one.
// - A filter keeps the entries whose name holds it (case matters), with their positions.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tgaz;

struct TgazEntry {
    std::string name, x, y, scale;  // as written; scale "10000" for empty or "0"
};

TgazEntry gazEntry(const std::string& line);
// "=" and line breaks as blanks.
std::string gazCleanName(const std::string& name);
// The grey texts after a row's name: "  (1:scale)" and "  (x=X y=Y   1:scale)", x and y
// rounded to whole numbers.
std::string gazScaleSuffix(const std::string& line);
std::string gazPlaceSuffix(const std::string& line);

// The group names in store order (the default group made when there is none).
std::vector<std::string> gazGroupNames(Tgaz& gaz);
// The position of the group named lastGaz, else 0.
int gazChosenGroup(Tgaz& gaz);
// The position of the group of that name, ignoring case; -1 when none.
int gazGroupIndex(Tgaz& gaz, const std::string& name);
// The position of the entry of that name in the list, ignoring case; -1 when none.
int gazEntryIndex(const TStringList& entries, const std::string& name);
// Sorts a group's entries in the store, as the string list sorts.
void gazSortGroup(Tgaz& gaz, int group);
// The positions of the entries whose name holds the filter.
std::vector<int> gazFiltered(const TStringList& entries, const std::string& filter);
// Whether a new gazetteer of that name can be confirmed.
bool gazNewNameAllowed(Tgaz& gaz, const std::string& name);
// Stores the location in the group (its name cleaned; an entry of that name in any case
// replaced) and makes the group the last used.
void gazSave(Tgaz& gaz, const std::string& group, const std::string& name, double x, double y, double scale);
