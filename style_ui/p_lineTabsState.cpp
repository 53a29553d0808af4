// The symbols along lines and in fills, the line ends and the line tabs' states.
#include "style_ui/p_lineTabsState.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_propEdit.h"

namespace {

constexpr int kSymbolLine = 25;
constexpr double kEndSize = 3;

std::vector<TcodeItem> itemsOf(const std::vector<int>& codes, std::string (TstyleMan::*name)(int) const) {
    std::vector<TcodeItem> items;
    for (int code : codes) items.push_back({code, ((*styleman).*name)(code)});
    return items;
}

}  // namespace

// --- symbols along lines and in fills ---

TlineSymbolsState::TlineSymbolsState(TpropEdit& ed, std::string key)
    : ed(ed), fkey(std::move(key)), forients(itemsOf({0, 1, 2, 3}, &TstyleMan::alignmentName)) {}

const TLineData& TlineSymbolsState::baseLine() const {
    return fsd && fsd->Line && fsd->Line->base ? *fsd->Line->base : styleman->defLine();
}

const TFillData& TlineSymbolsState::fill() const { return fsd && fsd->Fill ? *fsd->Fill : styleman->defFill(); }

bool TlineSymbolsState::both() const {
    if (isFill()) return fill().hassecondsymbol;
    return fsd && fsd->Line && fsd->Line->hassecondsymbol;
}

bool TlineSymbolsState::spills() const { return fill().symbolsspillout; }
bool TlineSymbolsState::square() const { return fill().squareSpacing; }
int TlineSymbolsState::randomness() const { return static_cast<int>(std::lround(fill().randomness)); }

bool TlineSymbolsState::spacingText(std::string& text) const {
    double mms = 0;
    if (!isFill())
        mms = baseLine().spacing;
    else if (fill().symbol)
        mms = fill().symbol->spacing;
    else
        return false;
    text = units->PaperDim(mms / 1000);
    return true;
}

int TlineSymbolsState::orientation() const {
    const int code = fsd && fsd->Line ? fsd->Line->symbolOrientation : 0;
    return std::max(0, indexOfCode(forients, code));
}

void TlineSymbolsState::write(const std::string& suffix, const std::string& value) {
    ed.setProperty(fkey + suffix, value);
}

void TlineSymbolsState::setBoth(bool value) { write(".has second symbol", yesNo(value)); }
void TlineSymbolsState::setSpills(bool value) { write(".symbols spill out", yesNo(value)); }
void TlineSymbolsState::setSquare(bool value) { write(".square spacing", yesNo(value)); }

void TlineSymbolsState::setRandomness(double position) {
    write(".randomness", std::to_string(static_cast<int>(std::lround(position))));
}

void TlineSymbolsState::chooseOrientation(int index) {
    if (index < 0 || index >= static_cast<int>(forients.size())) return;
    write(".symbol orientation", forients[static_cast<std::size_t>(index)].keyword);
}

bool TlineSymbolsState::setSpacing(const std::string& text) {
    double value = 0;
    if (!os->StrToDouble(text, value) || !(value > 0) || !std::isfinite(value)) return false;
    write(isFill() ? ".symbol.spacing" : ".spacing", styleman->ToMetric(text));
    return true;
}

// --- line ends ---

TlineEndState::TlineEndState(TpropEdit& ed, std::string key)
    : ed(ed), fkey(std::move(key)), ftypes(itemsOf({0, 1, 2, 3, 4, 5, 6}, &TstyleMan::endtypeName)) {}

const TlineEndData* TlineEndState::end() const {
    if (!fsd || !fsd->Line) return nullptr;
    if (fkey.find("start") != std::string::npos) return fsd->Line->startEnd.get();
    if (fkey.find("finish") != std::string::npos) return fsd->Line->finishEnd.get();
    return nullptr;
}

int TlineEndState::typeCode() const {
    const TlineEndData* e = end();
    return e ? e->endType : 0;
}

std::string TlineEndState::sizeText() const {
    const TlineEndData* e = end();
    return lengthShown(e ? e->size : kEndSize);
}

void TlineEndState::chooseType(int index) {
    if (!fsd || index < 0 || index >= static_cast<int>(ftypes.size())) return;
    ed.setProperty(fkey + ".type", ftypes[static_cast<std::size_t>(index)].keyword);
}

bool TlineEndState::setSize(const std::string& text) {
    std::string mms;
    if (!fsd || !typedLength(text, mms)) return false;
    ed.setProperty(fkey + ".size", mms);
    return true;
}

// --- the line tabs ---

const std::vector<TlineTab>& TlineTabsState::tabs() {
    static const std::vector<TlineTab> rows{
        {"Type", TlinePage::type, "line"},          {"Left", TlinePage::left, "line.left"},
        {"Right", TlinePage::right, "line.right"},  {"Centre", TlinePage::centre, "line.centre"},
        {"Symbols", TlinePage::symbols, "line"},    {"Ends", TlinePage::ends, "line"},
    };
    return rows;
}

bool TlineTabsState::serves(const Tstyledef* sd) { return sd && (sd->obType == 2 || sd->obType == 6); }

bool TlineTabsState::isSymbolLine(const Tstyledef* sd) {
    return sd && sd->Line && sd->Line->base && sd->Line->base->linetype == kSymbolLine;
}

TtabState TlineTabsState::state(const Tstyledef* sd, TlinePage page) {
    TtabState s;
    if (page == TlinePage::ends) s.offered = sd && sd->obType == 2;
    if (page == TlinePage::symbols) s.grayed = !isSymbolLine(sd);
    return s;
}

bool TlineTabsState::prepareSymbols(Tstyledef* sd) {
    if (!isSymbolLine(sd)) return false;
    subPart(sd->Line->symbol, sd);
    if (sd->Line->hassecondsymbol) subPart(sd->Line->symbol2, sd);
    return true;
}
