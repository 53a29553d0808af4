/*
 * Keeps a layer's attribute columns and turns them into definition texts and back. The list holds
 * its columns by pointer, so a column's address stays valid while others are inserted, swapped or
 * removed, and the column points back to its list. Writing goes through columnDef for both the
 * settings store and text files; reading goes through Add(columnDef), which splits the comma text
 * and hands the items to readItem. Setting a type overwrites default and width, so columnDef and
 * Tcolumn::assign both put the type before these two.
 */
#include "vector/i_Data_columns.h"

#include <algorithm>
#include <utility>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"
#include "platform/text.h"

namespace {

const char* const kSection = "columns";

// The type codes a type word reads as; every other word reads as 1.
struct TypeWord {
    const char* word;
    int code;
};
constexpr TypeWord kTypeWords[] = {
    {"smallint", 2}, {"integer", 3}, {"word", 4},  {"boolean", 5},   {"double", 6},    {"date", 9},
    {"datetime", 11}, {"time", 10},  {"blob", 15}, {"filename", 69}, {"filepath", 69},
};

// The whole word has to match, case counting: "date" gives 9, "Date" gives 1.
int typeOfWord(const std::string& word) {
    for (const TypeWord& row : kTypeWords)
        if (word == row.word) return row.code;
    return 1;
}

// For types 9 and 11 the stamp is taken once, when the type is set, and then stands in Default as
// a fixed text.
std::string defaultOfType(int code) {
    switch (code) {
        case 2:
        case 3:
        case 4:
        case 6: return "0";
        case 9: return dateman->SQLdatestamp();
        case 11: return dateman->SQLtimestamp();
        default: return "";
    }
}

// These widths come in only through settype: a fresh column whose type was never set keeps width
// 10, whereas Add() passes type 1 and so gets 200.
int widthOfType(int code) {
    switch (code) {
        case 1: return 200;
        case 5: return 50;
        case 11: return 110;
        default: return 80;
    }
}

// A bar follows the last entry too: red and green give "red|green|".
std::string pickListText(const TStringList& list) {
    std::string text;
    for (int i = 0; i < list.count(); ++i) text += list[i] + "|";
    return text;
}

// One key=value item of a definition text into the column.
void readItem(Tcolumn& column, std::string value) {
    const std::string key = Tos::GetnextEx(value, '=');  // value keeps the rest
    if (!value.empty() && value.front() == '\'') {  // loses its first and last character
        value.erase(0, 1);
        // A lone quote mark is empty after the erase, and pop_back on an empty string is
        // undefined.
        if (!value.empty()) value.pop_back();
    }
    // Items take effect in the order they stand, so a type that follows a default or a width
    // replaces both. Unknown keys are passed over.
    if (key == "name") column.name = value;
    else if (key == "decplaces") column.decplaces = os->StrToInt(value);
    else if (key == "default") column.Default = value;
    else if (key == "units") column.unitname = value;
    else if (key == "width") column.width = os->StrToInt(value);
    else if (key == "display") column.setDisplayname(value);
    else if (key == "type") column.settype(typeOfWord(value));
    else if (key == "multiline") column.multiline = Tos::StrAsBool(value);
    else if (key == "picklist") {
        std::replace(value.begin(), value.end(), '|', '\n');
        column.pickList.setText(value);
    }
}

}  // namespace

// ---------------------------------------------------------------- Tcolumn

void Tcolumn::clear() {
    unitname.clear();
    fdisplay.clear();
    name = "new";
    decplaces = 2;
    width = 10;
    // Set directly, since settype would turn the width of 10 into 200.
    fttype = 1;
    multiline = false;
    Default.clear();
    pickList.clear();
}

void Tcolumn::settype(int value) {
    fttype = value;
    Default = defaultOfType(value);
    width = widthOfType(value);
}

void Tcolumn::assign(const Tcolumn& source) {
    name = source.name;
    // Has to come before Default and width are copied: for an integer column with default "5",
    // settype puts "0" here and the copy below restores "5".
    settype(source.datatype());
    fdisplay = source.fdisplay;
    unitname = source.unitname;
    readOnly = source.readOnly;
    Default = source.Default;
    decplaces = source.decplaces;
    multiline = source.multiline;
    width = source.width;
    isExternal = source.isExternal;
    isLink = source.isLink;
    tag = source.tag;
    pickList.clear();
    for (int i = 0; i < source.pickList.count(); ++i) pickList.add(source.pickList[i]);
}

// ---------------------------------------------------------------- Tcolumns

Tcolumn* Tcolumns::appendFresh() {
    a.push_back(std::make_unique<Tcolumn>());
    a.back()->columns = this;
    return a.back().get();
}

void Tcolumns::setcount(int value) {
    // A negative count is taken as 0. Shrinking destroys columns from the end, so pointers to
    // those go stale.
    const std::size_t n = static_cast<std::size_t>(std::max(value, 0));
    if (n < a.size()) a.resize(n);
    while (a.size() < n) appendFresh();
}

