#pragma once
// The values the style editor's property pages show and write: lists of keyword choices
// that carry their codes, lengths shown in the paper unit and written in millimetres, and
// flags as "yes"/"no".
//
// Rules:
// - A length is shown in the user's paper unit with two decimals and the user's separator;
//   a typed length is taken only when it reads as a number in the user's form, and is then
//   written in millimetres with six decimals and a point. Any number is taken, zero and
//   negative ones included.
#include <string>
#include <vector>

// One entry of a keyword list: its code and its stored (untranslated) keyword.
struct TcodeItem {
    int code;
    std::string keyword;
};

// The index of the entry with that code; -1 when the list has none.
int indexOfCode(const std::vector<TcodeItem>& items, int code);

// Millimetres in the paper unit, two decimals.
std::string lengthShown(double mms);
// The typed text in millimetres, six decimals and a point; false, out untouched, when it is
// no number.
bool typedLength(const std::string& text, std::string& out);

inline std::string yesNo(bool value) { return value ? "yes" : "no"; }
