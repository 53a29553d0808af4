/*
 * Holds the palette's decisions without touching a control: which tab, style type, caption and
 * visibility a tool gets, how typed style numbers are read, and how values pass between data rows
 * and map objects. Tool and tab questions are answered from two constant tables, with a fallback
 * for tools that have no row. TheldGob remembers a dragged object and gives it out only while its
 * array is known and unchanged. TpalRows builds one row per value, and its load, apply and copy
 * act on the selected rows.
 */
#include "app/m_paletteModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "foundation/i_base_log.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_styleband.h"

namespace {

constexpr int kPolygonTool = 6, kLineTool = 7, kPointTool = 8, kTextTool = 11, kEditTool = 12, kPickerTool = 19;
constexpr int kAddMode = 1;

struct TtabRow {
    int id;
    const char* caption;
    int obType;
};
// Indexed by the paletteTab constants, so the order must follow them. The data tab has type 0
// because it lists no styles.
constexpr TtabRow kTabs[paletteTab::count] = {
    {6, "polygon", 6}, {2, "line", 2}, {1, "point", 1}, {20, "text", 20}, {63, "data", 0},
};

// One row a tool that shows the palette.
struct TtoolRow {
    int tool;
    int tab;              // -1: the tool keeps the selected tab
    int obType;           // of the style list after a new style set
    const char* preference;  // empty: always shown
    const char* caption;
};
constexpr TtoolRow kTools[] = {
    {kPolygonTool, paletteTab::polygon, 6, "show polygon palette", "Polygon style palette"},
    {kLineTool, paletteTab::line, 2, "show line palette", "Line style palette"},
    {kPointTool, paletteTab::point, 1, "show point palette", "Point style palette"},
    {kTextTool, paletteTab::text, 20, "show text palette", "Text style palette"},
    {kEditTool, -1, 6, "show edit palette", "Style palette"},
    {kPickerTool, -1, 6, "", "Palette"},
};

// Null means a tool without a row; each caller then has its own fallback.
const TtoolRow* toolRow(int tool) {
    const auto it = std::find_if(std::begin(kTools), std::end(kTools), [&](const TtoolRow& r) { return r.tool == tool; });
    return it == std::end(kTools) ? nullptr : it;
}

// The pointer leads into the set, so it is good only as long as the set is. Types without a
// default give null.
std::string* defaultKey(Tstylesetrec& set, int obType) {
    switch (obType) {
        case 1: return &set.pointstyleID;
        case 2: return &set.linestyleID;
        case 6: return &set.polystyleID;
        case 20: return &set.textstyleID;
        default: return nullptr;
    }
}

}  // namespace

// Taken from kTabs so that each id is written in one place.
const int paletteTabIds[paletteTab::count] = {kTabs[0].id, kTabs[1].id, kTabs[2].id, kTabs[3].id, kTabs[4].id};

const char* paletteTabCaption(int tab) { return tab >= 0 && tab < paletteTab::count ? kTabs[tab].caption : ""; }

int paletteTabObType(int tab) { return tab >= 0 && tab < paletteTab::count ? kTabs[tab].obType : 0; }

// Choosing the polygon tool again is acted on, because its visibility also depends on the polygon
// mode, which can change while the tool stays.
bool paletteActsOnTool(int tool, int currentTool) { return tool != currentTool || tool == kPolygonTool; }

// Shown for the picker and for tools without a row; the drawing tools and the edit tool hide it.
bool paletteChooserShown(int tool) {
    const TtoolRow* row = toolRow(tool);
    return !row || row->tool == kPickerTool;
}

// Tool 7 always leads to the line tab. The edit tool keeps the selected tab unless that is the
// data tab, which it leaves for polygons; the picker keeps any tab.
int paletteTabOfTool(int tool, int selectedTab) {
    const TtoolRow* row = toolRow(tool);
    if (row && row->tab >= 0) return row->tab;
    if (tool == kEditTool && selectedTab == paletteTab::data) return paletteTab::polygon;
    return selectedTab;
}

bool paletteShowsTabs(int tool) { return tool == kEditTool || tool == kPickerTool; }

int paletteObTypeOfTool(int tool) {
    const TtoolRow* row = toolRow(tool);
    return row ? row->obType : 6;
}

TpaletteShow paletteShowFor(int tool, int polygonMode, const std::function<bool(const std::string&, bool)>& read) {
    const TtoolRow* row = toolRow(tool);
    if (!row) return {};
    // An empty preference name skips the read, so the picker shows the palette whatever the
    // options say. The others are shown unless their option is off.
    bool showing = !*row->preference || read(row->preference, true);
    // The polygon tool needs both its option and the add mode.
    if (tool == kPolygonTool) showing = showing && polygonMode == kAddMode;
    return {showing, row->caption};
}

std::string paletteDefaultStyleName(Tstylesetrec& set, int obType) {
    switch (obType) {
        case 1: return set.getPoint();
        case 2: return set.getLine();
        case 20: return set.getText();
        // Any other type, the data tab's 0 included, gets the polygon default, whereas
        // paletteSetDefaultStyle refuses such types.
        default: return set.getPoly();
    }
}

