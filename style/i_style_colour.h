#pragma once
// A colour with its tint (Tcolour), as chart items, furniture and layer settings keep one.
// base is a colour value (-1 none), tint a percentage toward white (100 the colour itself);
// the text form is the style manager's colour text, written as "none", or base followed by
// ":" and the tint when the tint is not 100.
#include <string>

#include "foundation/i_base_types.h"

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
