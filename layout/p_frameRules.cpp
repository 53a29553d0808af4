/*
 * Turns the frame lines of a version 3 section into collar settings, reading them through a
 * callback so that it does not depend on how the section is stored.
 */
#include "layout/p_frameRules.h"

#include "foundation/i_base_os.h"
#include "furniture/i_Collar.h"

namespace {

int integerOf(const TsectionValue& value, const std::string& key, int def) {
    double d = 0;
    const std::string text = value(key, std::to_string(def));
    // Text that is no number, or is out of int range, gives def; a fraction is cut, so "2.9" gives
    // 2.
    return Tos::StrToDoubleUK(text, d) && d > -2147483648.0 && d < 2147483648.0 ? static_cast<int>(d) : def;
}

}  // namespace

void applyVersion3Frame(int frameType, const TsectionValue& value, TcollarData& collar) {
    collar.clearValues();
    const int borderWidth = integerOf(value, "frame-border width", 2);
    if (frameType >= 0 && frameType <= 10) {
        collar.collarType = 1;
    } else if (borderWidth >= 8) {
        collar.collarType = 4;
        // The defaults give "65535:15".
        collar.colourstr = value("frame-border colour", "65535") + ":" + value("frame-tint", "15");
        collar.opacity = 100;
    } else {
        collar.collarType = 3;
    }
    collar.tlText = value("frame-top left", "");
    collar.trText = value("frame-top right", "");
    collar.blText = value("frame-bottom left", "");
    collar.brText = value("frame-bottom right", "");
    collar.withgrid = integerOf(value, "frame-grid", 0) > 0;
    collar.withLLgrid = integerOf(value, "frame-LL grid", 0) > 0;
    // Must follow both the choice of type and the reading of the flag. Types 1 and 3 keep their
    // type even with the flag set.
    if (collar.withLLgrid && collar.collarType == 4) collar.collarType = 5;
}
