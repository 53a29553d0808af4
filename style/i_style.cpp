// The style manager's global, its defaults, sizes, chart kinds and global ids.
#include "style/i_style.h"

#include <random>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_util.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"
#include "style/i_stylesetman.h"
#include "style/i_symbol.h"
#include "style/i_symbolman.h"

TonDemand<TstyleMan> styleman;

namespace {

// The codes of a keyword table that have a keyword of their own, each under its keyword.
void addKeywords(TStringList& list, std::initializer_list<int> codes, std::string (TstyleMan::*name)(int) const,
                 int (TstyleMan::*code)(const std::string&) const, const TstyleMan& sm) {
    // The round trip drops codes that have no keyword of their own: where a name function answers
    // with a fallback or shared word, the code function returns another code and the entry is left
    // out.
    for (const int c : codes) {
        const std::string keyword = (sm.*name)(c);
        if (!keyword.empty() && (sm.*code)(keyword) == c) list.add(keyword, c);
    }
}

}  // namespace

// The style comes first because the parts are created with a pointer to it: members are destroyed
// in reverse order, so it outlives them.
struct TstyleMan::Tdefaults {
    Tstyledef styleDef;
    TLineData line, blankLine;
    TFillData fill;
    TSymbolData symbol;
    TFontData font;
    TarrowData arrow;
};

struct TstyleMan::TuidSource {
    std::mt19937 generator{std::random_device{}()};
};

// The tables are filled through *this, not the global, which may still be under construction at
// this point.
TstyleMan::TstyleMan()
    : styleSetMan(std::make_unique<TstyleSetMan>()), fsym(std::make_unique<Tsymbol>()),
      globalUids_(std::make_unique<TuidSource>()) {
    addKeywords(ffillTypes, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, &TstyleMan::FillName,
                &TstyleMan::FillCode, *this);
    addKeywords(flineTypes, {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}, &TstyleMan::lineName,
                &TstyleMan::lineCode, *this);
}

// Defined here, where the types held by unique_ptr are complete.
TstyleMan::~TstyleMan() = default;

TstyleMan::Tdefaults& TstyleMan::defaults() {
    if (!defaults_) {
        // The pointer is set before the parts are created, so a call that came back here meanwhile
        // would get this object and not start a second one.
        defaults_ = std::make_unique<Tdefaults>();
        Tstyledef* owner = &defaults_->styleDef;
        defaults_->line.create(owner);
        defaults_->blankLine.create(owner);
        defaults_->blankLine.linetype = 19;
        defaults_->fill.create(owner);
        defaults_->symbol.create(owner);
        // Named here: the part belongs to no set, in which its type would be looked up.
        defaults_->symbol.symbolType = styleKeywords::SymbolName(defSymbolCode);
        defaults_->font.create(owner);
        defaults_->arrow.create(owner);
    }
    return *defaults_;
}

Tstyledef& TstyleMan::defStyleDef() { return defaults().styleDef; }
TLineData& TstyleMan::defLine() { return defaults().line; }
TLineData& TstyleMan::defBlankLine() { return defaults().blankLine; }
TFillData& TstyleMan::defFill() { return defaults().fill; }
TSymbolData& TstyleMan::defSymbol() { return defaults().symbol; }
TFontData& TstyleMan::defFont() { return defaults().font; }
TarrowData& TstyleMan::defArrow() { return defaults().arrow; }

double TstyleMan::PixelWidthD(double mms, double min) {
    // The 1 is stored, not just used for this call, and keeps ground sizes from being divided by
    // zero. At ppmm 4 a line of 0.2 mm comes to 0.8 pixels and is raised to a min of 1.
    if (currentMp == 0) currentMp = 1.0;
    return TdrawScale{ppmm, currentMp, styleDef().sizeOnTheGround}.pixelsD(mms, min);
}

// At ppmm 4 a size of 0.625 mm is 2.5 pixels and gives 2.
int TstyleMan::PixelWidth(double mms) { return roundEven(PixelWidthD(mms)); }

std::string TstyleMan::interfaceFontName() const {
    return os && !os->fontname().empty() ? os->fontname() : defFontName;
}

std::string TstyleMan::ToMetric(const std::string& s) const {
    double value = 0;
    if (!os->StrToDouble(s, value)) value = 0;
    // The unit conversion works in metres, hence the 1000: 1.5 in centimetres is 0.015 m, so 15
    // mm. The text is written independently of the locale, though the input is read by it.
    return Tos::DoubleToStrUK(units->ToMetric(value, units->PaperUnits) * 1000, 6);
}

std::string TstyleMan::FromMetric(double mms) const {
    // Two decimals make this a display value: 0.123 mm shown in millimetres reads back as 0.12.
    return os->DoubleToStr(units->FromMetric(mms / 1000, units->PaperUnits), 2);
}

std::string TstyleMan::UnitStr(bool sizeOnTheGround) const {
    return sizeOnTheGround ? units->LinearUnitStr() : units->PaperUnitStr();
}

std::string TstyleMan::ChartName(int code) const {
    static const char* const names[] = {"table", "shop label", "pie", "histogram", "unit histogram", "graph", "rose",
                                        "split circle"};
    return code >= 1 && code <= 8 ? names[code - 1] : "single pie";
}

int TstyleMan::ChartCode(const std::string& name) const {
    // Matches exactly, including letter case. "single pie" is not among the eight, so it comes
    // back as 3, the code of "pie".
    for (int code = 1; code <= 8; ++code)
        if (ChartName(code) == name) return code;
    return 3;
}

std::uint32_t TstyleMan::newGlobalUid() {
    // The largest result, 2000099999, still fits a signed 32-bit integer. The distribution is made
    // afresh for each call, so the sequence hangs on the generator alone.
    return std::uniform_int_distribution<std::uint32_t>(0, 1999999999)(globalUids_->generator) + 100000;
}

// Replaces the random seed taken at construction; the same seed then repeats the same ids.
void TstyleMan::seedGlobalUids(std::uint32_t seed) { globalUids_->generator.seed(seed); }
