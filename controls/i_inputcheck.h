#pragma once
// What the message and prompt routines decide without drawing: whether a prompt's text is
// acceptable for its field type, and the size of the success flash's word.
#include <string>

#include "foundation/i_base_types.h"

// Field-type codes a prompt treats apart; others are text.
constexpr int kInputText = 1, kInputInteger = 3, kInputYesNo = 5, kInputReal = 6, kInputDate = 9,
              kInputDateTime = 10, kInputTimestamp = 11;

// Not empty unless allowed; an integer for type 3, a number for type 6; its trimmed text not
// among the prohibited values (none when null).
bool inputValueValid(int ftType, const std::string& text, bool emptyAllowed, const TStringList* prohibited);

// Whether the text reads as a date of the calendar: "always", "forever", or a timestamp or
// date text with a year other than 0, a month 1 to 12 and a day of that month.
bool inputReadsAsDate(const std::string& text);

// The height at which the flash draws its word so that it takes about the English word's
// width at height 15: englishWidth x 15 / wordWidth, halves to even.
int doneWordHeight(int englishWidth, int wordWidth);
