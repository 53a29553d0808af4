#pragma once
// The bands of style numbers: the one table of which object type numbers its styles where.
//
// Each object type's style numbers start at its band start and run through the next 9999
// numbers; a number's band is number / 10000, its place in the band number % 10000. The four
// types a drawing file holds (point, line, polygon, text) have a default style, their
// unclassified one, numbered at their band start; a drawing file keeps only the place of an
// object's style number in its band, and reading puts it back into the band of the object's
// type. A bare style number of a band, met in a style set without its record, makes a style
// of that band's type where the row says so, else a polygon style.
//
// Used by the drawing-file reader and writer and by the style set.
namespace styleBand {

constexpr int size = 10000;  // numbers per band

struct Trow {
    int obType;
    int start;              // the first number of the band
    int defaultNumber;      // the number of the type's unclassified default style; -1: none
    bool numberMakesType;   // a bare number of the band makes a style of this type
};

inline constexpr Trow rows[] = {
    {6, 0, 0, true},            // polygon
    {2, 10000, 10000, true},    // line
    {1, 20000, 20000, true},    // point
    {20, 30000, 30000, true},   // text
    {17, 40000, -1, true},      // symbol
    {14, 50000, -1, false},     // range
    {15, 60000, -1, false},     // chart
};
constexpr int otherStart = 70000;  // the band of every other type
constexpr int bareNumberType = 6;  // the type of a bare number no row's band makes

constexpr const Trow* rowOf(int obType) {
    for (const Trow& row : rows)
        if (row.obType == obType) return &row;
    return nullptr;
}

// The band start of an object type's style numbers.
constexpr int startOf(int obType) {
    const Trow* row = rowOf(obType);
    return row ? row->start : otherStart;
}

// The number of the type's default style; -1 for a type without one.
constexpr int defaultNumber(int obType) {
    const Trow* row = rowOf(obType);
    return row ? row->defaultNumber : -1;
}

// The four types with a default style, those a drawing file holds.
constexpr bool hasDefault(int obType) { return defaultNumber(obType) >= 0; }

// The place of a style number in its band, as a drawing file's geometry record keeps it.
constexpr int placeOf(int number) { return number % size; }

// A number's place put into the band of the type.
constexpr int inBand(int obType, int number) { return startOf(obType) + placeOf(number); }

// The type a style made from a bare number gets.
constexpr int typeOfNumber(int number) {
    for (const Trow& row : rows)
        if (row.numberMakesType && row.start / size == number / size) return row.obType;
    return bareNumberType;
}

}  // namespace styleBand
