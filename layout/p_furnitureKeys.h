#pragma once
// The keys every furniture section shares: the box, the centring, the margins and the panel,
// one table row a key, in the order a section is written. An item type supplies the fields
// (leftmm, topmm, widthmm, heightmm, centredH, centredV, the four margins leftM, topM,
// rightM, bottomM, tint, colour, bordercolour, borderwidthmm).
//
// Rules:
// - lengths are written with exactly two decimals and a point; margins, the panel and the
//   border are written only when above 0, the centring only when on;
// - a value that is no number reads as 0; the opacity is rounded to a whole percent;
// - three keys of older sections are read, never written: "background" (a word for the
//   opacity), "border style" (a word for the border width) and "border width mm" (all four
//   margins); a word not listed changes nothing.
// "type", "parent" and "projection" depend on the item's place and project: the furniture
// manager writes them.
#include <cmath>
#include <string>
#include <vector>

#include "furniture/i_furn_keys.h"

namespace furnitureKeys {

// The opacity and border width words of older sections; -1: not a listed word.
inline int backgroundOpacity(const std::string& word) {
    if (word == "transparent") return 0;
    if (word == "translucent") return 50;
    if (word == "semitranslucent") return 75;
    if (word == "opaque") return 100;
    return -1;
}
inline double borderStyleWidth(const std::string& word) {
    if (word == "no line") return 0;
    if (word == "medium line") return 0.5;
    if (word == "thick line") return 0.8;
    return -1;
}

template <class Item>
furnKeys::Row<Item> lengthRow(std::string key, double Item::*field, bool onlyAboveZero) {
    furnKeys::Row<Item> row = furnKeys::twoDecimalRow<Item>(std::move(key), field, furnKeys::never());
    if (onlyAboveZero) row.writtenFor = [field](const Item& item) { return item.*field > 0; };
    return row;
}

template <class Item>
furnKeys::Row<Item> centredRow(std::string key, bool Item::*field) {
    return furnKeys::boolRow<Item>(std::move(key), field, furnKeys::when("no"));
}

template <class Item>
const std::vector<furnKeys::Row<Item>>& panelRows() {
    using Row = furnKeys::Row<Item>;
    const auto panelShown = [](const Item& item) { return item.tint > 0; };
    const auto bordered = [](const Item& item) { return item.borderwidthmm > 0; };
    static const std::vector<Row> rows = {
        lengthRow<Item>("left mm", &Item::leftmm, false),
        lengthRow<Item>("top mm", &Item::topmm, false),
        lengthRow<Item>("width mm", &Item::widthmm, false),
        lengthRow<Item>("height mm", &Item::heightmm, false),
        centredRow<Item>("centred horizontally", &Item::centredH),
        centredRow<Item>("centred vertically", &Item::centredV),
        lengthRow<Item>("left margin", &Item::leftM, true),
        lengthRow<Item>("top margin", &Item::topM, true),
        lengthRow<Item>("right margin", &Item::rightM, true),
        lengthRow<Item>("bottom margin", &Item::bottomM, true),
        {"opacity", [](const Item& item) { return std::to_string(item.tint); },
         [](Item& item, const std::string& v) {
             const double d = furnKeys::number(v);
             item.tint = std::fabs(d) < 2147483647.0 ? static_cast<int>(std::lround(d)) : 0;
         },
         furnKeys::never(), panelShown},
        {"panel colour", [](const Item& item) { return item.colour; },
         [](Item& item, const std::string& v) { item.colour = v; }, furnKeys::never(), panelShown},
        {"border colour", [](const Item& item) { return item.bordercolour; },
         [](Item& item, const std::string& v) { item.bordercolour = v; }, furnKeys::never(), bordered},
        {"border width", [](const Item& item) { return furnKeys::twoDecimals(item.borderwidthmm); },
         [](Item& item, const std::string& v) { item.borderwidthmm = furnKeys::number(v); }, furnKeys::never(),
         bordered},
        {"background", {},
         [](Item& item, const std::string& v) {
             if (const int opacity = backgroundOpacity(v); opacity >= 0) item.tint = opacity;
         },
         furnKeys::never()},
        {"border style", {},
         [](Item& item, const std::string& v) {
             if (const double width = borderStyleWidth(v); width >= 0) item.borderwidthmm = width;
         },
         furnKeys::never()},
        {"border width mm", {},
         [](Item& item, const std::string& v) {
             item.leftM = item.topM = item.rightM = item.bottomM = furnKeys::number(v);
         },
         furnKeys::never()},
    };
    return rows;
}

}  // namespace furnitureKeys
