/*
 * Turns a collar's settings into key lines and back through one table of rows, each tying a key to
 * a field of TcollarData. Loading and saving both walk that table, so a key added there is read
 * and written alike. Loading also takes "frame-" keys through a callback that maps them onto the
 * present fields. The caller has to clear the values before loading, since fields without a line
 * keep what they held.
 */
#include "furniture/i_Collar.h"

#include <vector>

#include "foundation/i_base_os.h"
#include "furniture/i_furn_keys.h"

namespace {

using namespace furnKeys;
using C = TcollarData;

// The texts given to when() match the initial values in the class, written in the form of the
// lines (2.5 as "2.50"), so a changed default has to be changed in both places.
const std::vector<Row<C>>& collarRows() {
    static const std::vector<Row<C>> rows = {
        intRow<C>("collar type", &C::collarType, never()),
        intRow<C>("opacity", &C::opacity, when("8")),
        textRow<C>("colour", &C::colourstr, when("76,128,192")),
        textRow<C>("font", &C::fontname, whenProgramFont()),
        shortRow<C>("font size", &C::fontsize, when("2.50")),
        boolRow<C>("bold", &C::bold, when("no")),
        boolRow<C>("italic", &C::italic, when("no")),
        textRow<C>("grid font", &C::gridfontname, whenProgramFont()),
        shortRow<C>("grid font size", &C::gridfontsize, when("2.50")),
        shortRow<C>("grid step", &C::gridstep, when("0.00")),
        shortRow<C>("grid lat/long step", &C::gridLLstep, when("0.00")),
        shortRow<C>("grid width", &C::gridwidth, when("0.20")),
        shortRow<C>("grid lat/long width", &C::gridLLwidth, when("0.13")),
        shortRow<C>("inner collar", &C::innermm, when("2.00")),
        shortRow<C>("outer collar", &C::outermm, when("10.00")),
        boolRow<C>("grid bold", &C::gridbold, when("no")),
        boolRow<C>("grid italic", &C::griditalic, when("no")),
        boolRow<C>("with grid", &C::withgrid, when("no")),
        boolRow<C>("with minor", &C::withMinor, when("yes")),
        boolRow<C>("with true north", &C::withTrueNorth, when("yes")),
        boolRow<C>("with lat/long grid", &C::withLLgrid, when("no")),
        textRow<C>("grid colour", &C::gridcolour, when("8388608")),
        textRow<C>("lat/long grid colour", &C::gridLLcolour, when("20640")),
        shortRow<C>("border width", &C::OuterBordermm, when("0.20")),
        textRow<C>("top left text", &C::tlText, when("")),
        textRow<C>("top middle text", &C::tmText, when("")),
        textRow<C>("top right text", &C::trText, when("")),
        textRow<C>("bottom left text", &C::blText, when("")),
        textRow<C>("bottom middle text", &C::bmText, when("")),
        textRow<C>("bottom right text", &C::brText, when("")),
        textRow<C>("font colour", &C::fontcolour, when("black")),
    };
    return rows;
}

// The older form's design codes.
int olderCollarType(int code) {
    // The result is never -1, so a "frame-type" line counts as a collar line for the owner. Code
    // 15 gives 4, and an unlisted code such as 12 gives 1.
    switch (code) {
        case 0: return 0;
        case 10: return 2;
        case 14:
        case 15: return 4;
        default: return 1;
    }
}

}  // namespace

// gridfontname copies fontname, which works because fontname is declared first. Without os both
// stay empty.
TcollarData::TcollarData() : fontname(os ? os->fontname() : std::string()), gridfontname(fontname) {}

void TcollarData::clearValues() { *this = TcollarData(); }

void TcollarData::loadfromList(const TStringList& list) {
    collarType = -1;
    bool olderForm = false;
    const std::string prefix = "frame-";
    load(collarRows(), *this, list, [&](const std::string& key, const std::string& value) {
        // A key shorter than the prefix compares unequal, so it is passed over as well.
        if (key.compare(0, prefix.size(), prefix) != 0) return;
        // Set for unknown "frame-" keys too, not just the four handled below.
        olderForm = true;
        const std::string rest = key.substr(prefix.size());
        if (rest == "type")
            collarType = olderCollarType(integer(value));
        else if (rest == "border colour")
            colourstr = value;
        else if (rest == "tint")
            colourstr += ":" + value;
        else if (rest == "border width")
            outermm = number(value);
    });
    // Done after the load, so it also overrides an opacity line in the same list.
    if (olderForm) opacity = 100;
}

void TcollarData::SaveToList(TStringList& list) const { save(collarRows(), *this, list); }
