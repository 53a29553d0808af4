/*
 * Asks for one real number, prefilled with the stored rotation to three decimals, and replaces it
 * only when the prompt is confirmed and the text parses.
 */
#include "app/m_northDlg.h"

#include "controls/i_input.h"
#include "foundation/i_base_os.h"

bool TnorthDlg::execute(int x, int y) {
    const plat::Rect at{x, y, x + 1, y + 1};
    Tinput input(&at);
    input.ftType = kInputReal;
    std::string value = os->DoubleToString(fnorth, 3);
    if (!input.getstr(os->wd("layout", "North"), os->wd("layout", "Rotation (degrees)"), value)) return false;
    double degrees = 0;
    if (!os->StrToDouble(value, degrees)) return false;
    fnorth = degrees;
    return true;
}
