#pragma once
// A colour with its tint (Tcolour), as chart items, furniture and layer settings keep one.
// base is a colour value (-1 none), tint a percentage toward white (100 the colour itself);
// the text form is a colour text, written as "none", or base followed by
// ":" and the tint when the tint is not 100.
#include <string>

#include "foundation/i_base_types.h"

// The colour texts (namespace styleColours): "none", a number, "red,green,blue" or a colour
// name (codes 2001 to 2023, util's name table), each optionally followed by ":" and the tint.
namespace styleColours {

// Reads a colour text into its colour and tint, kept apart; always true.
bool colourFromName(const std::string& name, TColor& colour, int& tint);
// The effective colour of a colour text: faded toward white while the tint is below 100.
TColor colourFromName(const std::string& name);
// 2004 (light gray) for a text that names no colour.
int colourCodeFromName(const std::string& name);
// Light gray, 0xDCDCDC, for a code outside 2001..2023.
TColor colourFromCode(int code);
// "light gray" for a code outside 2001..2023.
std::string colourNameFromCode(int code);
// The last name of that value ("pale blue" for 0xFFFFDC), else the decimal number.
std::string colourNameFromRGB(TColor rgb);
// The mean of the three channels in all three.
TColor colourToGray(TColor rgb);

}  // namespace styleColours

class Tcolour : public TObject {
public:
    // Black at tint 100.
    Tcolour() = default;
    void clear() { *this = Tcolour(); }
    void assign(const Tcolour& colour) { *this = colour; }

    // The effective colour of base at the tint given, or at the stored one.
    TColor gettint(int tint) const;
    TColor getcol() const { return gettint(this->tint); }
    // base := value at tint 100.
    void setcol(TColor value);
    std::string getS() const;
    void setS(const std::string& value);

    TColor base = 0;
    int tint = 100;
};
