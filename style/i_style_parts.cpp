// The typed parts of a resolved style and the keys each takes.
#include "style/i_style_parts.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "style/i_style.h"
#include "style/i_styledef.h"

namespace {

double number(const std::string& value) { return Tos::StrToDoubleUK(value); }

int integer(const std::string& value) { return roundEven(Tos::StrToDoubleUK(value)); }

bool yesNo(const std::string& value) { return Tos::StrAsBool(value); }

void readColour(const std::string& value, TColor& colour, int& tint) {
    styleman->colourFromName(value, colour, tint);
}

// A line that starts as no line: the side and centre lines of a fancy line.
TLineData& sideLine(std::unique_ptr<TLineData>& line, Tstyledef* sd) {
    if (!line) subPart(line, sd).linetype = 19;
    return *line;
}

}  // namespace

bool cutStyleKey(const std::string& key, std::string& head, std::string& rest) {
    if (key.find('.') == std::string::npos) return false;
    rest = key;
    head = Tos::GetnextEx(rest, '.');
    return true;
}

// --- line ---

void TLineData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TLineData::clear() {
    const TstyleMan& sm = *styleman;
    linetype = 20;
    colour = 0;
    tint = 100;
    width = sm.defLineWidth;
    dot = sm.defLineDot;
    dash = sm.defLineDash;
    gap = sm.defLineGap;
    spacing = 3;
    withBackLine = false;
    dotcolour = -1;
    dottint = 100;
    backcolour = 0;
    backtint = 100;
    backOpacity = 100;
    backextrawidth = 0;
    autocolour = 0;
}

void TLineData::setProperty(const std::string& key, const std::string& value) {
    // A length at or below its floor takes the replacement.
    const auto length = [&value](double floor, bool orBelow, double replacement) {
        const double d = number(value);
        return (orBelow ? d <= floor : d < floor) ? replacement : d;
    };
    if (key == "type") linetype = styleman->lineCode(value);
    else if (key == "colour") readColour(value, colour, tint);
    else if (key == "dot colour") readColour(value, dotcolour, dottint);
    else if (key == "width") width = length(0, true, 0.1);
    else if (key == "gap") gap = length(0, true, 1.5);
    else if (key == "dot") dot = length(0.1, false, 0.1);
    else if (key == "dash") dash = length(0, true, 3);
    else if (key == "spacing") spacing = length(0, true, 2);
    else if (key == "back colour") readColour(value, backcolour, backtint);
    else if (key == "back opacity") backOpacity = integer(value);
    else if (key == "back extra width") backextrawidth = number(value);
    else if (key == "back line") withBackLine = yesNo(value);
    else if (key == "autocolour") autocolour = integer(value);
}

// --- effect ---

void TeffectData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TeffectData::clear() {
    effectType = 0;
    colourStr = "0";
    width = 6;
    spacing = 10;
    randomspacing = 0;
    randomwidth = 0;
}

void TeffectData::setProperty(const std::string& key, const std::string& value) {
    if (key == "type") effectType = styleman->EffectFromName(value);
    else if (key == "width") width = number(value);
    else if (key == "spacing") spacing = number(value);
    else if (key == "random width") randomwidth = integer(value);
    else if (key == "random spacing") randomspacing = integer(value);
    else if (key == "colour") colourStr = value;
}

void TeffectData::assign(const TeffectData* source) {
    clear();
    if (source) *this = *source;
}

// --- line end ---

void TlineEndData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TlineEndData::clear() {
    endType = 0;
    size = 3;
}

void TlineEndData::setProperty(const std::string& key, const std::string& value) {
    if (key == "type") endType = styleman->endtypeCode(value);
    else if (key == "size") size = number(value);
}

// --- symbol ---

void TSymbolData::create(Tstyledef* sd) {
    fsd = sd;
    ssr = sd ? sd->ssr : nullptr;
    clear();
}

void TSymbolData::clear() {
    const TstyleMan& sm = *styleman;
    symbolset.clear();
    filename.clear();
    bm = nullptr;
    fontname = "Arial";
    ch = " ";
    colour = 0;
    tint = 100;
    transparent = true;
    size = sm.defSymbolSize;
    rotation = 0;
    spacing = 5;
    bold = false;
    italic = false;
    symbolType.clear();
    setProperty("type", sm.SymbolName(sm.defSymbolCode));
}

void TSymbolData::setProperty(const std::string& key, const std::string& value) {
    if (!fsd || !fsd->ssr) return;
    // The bitmap lookup in the set answers "not found" until the set's images are decoded.
    if (key == "type") {
        symbolType = value;
        Tsymbol* found = nullptr;
        if (styleman->getSymbol(*fsd->ssr, value, found)) symb.assign(*found);
    } else if (key == "colour") readColour(value, colour, tint);
    else if (key == "size") {
        if (const double d = number(value); d > 0) size = d;
    } else if (key == "rotation") rotation = number(value);
    else if (key == "spacing") spacing = number(value);
    else if (key == "font") fontname = value;
    else if (key == "char") ch = value;
    else if (key == "bold") bold = yesNo(value);
    else if (key == "italic") italic = yesNo(value);
    else if (key == "filename") filename = value;
    else if (key == "transparent") transparent = yesNo(value);
}

