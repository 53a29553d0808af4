#pragma once
// A layer's standard fields and chosen attribute columns written as a CSV file: the writer
// shared by the attribute export of the macros and the dispatcher's CSV export, which
// differ only in the option names that choose the fields.
//
// Rules:
// - Standard fields come first in a fixed order (object type, caption, style number, area,
//   hectares, length, x, y), then the chosen columns in the layer's order.
// - A standard field is chosen when an option names it and the layer has no column of that
//   name: the column then stands for it.
// - Captions (line breaks as "|") and the values of text columns are written in double
//   quotes, a quote inside doubled; a header name holding a comma or a quote is quoted too.
// - Area, hectares, length and the label point have 2 decimals and a point; the area of a
//   polygon is counted whatever the turn of its rings.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TgobArray;

class TattributeCsv {
public:
    enum Tfield { objectType, caption, styleNumber, area, hectares, length, seedX, seedY, fieldCount };
    // An option name and the standard fields it chooses.
    struct Trow {
        const char* option;
        std::vector<Tfield> fields;
    };

    // The fields the options choose by the rows, and the layer's columns they name.
    TattributeCsv(const TgobArray& g, const TStringList& options, const std::vector<Trow>& rows);

    // The header and one line an object; false when the file could not be written.
    bool write(TgobArray& g, const std::string& file) const;

private:
    std::string header(const TgobArray& g) const;
    std::string line(TgobArray& g, int index) const;

    bool chosen_[fieldCount] = {};
    std::vector<int> columns_;
};
