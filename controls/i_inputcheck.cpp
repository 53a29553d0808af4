/*
 * Pure checks and one size calculation for the prompts and the flash, with no state kept between
 * calls.
 */
#include "controls/i_inputcheck.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_date.h"

bool inputValueValid(int ftType, const std::string& text, bool emptyAllowed, const TStringList* prohibited) {
    if (text.empty() && !emptyAllowed) return false;
    int i = 0;
    double d = 0;
    if (ftType == kInputInteger && !os->StrToInt(text, i)) return false;
    if (ftType == kInputReal && !os->StrToDouble(text, d)) return false;
    return !prohibited || prohibited->indexOf(Tos::Trim(text)) < 0;
}

bool inputReadsAsDate(const std::string& text) {
    TlongTime t;
    t.setTimestamp(text);
    if (t.undefined()) return false;
    // These two values pass before the year, month and day are tested.
    if (t.always() || t.forever()) return true;
    return t.year != 0 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= TdateMan::DaysInMonth(t.year, t.month);
}

int doneWordHeight(int englishWidth, int wordWidth) {
    // Avoids dividing by zero for a word without width. Otherwise widths of 40 and 48 give 12.5,
    // which rounds to 12.
    if (wordWidth <= 0) return 15;
    return roundEven(englishWidth * 15.0 / wordWidth);
}
