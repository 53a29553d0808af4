// The simple line editor's line, type list, controls and writes.
#include "style_ui/p_simpleLineState.h"

#include <cmath>

#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_propEdit.h"

namespace {

constexpr int kNone = 19, kSolid = 20, kDashed = 21, kDots = 22, kDotDash = 23, kDotDotDash = 24, kSymbol = 25;

bool isHatch(const std::string& key) { return key == "fill.hatch" || key == "fill.hatch2"; }

// The order here is the order of the list, and chooseType takes a position in it: index 0 is
// "none" for "line" but "solid" for "fill.hatch", and index 6 is "symbol", for "line" only.
std::vector<TcodeItem> typesFor(const std::string& key) {
    std::vector<int> codes;
    if (!isHatch(key)) codes.push_back(kNone);
    codes.insert(codes.end(), {kSolid, kDashed, kDots, kDotDash, kDotDotDash});
    if (key == "line") codes.push_back(kSymbol);
    std::vector<TcodeItem> items;
    for (int code : codes) items.push_back({code, styleman->lineName(code)});
    return items;
}

// The line the key names in the style; none when the style holds none.
const TLineData* lineOf(const Tstyledef* sd, const std::string& key) {
    // Any link on the way to a line may be null, so each one is tested before the next is
    // followed. The result still belongs to the style.
    if (!sd) return nullptr;
    if (key == "line") return sd->Line ? sd->Line->base.get() : nullptr;
    if (key == "line.left") return sd->Line ? sd->Line->left.get() : nullptr;
    if (key == "line.right") return sd->Line ? sd->Line->right.get() : nullptr;
    if (key == "line.centre") return sd->Line ? sd->Line->centre.get() : nullptr;
    if (key == "fill.hatch") return sd->Fill ? sd->Fill->hatch.get() : nullptr;
    if (key == "fill.hatch2") return sd->Fill ? sd->Fill->hatch2.get() : nullptr;
    if (key == "caption.panel.border")
        return sd->cap && sd->cap->panel ? sd->cap->panel->linedata.get() : nullptr;
    return nullptr;
}

// The code shown for a key whose line is missing.
int missingCode(const std::string& key) {
    return key == "line" || isHatch(key) || key == "caption.panel.border" ? kSolid : kNone;
}

const char* suffixOf(TlineLength which) {
    switch (which) {
        case TlineLength::width: return ".width";
        case TlineLength::dash: return ".dash";
        case TlineLength::dot: return ".dot";
        case TlineLength::gap: return ".gap";
        case TlineLength::spacing: return ".spacing";
    }
    return "";
}

}  // namespace

TsimpleLineState::TsimpleLineState(TpropEdit& ed, std::string key)
    : ed(ed), fkey(std::move(key)), ftypes(typesFor(fkey)) {}

bool TsimpleLineState::narrow() const { return isHatch(fkey); }

bool TsimpleLineState::hasEffect() const {
    return fkey == "line.left" || fkey == "line.right" || fkey == "line.centre";
}

const TLineData& TsimpleLineState::line(int* code) const {
    if (const TLineData* found = lineOf(fsd, fkey)) {
        if (code) *code = found->linetype;
        return *found;
    }
    // For a missing line the code comes from the key, not from the default line returned with it.
    // Callers that need the type should therefore use typeCode() and not the linetype of the
    // result.
    if (code) *code = missingCode(fkey);
    return styleman->defLine();
}

int TsimpleLineState::typeCode() const {
    int code = 0;
    line(&code);
    return code;
}

std::string TsimpleLineState::lengthText(TlineLength which) const {
    const TLineData& l = line();
    switch (which) {
        case TlineLength::width: return lengthShown(l.width);
        case TlineLength::dash: return lengthShown(l.dash);
        case TlineLength::dot: return lengthShown(l.dot);
        case TlineLength::gap: return lengthShown(l.gap);
        case TlineLength::spacing: return lengthShown(l.spacing);
    }
    return "";
}

// Other keys report 0, so for them colourEnabled depends on fenabled alone.
int TsimpleLineState::autocolour() const { return narrow() ? line().autocolour : 0; }

TlineControls TsimpleLineState::controls() const {
    const int t = typeCode();
    TlineControls c;
    c.width = c.colour = t != kNone && t != kSymbol;
    c.spacing = fkey.find("hatch") != std::string::npos;
    // The next lines build on each other, so their order matters. "dot dash" sets dotColour, which
    // turns on dash, which turns on gap, and the line colour is then captioned "Dash colour".
    // "dots" gets only the gap, and "solid" neither.
    c.dotColour = t == kDotDash || t == kDotDotDash;
    c.dash = t == kDashed || c.dotColour;
    c.gap = c.dash || t == kDots;
    c.colourCaption = c.dotColour ? "Dash colour" : "Line colour";
    return c;
}

bool TsimpleLineState::colourEnabled() const { return fenabled && autocolour() <= 0; }

void TsimpleLineState::setproperty(const std::string& suffix, const std::string& value) {
    // The write comes first, so a listener that reads the line again in onChange finds the new
    // value.
    ed.setProperty(fkey + suffix, value);
    if (onChange) onChange();
}

void TsimpleLineState::chooseType(int index) {
    // Also drops the -1 of a list with nothing selected. What gets written is the entry's keyword,
    // not its numeric code.
    if (suppress || index < 0 || index >= static_cast<int>(ftypes.size())) return;
    setproperty(".type", ftypes[static_cast<std::size_t>(index)].keyword);
}

bool TsimpleLineState::setLength(TlineLength which, const std::string& text) {
    std::string mms;
    // The text is parsed last, and mms is used only once that has succeeded, so a half-typed
    // number leaves the style untouched.
    if (suppress || which == TlineLength::dot || !typedLength(text, mms)) return false;
    setproperty(suffixOf(which), mms);
    return true;
}

void TsimpleLineState::setAutocolour(double position) {
    // Rounds before converting: 49.6 is written as "50", where a plain conversion would give 49.
    if (!suppress && narrow()) setproperty(".autocolour", std::to_string(static_cast<int>(std::lround(position))));
}

void TsimpleLineState::setColour(const std::string& colourText) { setproperty(".colour", colourText); }
void TsimpleLineState::setDotColour(const std::string& colourText) { setproperty(".dot colour", colourText); }