bool paletteSetDefaultStyle(Tstylesetrec& set, int obType, int number) {
    std::string* key = defaultKey(set, obType);
    if (!key) return false;
    *key = std::to_string(number);
    return true;
}

// Text that is not a whole number from 0 up counts as 0, and the result is moved into the band of
// its type.
int paletteStyleNumber(const std::string& text, int obType) {
    // Spaces are trimmed by hand because from_chars accepts none in front. isspace needs the cast,
    // as a negative char is outside its range.
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    // from_chars takes no plus sign either, so one is skipped: " +12 " is read as 12.
    if (first < last && text[first] == '+') ++first;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + last, number);
    // Empty text, trailing characters as in "12a", a value too large for int and a negative one
    // all become 0.
    if (error != std::errc() || end != text.data() + last || number < 0) number = 0;
    const int band = styleBand::hasDefault(obType) ? styleBand::startOf(obType) : 0;
    // The remainder drops any band typed with the number, so styleBand::size itself gives the
    // first style of the band.
    return number % styleBand::size + band;
}

// --- TheldGob ---

void TheldGob::hold(Tgob* g, TgobArray* array) {
    // Half a reference could not be checked later, so a missing object or array clears the hold.
    if (!g || !array) return clear();
    gob_ = g;
    array_ = array;
    // The count at this moment is what get compares with to notice additions and removals.
    count_ = array->getcount();
}

void TheldGob::clear() { *this = TheldGob(); }

Tgob* TheldGob::get(std::span<const TgobArray* const> alive) {
    if (!gob_) return nullptr;
    // The array may be gone, so its address is looked up among the living ones before it is
    // followed; the tests below rely on that order. If it held 5 objects and now holds 6, the hold
    // is dropped for good.
    const bool arrayKnown = std::find(alive.begin(), alive.end(), array_) != alive.end();
    if (!arrayKnown || array_->getcount() != count_ || array_->IndexOf(gob_) < 0) {
        clear();
        return nullptr;
    }
    return gob_;
}

// --- TpalRows ---

void TpalRows::setLay(const TgobArray* columnsOf) {
    // Selections and texts go with the old rows; the new ones start unselected and empty.
    rows.clear();
    log("TpalData setLay A");
    const auto add = [&](const std::string& name, int index) {
        log("add TpalREc: " + name + " " + std::to_string(index));
        rows.push_back({name, index, false, ""});
    };
    add("Default caption", captionRow);
    add("Style number", styleRow);
    log("TpalData setLay B");
    // No array, or one without columns, leaves just the two rows above.
    if (const Tcolumns* columns = columnsOf ? columnsOf->columns() : nullptr)
        for (int i = 0; i < columns->count(); ++i) add(columns->getName(i), i);
    log("TpalData setLay C");
}

bool TpalRows::anySelected() const {
    return std::any_of(rows.begin(), rows.end(), [](const TpalRow& r) { return r.sel; });
}

void TpalRows::selectAll() {
    for (TpalRow& r : rows) r.sel = true;
}

void TpalRows::load(const Tgob& g) {
    // With nothing ticked, all rows are selected, and they stay so after the call.
    if (!anySelected()) selectAll();
    for (TpalRow& r : rows) {
        if (!r.sel) continue;
        // Shows the number within its band; paletteStyleNumber adds the band again on the way
        // back.
        if (r.findex == styleRow) r.text = std::to_string(g.styleNumber % styleBand::size);
        else if (r.findex == captionRow) r.text = g.caption();
        else r.text = g.getcol(r.findex);
    }
}

namespace {

// The value list padded up to the column, then the value stored there as it is (empty too).
void storeColumn(Tgob& g, int column, const std::string& value) {
    while (g.dataList.count() <= column) g.dataList.add("");
    // The padding has made the index valid: for column 3 and one stored value, three empty ones
    // are added, giving a count of 4.
    g.dataList.set(column, storedValue(value));
}

}  // namespace

// With no row selected nothing is written; unlike load and copy, it does not select all rows.
void TpalRows::apply(Tgob& g) const {
    for (const TpalRow& r : rows) {
        if (!r.sel) continue;
        // The band comes from the target's own type, so the same typed number gives each type of
        // object a style from its own band.
        if (r.findex == styleRow) g.styleNumber = paletteStyleNumber(r.text, g.obType());
        else if (r.findex == captionRow) g.setCaption(r.text);
        else storeColumn(g, r.findex, r.text);
    }
}

void TpalRows::copy(const Tgob& source, Tgob& target) {
    if (!anySelected()) selectAll();
    for (const TpalRow& r : rows) {
        if (!r.sel) continue;
        // The number is copied whole, band included, without passing through the row's text.
        if (r.findex == styleRow) target.styleNumber = source.styleNumber;
        else if (r.findex == captionRow) target.setCaption(source.caption());
        else storeColumn(target, r.findex, source.getcol(r.findex));
    }
}
