// The back-line and effect panels' values and writes.
#include "style_ui/p_lineEffectState.h"

#include <cmath>

#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_propEdit.h"

namespace {

constexpr double kEffectWidth = 6, kEffectSpacing = 10;

// The effects of a side line: all keys share five, the sides add "embankment", the centre
// "diamonds" and "footsteps".
std::vector<TcodeItem> effectsFor(const std::string& key) {
    std::vector<int> codes{0, 24, 26, 1, 7};
    if (key == "line.centre.effect")
        codes.insert(codes.end(), {2, 28});
    else
        codes.push_back(22);
    std::vector<TcodeItem> items;
    for (int code : codes) items.push_back({code, styleman->EffectFromCode(code)});
    return items;
}

}  // namespace

// --- back line ---

const TLineData& TbackLineState::line() const {
    if (fsd && fsd->Line && fsd->Line->base) return *fsd->Line->base;
    return styleman->defLine();
}

std::string TbackLineState::extraShown() const { return lengthShown(line().backextrawidth); }

bool TbackLineState::controlsEnabled() const { return line().withBackLine; }

void TbackLineState::write(const std::string& suffix, const std::string& value) {
    ed.setProperty(key + suffix, value);
}

void TbackLineState::setBackLine(bool value) { write(".back line", yesNo(value)); }

bool TbackLineState::setExtraWidth(const std::string& text) {
    std::string mms;
    if (!typedLength(text, mms)) return false;
    write(".back extra width", mms);
    return true;
}

void TbackLineState::setColour(const std::string& colourText) { write(".back colour", colourText); }

void TbackLineState::setOpacity(int position, bool dragging) {
    if (!dragging) write(".back opacity", std::to_string(position));
}

// --- effect ---

TeffectState::TeffectState(TpropEdit& ed, std::string key) : ed(ed), key(std::move(key)), fitems(effectsFor(this->key)) {}

void TeffectState::setsd(Tstyledef* sd) {
    fsd = sd;
    if (sd) suppress = false;
}

const TeffectData* TeffectState::effect() const {
    if (!fsd || !fsd->Line) return nullptr;
    const TFancyLineData& l = *fsd->Line;
    if (key == "line.right.effect") return l.righteffect.get();
    if (key == "line.left.effect") return l.lefteffect.get();
    if (key == "line.centre.effect") return l.centreeffect.get();
    return nullptr;
}

int TeffectState::selected() const {
    const TeffectData* e = effect();
    return e ? indexOfCode(fitems, e->effectType) : 0;
}

std::string TeffectState::widthShown() const {
    const TeffectData* e = effect();
    return lengthShown(e ? e->width : kEffectWidth);
}

std::string TeffectState::spacingShown() const {
    const TeffectData* e = effect();
    return lengthShown(e ? e->spacing : kEffectSpacing);
}

int TeffectState::randomShown() const {
    const TeffectData* e = effect();
    return e ? e->randomspacing : 0;
}

std::string TeffectState::colourShown() const {
    const TeffectData* e = effect();
    return e ? e->colourStr : std::string("0");
}

bool TeffectState::controlsShown() const {
    const TeffectData* e = effect();
    return e && e->effectType != 0;
}

void TeffectState::write(const std::string& suffix, const std::string& value) {
    if (!suppress) ed.setProperty(key + suffix, value);
}

bool TeffectState::writeLength(const std::string& suffix, const std::string& text) {
    std::string mms;
    if (suppress || !typedLength(text, mms)) return false;
    write(suffix, mms);
    return true;
}

void TeffectState::chooseType(int index) {
    if (index < 0 || index >= static_cast<int>(fitems.size())) return;
    write(".type", fitems[static_cast<std::size_t>(index)].keyword);
}

void TeffectState::setRandom(double position) {
    const std::string value = std::to_string(static_cast<int>(std::lround(position)));
    write(".random width", value);
    write(".random spacing", value);
}

bool TeffectState::setWidth(const std::string& text) { return writeLength(".width", text); }
bool TeffectState::setSpacing(const std::string& text) { return writeLength(".spacing", text); }
void TeffectState::setColour(const std::string& colourText) { write(".colour", colourText); }