// --- fancy line ---

TFancyLineData::TFancyLineData() = default;
TFancyLineData::~TFancyLineData() = default;

void TFancyLineData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TFancyLineData::clear() {
    symbolOrientation = 0;
    hassecondsymbol = false;
    curved = false;
    maxgap = 10;
    startEnd.reset();
    finishEnd.reset();
    base.reset();
    right.reset();
    left.reset();
    righteffect.reset();
    lefteffect.reset();
    centreeffect.reset();
    centre.reset();
    symbol.reset();
    symbol2.reset();
}

void TFancyLineData::setProperty(const std::string& key, const std::string& value) {
    std::string head, rest;
    if (cutStyleKey(key, head, rest)) setSubProperty(head, rest, value);
    else if (key == "symbol orientation") symbolOrientation = styleman->alignmentCode(value);
    else if (key == "has second symbol") hassecondsymbol = yesNo(value);
    else if (key == "curved") curved = yesNo(value);
    else if (key == "max gap") maxgap = number(value);
    else setBaseProperty(key, value);
}

void TFancyLineData::setBaseProperty(const std::string& key, const std::string& value) {
    subPart(base, fsd).setProperty(key, value);
    if (base->linetype == 25) subPart(symbol, fsd);
}

void TFancyLineData::setSubProperty(const std::string& head, std::string rest, const std::string& value) {
    struct Tside {
        const char* head;
        std::unique_ptr<TLineData>& line;
        std::unique_ptr<TeffectData>& effect;
    };
    const Tside sides[] = {{"right", right, righteffect}, {"left", left, lefteffect}, {"centre", centre, centreeffect}};
    if (head == "start") return subPart(startEnd, fsd).setProperty(rest, value);
    if (head == "finish") return subPart(finishEnd, fsd).setProperty(rest, value);
    if (head == "symbol") return subPart(symbol, fsd).setProperty(rest, value);
    if (head == "symbol2") return subPart(symbol2, fsd).setProperty(rest, value);
    for (const Tside& side : sides) {
        if (head != side.head) continue;
        if (rest.starts_with("effect.")) {
            std::string effectHead, effectKey;
            cutStyleKey(rest, effectHead, effectKey);
            return subPart(side.effect, fsd).setProperty(effectKey, value);
        }
        return sideLine(side.line, fsd).setProperty(rest, value);
    }
}

// --- fill ---

TFillData::TFillData() = default;
TFillData::~TFillData() = default;

void TFillData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TFillData::clear() {
    const TstyleMan& sm = *styleman;
    filltype = 1;
    colour = sm.defaultColour;
    tint = 100;
    opacity = sm.defOpacity;
    randomness = 0;
    dotsize = 0.3;
    dotcolour = 0;
    dottint = 100;
    dotsizerandomness = 0;
    dotspacing = 1;
    dotspacerandomness = 0;
    edgecolour = 0x00FF00;
    edgetint = 100;
    edgewidth = 0;
    edgegraded = false;
    edgeout = false;
    edgeopacity = 10;
    hassecondhatch = false;
    hassecondsymbol = false;
    symbolsspillout = false;
    squareSpacing = false;
    hatch.reset();
    hatch2.reset();
    symbol.reset();
    symbol2.reset();
    secondSD.reset();
    secondfill.clear();
}

void TFillData::setProperty(const std::string& key, const std::string& value) {
    std::string head, rest;
    if (cutStyleKey(key, head, rest)) return setSubProperty(head, rest, value);
    if (key == "type") {
        filltype = styleman->FillCode(value);
        if (filltype == 9) subPart(symbol, fsd);
    } else if (key == "opacity") opacity = integer(value);
    else if (key == "colour") readColour(value, colour, tint);
    else if (key == "randomness") randomness = number(value);
    else if (key == "square spacing") squareSpacing = yesNo(value);
    else if (key == "dot colour") readColour(value, dotcolour, dottint);
    else if (key == "dot size") dotsize = number(value);
    else if (key == "dot size randomness") dotsizerandomness = number(value);
    else if (key == "dot space randomness") dotspacerandomness = number(value);
    else if (key == "dot spacing") dotspacing = number(value);
    else if (key == "edge width") edgewidth = number(value);
    else if (key == "edge tint") edgetint = integer(value);
    else if (key == "edge colour") readColour(value, edgecolour, edgetint);
    else if (key == "edge opacity") edgeopacity = integer(value);
    else if (key == "edge graded") edgegraded = yesNo(value);
    else if (key == "edge out") edgeout = yesNo(value);
    else if (key == "has second hatch") hassecondhatch = yesNo(value);
    else if (key == "has second symbol") hassecondsymbol = yesNo(value);
    else if (key == "symbols spill out") symbolsspillout = yesNo(value);
    else if (key == "second fill") secondfill = value;
}

