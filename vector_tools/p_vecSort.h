#pragma once
// The rules of "Sort objects" without a widget: the key (a column from 0 or a pseudo-column:
// -1 caption, -2 style number, -3 object type, -5 area, -6 length), the key's distinct
// values in the order the user arranges with their check marks, and the sorted result.
//
// Rules:
// - The values are the key's distinct texts, ignoring case: when all are numbers, the
//   numbers ascending, with no decimals when all are whole and 3 otherwise; else the
//   texts sorted. Every value starts checked.
// - An object joins the checked value equal to its own as the list shows it (numbers by
//   value at the list's decimals, texts ignoring case); others are left out.
// - The result holds the group of the last listed value first, the first listed last; a
//   group keeps source order.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tgob;
class TgobArray;

struct TsortKey {
    std::string term;  // caption's term (group "general"); a column's name as it stands
    int colIndex;
};

class TvecSortRules {
public:
    // The keys of a layer: "caption", "object type", "area", "length", "style number",
    // then its columns.
    static std::vector<TsortKey> keys(const TgobArray& g);
    // The key's value of an object as a text.
    static std::string valueText(Tgob& gob, int colIndex);

    // The key chosen and its values loaded from the layer, all checked.
    void load(TgobArray& g, int colIndex);
    bool upEnabled() const { return selected > 0 && selected < count(); }
    bool downEnabled() const { return selected >= 0 && selected < count() - 1; }
    void up();
    void down();
    void reverse();
    // The sorted copy of the layer.
    void sort(TgobArray& source, TgobArray& result) const;

    int count() const { return static_cast<int>(values.size()); }

    struct Tvalue {
        std::string text;
        bool checked = true;
    };
    int colIndex = -2;
    std::vector<Tvalue> values;
    int selected = -1;
    bool numeric = false;
    int decimals = 0;

private:
    // The position of the value in the list; -1 when not listed.
    int listed(Tgob& gob) const;
};
