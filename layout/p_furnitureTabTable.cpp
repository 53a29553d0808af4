/*
 * Answers by item type which tabs the edit dialog shows, which files a file page opens and which
 * definition file can be exchanged. One table row a type holds the tabs of its own and its file
 * types; the tabs shared between types are added when asked for, so they stand in no row. Types
 * without a row are valid input and get only the shared tabs.
 */
#include "layout/p_furnitureTabTable.h"

#include <algorithm>

namespace {

// These must equal the codes items carry in fType, since the dialog passes that value in
// unchanged.
constexpr int kMap = 3, kRtf = 4, kNorth = 5, kScaleBar = 6, kText = 7, kMetafile = 8, kLegend = 10, kImage = 11,
              kLocation = 14, kWord = 15;

using P = TfurniturePage;

struct TtypeRow {
    int type;
    std::vector<TfurnitureTab> tabs;
    std::vector<int> fileTypes;
};

const std::vector<TtypeRow>& typeRows() {
    static const std::vector<TtypeRow> rows = {
        {kMap, {{"Collar", P::collar}, {"Grid", P::grid}, {"Margin text", P::marginText}}, {}},
        {kRtf, {{"Rich Text file", P::file}}, {19}},
        {kNorth, {{"Style", P::north}}, {}},
        {kScaleBar, {{"Style", P::scaleBar}}, {}},
        {kText, {{"Style", P::text}, {"Preview", P::preview}}, {}},
        {kMetafile, {{"Windows Metafile", P::file}}, {18}},
        {kLegend, {{"Option", P::legendOption}, {"Legend items", P::legendItems}, {"Legend style", P::legendStyle}}, {}},
        {kImage, {{"Image file", P::file}}, {3, 4, 5, 18, 140, 161}},
        {kLocation, {{"Files", P::location}}, {}},
        {kWord, {{"Word document", P::file}}, {32, 160}},
    };
    return rows;
}

// The pointer stays valid because the table is static and const.
const TtypeRow* rowOf(int type) {
    const auto& rows = typeRows();
    const auto it = std::find_if(rows.begin(), rows.end(), [type](const TtypeRow& r) { return r.type == type; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// The row's tabs are copied before the shared ones are appended, which leaves the table unchanged.
// Type 7 gives Style, Preview, Panel style, Size and position; type 3 gives Collar, Grid, Margin
// text, Size and position.
std::vector<TfurnitureTab> furnitureTabs(int type) {
    const TtypeRow* row = rowOf(type);
    std::vector<TfurnitureTab> tabs = row ? row->tabs : std::vector<TfurnitureTab>{};
    if (type != kMap) tabs.push_back({"Panel style", P::panel});
    tabs.push_back({"Size and position", P::size});
    return tabs;
}

std::vector<int> furnitureFileTypes(int type) {
    const TtypeRow* row = rowOf(type);
    return row ? row->fileTypes : std::vector<int>{};
}

TtabPageSize furniturePageSize(TfurniturePage page) {
    return page == P::file ? TtabPageSize{700, 500} : TtabPageSize{450, 400};
}

// Maps and metafiles have rows above but are not offered here.
const std::vector<int>& newItemTypes() {
    static const std::vector<int> types = {kNorth, kScaleBar, kText, kWord, kRtf, kImage, kLegend, kLocation};
    return types;
}

// The empty result has file type 0, which callers test to see that a type has no definition.
TdefinitionFile definitionFile(int type) {
    if (type == kMap) return {184, "collars"};
    if (type == kLegend) return {183, "legends"};
    return {};
}
