/*
 * Settles what a scale bar shows: how long a major step is, how it is divided and in which unit it
 * is labelled. getsteps finds the unit class, hands over to the metric, imperial or degree method
 * and leaves the result in the bar's working values. label and unitName build their texts from
 * those values, so getsteps has to run first. Without a fixed step the length comes from a table
 * of scale thresholds. The key rows tie the stored settings to their text lines.
 */
#include "furniture/i_scalebar.h"

#include <cmath>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_units.h"
#include "furniture/i_furn_keys.h"

namespace {

using namespace furnKeys;
using S = Tscalebar;

constexpr int kNoUnit = -1000;  // what unitNameToCode gives for a name it does not know

// An older "scale choice" of 1 is stored as 101; the offset keeps it apart from the present
// designs, which lie below 100.
const std::vector<Row<S>>& scalebarRows() {
    static const std::vector<Row<S>> rows = {
        intRow<S>("scale type", &S::scaleType, never()),
        textRow<S>("font", &S::fontname, whenProgramFont()),
        {"colour", [](const S& s) { return s.colour.getS(); }, [](S& s, const std::string& v) { s.colour.setS(v); },
         when(Tcolour().getS())},  // black, in the colour object's own text
        twoDecimalRow<S>("font size", &S::fontsizeMM, when("2.50")),
        boolRow<S>("bold", &S::bold, when("no")),
        boolRow<S>("italic", &S::italic, when("no")),
        boolRow<S>("with minor", &S::withMinorscale, when("yes")),
        boolRow<S>("with numeric", &S::showNumericScale, when("yes")),
        textRow<S>("sizing mode", &S::sizingmode, when("automatic")),
        {"imposed unit type", [](const S& s) { return lowerAscii(units->LongUnitsName(s.imposedUnit)); },
         [](S& s, const std::string& v) {
             // A name that is no unit leaves the unit as it was.
             if (const int code = units->unitNameToCode(v); code != kNoUnit) s.imposedUnit = code;
         },
         when("kilometres")},
        twoDecimalRow<S>("fixed step", &S::fixedstep, when("5.00")),
        // The older design choice, converted at the next draw.
        {"scale choice", {}, [](S& s, const std::string& v) { s.scaleType = integer(v) + 100; }, {}},
    };
    return rows;
}

double pow10(int n) { return std::pow(10.0, n); }

// The step under the last threshold the scale does not exceed, thresholds running downward.
struct Threshold {
    double limit, step;
};
// The whole table is scanned and the last match wins, so the limits must fall from row to row. At
// 1:10000 the metric table matches down to 12500 and gives 100, as 5000 is already too small. A
// scale above every limit keeps start.
double stepFor(double scale, double start, const std::vector<Threshold>& table) {
    double step = start;
    for (const Threshold& t : table)
        if (scale <= t.limit) step = t.step;
    return step;
}

// Steps in metres, 1, 2.5 or 5 times a power of ten. Within the table a step measures 8 to 20
// millimetres on paper: 100 metres serves from just above 1:5000 (20 mm) to 1:12500 (8 mm).
const std::vector<Threshold>& metricTable() {
    static const std::vector<Threshold> table = [] {
        std::vector<Threshold> t;
        for (int n = 8; n >= -7; --n) {
            t.push_back({1.25 * pow10(n), pow10(n - 2)});
            t.push_back({5 * pow10(n - 1), 5 * pow10(n - 3)});
            t.push_back({3 * pow10(n - 1), 2.5 * pow10(n - 3)});
        }
        return t;
    }();
    return table;
}

const std::vector<Threshold>& imperialTable() {
    static const std::vector<Threshold> table = [] {
        std::vector<Threshold> t = {{1.25e8, 1.76e6}, {5e7, 880000}, {1.25e7, 176000}, {5e6, 88000},
                                    {1.25e6, 17600},  {500000, 8800}, {125000, 1760},  {50000, 880},
                                    {30000, 440},     {12500, 100},   {5000, 50},      {3000, 20},
                                    {1250, 10},       {500, 5},       {300, 2},        {125, 1},
                                    {50, 1.0 / 3},    {20, 1.0 / 12}, {5, 1.0 / 36},   {1.25, 1.0 / 180},
                                    {0.5, 1.0 / 360}};
        for (int k = 1; k <= 5; ++k) {
            t.push_back({1.25 * pow10(-k), 1.0 / (1800 * pow10(k - 1))});
            t.push_back({5 * pow10(-k - 1), 1.0 / (3600 * pow10(k - 1))});
        }
        return t;
    }();
    return table;
}

// Steps in degrees, as cut-off decimals: 0.3333333 is 20 minutes, 0.01666666 one minute,
// 0.001666666 six seconds.
const std::vector<Threshold>& degreeTable() {
    static const std::vector<Threshold> table = {
        {1250, 10},       {500, 5},          {120, 1},           {40, 0.3333333},     {20, 0.1666666},     {4, 0.03333333},
        {2, 0.01666666},  {0.4, 0.003333333}, {0.2, 0.001666666}, {0.04, 0.0003333333}, {0.02, 0.0001666666}};
    return table;
}

// The step scaled by powers of ten into 1 to 10, rounded.
int leadingDigit(double step) {
    // Zero or infinity would keep the loops below running for ever. Otherwise 100 gives 1 and 2.5
    // gives 3.
    if (!(step > 0) || !std::isfinite(step)) return 0;
    while (step >= 10) step /= 10;
    while (step < 1) step *= 10;
    return static_cast<int>(std::round(step));
}

// The value with at most three decimals, trailing zeros dropped, in the display form.
std::string threeDecimals(double value) { return os->DoubleToString(value, 3); }

}  // namespace

