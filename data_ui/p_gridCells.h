#pragma once
// What a grid cell shows and how a click changes it, drawn nowhere: the value states, the
// shown part of a multi-line value, yes/no toggles, midnight times, file cells and the
// background colour of a column by its data type.
//
// A value handed to a display carries a state: 0 the value of an existing record, 1 no
// record, 2 no record but a link value exists (a "Create record" cell). Multi-line texts
// hold "|" between their lines; a cell shows the first line and marks that more follows.
#include <string>

#include "foundation/i_base_types.h"

enum TvalueState : int { valueOfRecord = 0, noRecord = 1, linkValueOnly = 2 };

// Data-type codes the grid draws in their own ways.
constexpr int ftText = 1, ftInteger = 3, ftYesNo = 5, ftDecimal = 6, ftDateTime = 11, ftFile = 69;

// Width given to a column narrower than this.
constexpr int minColumnWidth = 40;
// The file cell's clear zone at its right.
constexpr int fileClearZone = 16;

// The part before the first "|", trimmed.
std::string shownText(const std::string& value);
// Whether text follows a first "|".
bool hasMoreLines(const std::string& value);
// "yes" for anything that does not read as yes, an empty value included; else "no".
std::string toggledYesNo(const std::string& value);
// The text cut before its first "00:00:00", trimmed: a midnight time is not shown.
std::string shownDateTime(const std::string& value);
// The file name part of a path ("/" and "\" both separate).
std::string fileNamePart(const std::string& path);
// Whether a press at x falls in the clear zone of a file cell whose box ends at right.
inline bool inFileClearZone(int x, int right) { return x >= right - fileClearZone; }
// A column's background by its data type: integers, yes/no, decimals and dates tinted,
// everything else white.
TColor columnColour(int ftType);
// The colour faded by a fraction (0..1) toward white.
TColor fadedToWhite(TColor colour, double fraction);