int Tcolumns::indexOf(const std::string& name) const {
    for (int i = 0; i < count(); ++i)
        if (plat::sameTextNoCase(getName(i), name)) return i;
    return -1;
}

int Tcolumns::indexOf(const Tcolumn* column) const {
    for (int i = 0; i < count(); ++i)
        if (getitem(i) == column) return i;
    return -1;
}

Tcolumn* Tcolumns::findOrAdd(const std::string& name, int dataType) {
    const int at = indexOf(name);
    if (at >= 0) return getitem(at);
    // Add fires onInsert before the name is set, so a handler still sees the column as "new".
    Tcolumn* column = Add(dataType);
    column->name = name;
    return column;
}

Tcolumn* Tcolumns::Insert(int index, int dataType) {
    // A position out of range goes to the nearer end: with 3 columns, -1 inserts at 0 and 9
    // appends at 3.
    const int at = std::clamp(index, 0, count());
    auto column = std::make_unique<Tcolumn>();
    column->columns = this;
    column->settype(dataType);
    Tcolumn* inserted = a.insert(a.begin() + at, std::move(column))->get();
    changedcolumn = at;
    fire(onInsert);
    return inserted;
}

Tcolumn* Tcolumns::Add(const std::string& columnDef) {
    TStringList items;
    items.setCommaText(columnDef);
    Tcolumn* column = appendFresh();
    for (int i = 0; i < items.count(); ++i) readItem(*column, items[i]);
    return column;
}

void Tcolumns::Delete(int index) {
    // Set before the event for its handler, which runs when the column is already gone; index must
    // be a valid position.
    changedcolumn = index;
    a.erase(a.begin() + index);
    fire(onDelete);
}

void Tcolumns::Swap(int first, int second) {
    std::swap(a[static_cast<std::size_t>(first)], a[static_cast<std::size_t>(second)]);
    changedcolumn = first;
    swapcolumn = second;
    fire(onSwap);
}

void Tcolumns::assign(const Tcolumns& source) {
    // Copying a column onto itself would lose its default and pick list, as Tcolumn::assign resets
    // both before it copies them.
    if (&source == this) return;
    setcount(source.count());
    for (int i = 0; i < count(); ++i) getitem(i)->assign(*source.getitem(i));
    fire(onInsert);
}

void Tcolumns::Merge(const Tcolumns& c) {
    if (sameNames(c)) return;
    // indexOf searches the list as it grows, so a name that c holds twice is added once.
    for (int i = 0; i < c.count(); ++i)
        if (indexOf(c.getName(i)) < 0) Add()->assign(*c.getitem(i));
}

bool Tcolumns::sameNames(const Tcolumns& source) const {
    if (count() != source.count()) return false;
    for (int i = 0; i < count(); ++i)
        if (getName(i) != source.getName(i)) return false;
    return true;
}

std::string Tcolumns::columnDef(int index) const {
    const Tcolumn& c = *getitem(index);
    TStringList items;
    items.add("name=" + c.name);
    // Written ahead of default and width, because reading it back calls settype, which would
    // replace values read earlier.
    if (c.datatype() != 1) items.add("type=" + Tos::dataTypeStr(c.datatype()));
    if (c.decplaces != 2) items.add("decplaces=" + std::to_string(c.decplaces));
    if (!c.Default.empty()) items.add("default=" + c.Default);
    if (!c.unitname.empty()) items.add("units=" + c.unitname);
    if (!c.fdisplay.empty()) items.add("display=" + c.fdisplay);
    if (c.width != 80) items.add("width=" + std::to_string(c.width));
    if (c.multiline) items.add("multiline=yes");
    if (!c.pickList.empty()) items.add("picklist=" + pickListText(c.pickList));
    return items.commaText();
}

void Tcolumns::saveToIni(TQVini& ini) const {
    if (a.empty()) {
        ini.EraseSection(kSection);
        return;
    }
    TStringList& lines = *ini.getOrCreateSection(kSection);
    lines.beginUpdate();
    lines.clear();
    for (int i = 0; i < count(); ++i) lines.add(std::to_string(i) + "=" + columnDef(i));
    lines.endUpdate();
}

void Tcolumns::loadFromIni(const TQVini& ini) {
    setcount(0);
    const TStringList* lines = ini.getSection(kSection);
    if (!lines) return;
    for (int i = 0; i < lines->count(); ++i) {
        const std::string& line = (*lines)[i];
        // Only the first equals sign ends the line's key: "0=name=height" leaves "name=height".
        // The key's number is not used; the columns follow the order of the lines.
        const std::size_t equals = line.find('=');
        Add(equals == std::string::npos ? line : line.substr(equals + 1));
    }
}

bool Tcolumns::SaveToTxt(const std::string& filename) const {
    TStringList lines;
    for (int i = 0; i < count(); ++i) lines.add(columnDef(i));
    return os->WriteTextFile(filename, lines.text());
}

bool Tcolumns::LoadFromTxt(const std::string& filename) {
    TStringList lines;
    if (!lines.loadFromFile(filename)) return false;
    for (int i = 0; i < lines.count(); ++i) Add(lines[i]);
    return true;
}