Tscalebar::Tscalebar() : fontname(os ? os->fontname() : std::string()) {}

void Tscalebar::loadfromList(const TStringList& list) { load(scalebarRows(), *this, list); }

void Tscalebar::SaveToList(TStringList& list) const { save(scalebarRows(), *this, list); }

int Tscalebar::unitClass() const {
    // The imposed unit decides only outside automatic sizing; there too a value of 0 leaves the
    // choice to units->LinearUnits.
    const int code = imposedUnit != 0 && sizingmode != "automatic" ? imposedUnit : units->LinearUnits;
    if (code == 30 || code == degreeClass) return degreeClass;
    if (code >= 50 && code <= 63) return imperialClass;
    return metricClass;
}

int Tscalebar::metricSteps(bool fixedStep) {
    // A fixed step of 5 kilometres becomes 5000 metres; its leading digit 5 gives five divisions
    // of 1000, while a step of 100 gets ten of 10.
    major = fixedStep ? units->ToMetric(fixedstep, imposedUnit) : stepFor(scale, 2500000, metricTable());
    const int divisions = leadingDigit(major) == 1 ? 10 : 5;
    if (sizingmode != "automatic" && imposedUnit != 0)
        unittype = imposedUnit;
    else if (major < 0.01)
        unittype = millimetres;
    else if (major < 1)
        unittype = centimetres;
    else
        unittype = major >= 250 ? kilometres : metres;
    return divisions;
}

int Tscalebar::imperialSteps(bool fixedStep) {
    const double step = fixedStep ? fixedstep : stepFor(scale, 3520000, imperialTable());
    // A fixed step is compared in its own unit, a table step in yards, so 100 feet and 100 yards
    // both get ten divisions. A third of a yard rounds to 0 and keeps five.
    const long rounded = std::lround(step);
    int divisions = 5;
    if (rounded == 10 || rounded == 100 || rounded == 17600 || rounded == 176000)
        divisions = 10;
    else if (rounded == 440 || rounded == 352000)
        divisions = 4;
    else if (rounded == 880 || rounded == 1760)
        divisions = 8;
    if (sizingmode != "automatic")
        unittype = imposedUnit;
    else if (step >= 440)
        unittype = miles;
    else if (step < 1.0 / 3)
        unittype = inches;
    else
        unittype = step < 1 ? feet : yards;
    // A table step is in yards whatever unit is displayed; only a fixed step is in the imposed
    // unit.
    major = units->ToMetric(step, fixedStep ? imposedUnit : yards);
    return divisions;
}

int Tscalebar::degreeSteps(bool fixedStep) {
    major = stepFor(scale, 15, degreeTable());
    // The bound lies just under the table's 0.01666666, so a step of one minute is still shown in
    // minutes. label tests against the same bounds and must change with them.
    if (major < 0.0166666)
        unittype = seconds;
    else
        unittype = major < 1 ? minutes : degrees;
    if (!fixedStep) withMinorscale = false;
    return 5;
}

int Tscalebar::getsteps() {
    unitstype = unitClass();
    const bool fixedStep = sizingmode == "fixed step";
    if (fixedStep && fixedstep <= 0) fixedstep = 100;
    int divisions = unitstype == imperialClass ? imperialSteps(fixedStep)
                    : unitstype == degreeClass ? degreeSteps(fixedStep)
                                               : metricSteps(fixedStep);
    // Miles override the divisions found above: with automatic sizing a step of 17600 yards, ten
    // miles, comes back with 10 and gets 8.
    if (unittype == miles) divisions = 8;
    minor = major / divisions;
    if (sizingmode != "automatic") {
        switch (imposedUnit) {
            case kilometres:
            case metres:
            case miles:
            case yards:
            case feet:
            case 62: unittype = imposedUnit; break;
            default: imposedUnit = unittype;
        }
    }
    minorsteps = laststeps = divisions;
    return divisions;
}

std::string Tscalebar::label(int step, bool atEnd) const {
    const double value = std::fabs(step * major);
    if (unitstype == degreeClass) {
        const double shown = major >= 1 ? value : major < 0.0166666 ? value * 3600 : value * 60;
        // Rounding hides the cut-off table values: three steps of 0.3333333 degrees make slightly
        // less than 60 minutes and read 60.
        return os->DoubleToString(std::round(shown), 0);
    }
    // The subdivided step left of zero is labelled with its own length, in metres below 1000, so a
    // kilometre bar with steps of 250 metres does not show 0.25 there.
    if (step == -1 && (unittype == kilometres || unittype == metres) && value < 1000)
        return units->LengthStrEx(value, 0, metres, true);
    if (step > 0 && !atEnd) return {};
    return threeDecimals(units->FromMetric(value, unittype));
}

std::string Tscalebar::unitName(const std::string& endLabel) const {
    std::string name = longunitname ? units->LongUnitName(unittype) : units->shortUnitName(unittype);
    if (endLabel == "1" && !name.empty() && name.back() == 's') name.pop_back();
    return name;
}