void TFillData::setSubProperty(const std::string& head, const std::string& rest, const std::string& value) {
    if (head == "hatch") subPart(hatch, fsd).setProperty(rest, value);
    else if (head == "hatch2") subPart(hatch2, fsd).setProperty(rest, value);
    else if (head == "symbol") subPart(symbol, fsd).setProperty(rest, value);
    else if (head == "symbol2") subPart(symbol2, fsd).setProperty(rest, value);
}

// --- text ---

void TFontData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TFontData::clear() {
    const TstyleMan& sm = *styleman;
    font = sm.defFontName;
    bold = false;
    italic = false;
    outline = false;
    underline = false;
    colour = 0;
    tint = 100;
    opacity = 100;
    outlinecolour = 0;
    outlinetint = 100;
    outlinewidth = 3;
    height = sm.defFontSize;
    hJustify = 0;
    vjustify = 0;
    percentSize = 100;
    effect = 0;
}

void TFontData::setProperty(const std::string& key, const std::string& value) {
    if (key == "font") font = value;
    else if (key == "bold") bold = yesNo(value);
    else if (key == "italic") italic = yesNo(value);
    else if (key == "outline") outline = yesNo(value);
    else if (key == "underline") underline = yesNo(value);
    else if (key == "colour") readColour(value, colour, tint);
    else if (key == "opacity") opacity = integer(value);
    else if (key == "outline colour") readColour(value, outlinecolour, outlinetint);
    else if (key == "outline width") outlinewidth = number(value);
    else if (key == "height") height = number(value);
    else if (key == "hjustify") hJustify = styleman->JustifyCode(value);
    else if (key == "vjustify") vjustify = styleman->JustifyCode(value);
    else if (key == "percent size") percentSize = integer(value);
    else if (key == "effect") effect = styleman->TextEffectFromName(value);
}

// --- panel ---

void TpanelData::create(Tstyledef* sd) {
    fsd = sd;
    linedata = std::make_unique<TLineData>();
    linedata->create(sd);
    clear();
}

void TpanelData::clear() {
    colour = 0xFFFFFF;
    tint = 100;
    opacity = 100;
    shadow = 0;
    vmargin = 0.8;
    hmargin = 1.5;
    backType = 1;
    if (linedata) linedata->clear();
}

void TpanelData::setProperty(const std::string& key, const std::string& value) {
    std::string head, rest;
    if (cutStyleKey(key, head, rest)) {
        if (head == "border") subPart(linedata, fsd).setProperty(rest, value);
    } else if (key == "colour") readColour(value, colour, tint);
    else if (key == "opacity") opacity = integer(value);
    else if (key == "vmargin") vmargin = number(value);
    else if (key == "hmargin") hmargin = number(value);
    else if (key == "shadow") shadow = number(value);
    else if (key == "type") backType = styleman->captionbackCode(value);
}

// --- arrow ---

void TarrowData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TarrowData::clear() {
    tipType = 4;
    colour = 0;
    curved = false;
    linewidth = 0.4;
    size = 3;
}

void TarrowData::setProperty(const std::string& key, const std::string& value) {
    if (key == "type") tipType = styleman->arrowCode(value);
    else if (key == "curved") curved = value == "yes";
    else if (key == "colour") colour = styleman->colourFromName(value);
    else if (key == "line width") linewidth = number(value);
    else if (key == "size") size = number(value);
}

// --- caption ---

TcaptionData::TcaptionData() = default;
TcaptionData::~TcaptionData() = default;

void TcaptionData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
    subPart(font, sd);
    subPart(panel, sd).opacity = 60;
}

void TcaptionData::clear() {
    location = 1;
    lineJustify = 50;
    rotation = 0;
    pointLabelOffsetY = -styleman->defPointLabelOffset;
    labeloffsetX = 0;
    labelOffsetY = 0;
    if (font) font->clear();
    if (arrow) arrow->clear();
    if (panel) {
        panel->clear();
        panel->opacity = 60;
    }
    if (symbol) {
        symbol->clear();
        symbol->setProperty("type", "none");
    }
}

void TcaptionData::setProperty(const std::string& key, const std::string& value) {
    std::string head, rest;
    if (!cutStyleKey(key, head, rest)) return setPlainProperty(key, value);
    if (head == "panel") subPart(panel, fsd).setProperty(rest, value);
    else if (head == "arrow") subPart(arrow, fsd).setProperty(rest, value);
    else if (head == "symbol") {
        if (!symbol) subPart(symbol, fsd).setProperty("type", "none");
        symbol->setProperty(rest, value);
    } else setPlainProperty(rest, value);
}

void TcaptionData::setPlainProperty(const std::string& key, const std::string& value) {
    if (key == "line justify") lineJustify = number(value);
    else if (key == "location") location = styleman->lineJustifyCode(value);
    else if (key == "offset x") labeloffsetX = number(value);
    else if (key == "offset y") {
        labelOffsetY = number(value);
        if (fsd && fsd->obType == 1) pointLabelOffsetY = labelOffsetY;
    } else if (key == "point offset y") pointLabelOffsetY = number(value);
    else if (key == "rotation") rotation = number(value);
    else subPart(font, fsd).setProperty(key, value);
}
