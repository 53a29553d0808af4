/*
 * Turns values into colours, symbol sizes and legend captions through a list of bands, and
 * converts the list and its settings to and from key=value text. Reading starts from a cleared
 * range and sends a line to a band or a setting; writing leaves out many values that equal a
 * default, so both sides depend on the same defaults. Lookups and the numeric legend bar take a
 * band to run from its start to the next start, or to the top value after the last. A style
 * manager must exist before a range is created.
 */
#include "style/i_colour_range.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "style/i_def_items.h"
#include "style/i_style.h"

namespace {

constexpr int white = 0xFFFFFF;

// Part of the way from start to end; a band of no width counts as passed.
double fraction(double value, double start, double end) { return end > start ? (value - start) / (end - start) : 1; }

TColor rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The intensity follows the name after a colon and is left out at 100, the value Tbandrec::setdef
// restores before it reads.
std::string colourText(int colour, int intensity) {
    std::string text = styleman->colourNameFromRGB(colour);
    return intensity == 100 ? text : text + ":" + std::to_string(intensity);
}

std::string number(double value, int maxdecplaces) { return Tos::DoubleToStringUK(value, maxdecplaces); }

int wholeNumber(const std::string& text) { return os->StrToInt(text); }

std::string unitWord(int code) { return code > 0 ? units->rawLongUnitsName(code) : std::string(); }

const char* modeName(int mode) {
    switch (mode) {
        case TcolourRange::useMax: return "use max";
        case TcolourRange::useNextMin: return "use next min";
        default: return "solid";
    }
}

}  // namespace

// --- band definitions ---

std::string Tbandrec::getdef() const {
    std::string def = "mincolour=" + colourText(minColour, minIntensity);
    if (minsize != 5) def += ",minsize=" + number(minsize, 4);
    def += ",maxcolour=" + colourText(maxColour, maxIntensity);
    if (maxsize != 5) def += ",maxsize=" + number(maxsize, 4);
    if (TcolourRange::graded(mode)) def += std::string(",mode=") + modeName(mode);
    if (!stylename.empty() && stylename != "default") def += ",style=" + defitems::quote(stylename);
    if (min != 0) def += ",min=" + number(min, 6);
    if (!strValue.empty()) def += ",string=" + defitems::quoteIfNeeded(strValue);
    if (!caption.empty()) def += ",caption=" + defitems::quoteIfNeeded(caption);
    return def;
}

// A key missing from the text leaves colours, sizes, start, string and caption as they were. Since
// getdef drops a start of 0 or a size of 5, its text must be read into a new band, as
// TcolourRange::setdef does.
void Tbandrec::setdef(const std::string& value) {
    minIntensity = maxIntensity = 100;
    mode = TcolourRange::solid;
    stylename = "default";
    for (const auto& [key, text] : defitems::split(value)) {
        if (key == "mincolour") {
            styleman->colourFromName(text, minColour, minIntensity);
        } else if (key == "maxcolour") {
            styleman->colourFromName(text, maxColour, maxIntensity);
        } else if (key == "minsize") {
            minsize = Tos::StrToDoubleUK(text);
        } else if (key == "maxsize") {
            maxsize = Tos::StrToDoubleUK(text);
        } else if (key == "min") {
            min = Tos::StrToDoubleUK(text);
        } else if (key == "mode") {
            // A word that matches none of the three names leaves the mode at solid.
            for (const int m : {TcolourRange::solid, TcolourRange::useMax, TcolourRange::useNextMin})
                if (text == modeName(m)) mode = m;
        } else if (key == "style") {
            stylename = text;
        } else if (key == "string") {
            strValue = text;
        } else if (key == "caption") {
            caption = text;
        }
    }
}

// --- the range ---

TColor TcolourRange::atIntensity(int colour, int intensity) {
    return intensity >= 100 ? colour : Tos::FadeColour(white, colour, intensity);
}

// The fonts need styleman, while os may still be null. The two settings writers also construct a
// range to get their defaults, so calling getdef from here would recurse without end.
TcolourRange::TcolourRange()
    : allOtherStr(os ? os->wd("styles", "Unspecified") : "Unspecified"),
      legTitleFont(styleman->interfaceFontName()),
      legFont(styleman->interfaceFontName()) {}

// Moving a fresh range over this one resets newly added fields too; a field that must survive has
// to be copied into fresh first. No bands are left, so getmin must not be called until one is
// added.
void TcolourRange::clear() {
    TcolourRange fresh;
    fresh.name = name;
    fresh.grayscale = grayscale;
    fresh.ssr = ssr;
    *this = std::move(fresh);
}

int TcolourRange::add() {
    Tbandrec band;
    band.mode = useNextMin;
    bands.push_back(band);
    return getcount() - 1;
}

// The final insertion invalidates the reference to the old band, so both bands are finished before
// it. With starts 0 and 100, insert(0) gives 0, 50 and 100: the new band takes 0 and the old one
// moves to 50 at index + 1. Sizes, style, string and caption stay with the old band.
void TcolourRange::insert(int index) {
    const auto at = static_cast<std::size_t>(index);
    Tbandrec& old = bands[at];
    const bool last = at + 1 == bands.size();
    const int nextColour = last ? old.maxColour : bands[at + 1].minColour;
    Tbandrec band;
    band.mode = old.mode;
    band.min = old.min;
    band.minColour = old.minColour;
    band.minIntensity = band.maxIntensity = old.minIntensity;
    // The old start and colour were copied above, before they are overwritten here. The new band
    // ends in the colour the old one now starts with, so graded bands stay continuous across the
    // split.
    old.min = (old.min + nextStart(at)) / 2;
    old.minColour = band.maxColour = Tos::FadeColour(old.minColour, nextColour, 50);
    bands.insert(bands.begin() + index, band);
}

void TcolourRange::remove(int index) { bands.erase(bands.begin() + index); }

// The text has no band line, so setdef ends by adding the default band for the type just set.
void TcolourRange::setType(const std::string& value) { setdef("range type=" + value); }

// --- terrain schemes ---

namespace {

struct TterrainBand {
    TColor from, to;
    int mode;
};

constexpr int next = TcolourRange::useNextMin;
// Lowest band first, in the order of the starts given to setTerrain. The second band runs to its
// own end colour, so the sea ends in pale blue instead of fading into the green of the first land
// band.
const std::array<TterrainBand, 7> terrainBands = {{{rgb(0, 0, 64), rgb(0, 0, 64), next},
                                                   {rgb(128, 128, 255), rgb(240, 245, 255), TcolourRange::useMax},
                                                   {rgb(180, 235, 70), rgb(180, 235, 70), next},
                                                   {rgb(100, 210, 50), rgb(100, 210, 50), next},
                                                   {rgb(208, 188, 144), rgb(208, 188, 144), next},
                                                   {rgb(192, 156, 64), rgb(192, 156, 64), next},
                                                   {rgb(216, 208, 255), rgb(216, 208, 255), next}}};

void setTerrain(TcolourRange& range, const std::array<double, 7>& starts, double top) {
    range.bands.clear();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Tbandrec band;
        band.minColour = terrainBands[i].from;
        band.maxColour = terrainBands[i].to;
        band.mode = terrainBands[i].mode;
        band.min = starts[i];
        range.bands.push_back(band);
    }
    range.topvalue = top;
}

}  // namespace

// A maxz above 0 keeps the starts ascending. For 1000 they come to 150, 300, 450 and 1000 with a
// top of 1500, the same as in UKterraincolours.
void TcolourRange::TerrainColours(double maxz) {
    setTerrain(*this, {-100, -10, 0, 0.15 * maxz, 0.30 * maxz, 0.45 * maxz, maxz}, 1.5 * maxz);
}

void TcolourRange::UKterraincolours() { setTerrain(*this, {-100, -10, 0, 150, 300, 450, 1000}, 1500); }

// --- lookups ---

std::size_t TcolourRange::bandOf(double value) const {
    // Finds the first band that starts above the value, then steps back one. With starts 0, 10 and
    // 20, the value 10 gives the band at 10; among equal starts the last one wins. A value below
    // the first start gives 0, and so does an empty list, which callers must rule out before
    // indexing.
    const auto after = std::upper_bound(bands.begin(), bands.end(), value,
                                        [](double v, const Tbandrec& band) { return v < band.min; });
    return after == bands.begin() ? 0 : static_cast<std::size_t>(after - bands.begin()) - 1;
}

double TcolourRange::nextStart(std::size_t index) const {
    return index + 1 < bands.size() ? bands[index + 1].min : topvalue;
}

TColor TcolourRange::bandColour(std::size_t index, double value) const {
    const Tbandrec& band = bands[index];
    const double f = fraction(value, band.min, nextStart(index));
    // Intensities are applied before the fade, so in mode useNextMin neighbours with different
    // intensities still meet in one colour at their shared edge.
    const TColor start = atIntensity(band.minColour, band.minIntensity);
    const TColor ownEnd = atIntensity(band.maxColour, band.maxIntensity);
    if (fType == "point") return Tos::FadeColour(start, ownEnd, 100 * f);
    switch (band.mode) {
        case solid: return start;
        case useMax: return Tos::FadeColour(start, ownEnd, 100 * f);
        case useNextMin: {
            const bool last = index + 1 == bands.size();
            const TColor end = last ? ownEnd : atIntensity(bands[index + 1].minColour, bands[index + 1].minIntensity);
            return Tos::FadeColour(start, end, 100 * f);
        }
        default: return white;
    }
}

// Up to the first start the first band's start colour is returned, and from the last start on,
// with two or more bands, the last band's. Grading thus applies between the first and last starts,
// or within a single band.
TColor TcolourRange::getColour(double value) const {
    if (bands.empty()) return white;
    TColor colour = 0;
    if (value <= bands.front().min) {
        colour = bands.front().minColour;
    } else if (bands.size() >= 2 && value >= bands.back().min) {
        colour = bands.back().minColour;
    } else {
        std::size_t index = bandOf(value);
        // bandOf gives a value on a shared edge to the later band. After a useMax band it is moved
        // back, so that band reaches its own end colour: in the terrain schemes height 0 gets the
        // pale blue of the sea, and green begins just above.
        if (index > 0 && value == bands[index].min && bands[index - 1].mode == useMax) --index;
        colour = bandColour(index, value);
    }
    return grayscale ? styleman->colourToGray(colour) : colour;
}

// Sizes grade whatever the mode. A band from 0 to 50 with sizes 2 and 6 gives 4 for the value 25;
// at 50 the next band's minsize takes over, so the size jumps unless the two agree.
double TcolourRange::getSize(double value) const {
    if (bands.empty()) return 1;
    if (value <= bands.front().min) return bands.front().minsize;
    if (value >= topvalue) return bands.back().maxsize;
    const std::size_t index = bandOf(value);
    const Tbandrec& band = bands[index];
    return band.minsize + (band.maxsize - band.minsize) * fraction(value, band.min, nextStart(index));
}

// --- the definition text ---

std::string TcolourRange::getdef() const {
    TStringList lines;
    lines.add("type=range");
    if (fType != "colour") lines.add("range type=" + fType);
    if (!name.empty()) lines.add("name=" + name);
    // The top value is not written for a range as strings, so it reads back as the default 100.
    if (asStrings) {
        lines.add("as strings=yes");
        if (fType == "colour" && (defaultcolour != 0 || defaultintensity != 100))
            lines.add("default colour=" + std::to_string(defaultcolour) + ":" + std::to_string(defaultintensity));
        if (fType != "colour" && defaultstyle != "default") lines.add("default style=" + defitems::quote(defaultstyle));
    } else {
        lines.add("top value=" + Tos::DoubleToStrUK(topvalue));
    }
    // setdef ignores the number in the key and appends bands in line order, so they must be
    // written in list order.
    for (std::size_t i = 0; i < bands.size(); ++i) lines.add("band " + std::to_string(i) + "=" + bands[i].getdef());
    writeSettings(lines);
    writeLegendSettings(lines);
    if (allOtherStr != "Unspecified") lines.add("all others=" + allOtherStr);
    return lines.text();
}

void TcolourRange::writeSettings(TStringList& lines) const {
    // setdef starts from the same defaults, so changing one in the class also changes what
    // existing texts without that key mean.
    const TcolourRange d;
    const auto real = [&](const char* key, double value, double standard) {
        if (value != standard) lines.add(std::string(key) + "=" + Tos::DoubleToStrUK(value));
    };
    const auto whole = [&](const char* key, int value, int standard) {
        if (value != standard) lines.add(std::string(key) + "=" + std::to_string(value));
    };
    if (!withcontours) lines.add("with contours=no");
    if (withseacontour) lines.add("with sea contour=yes");
    real("contour spacing", contourspacing, d.contourspacing);
    if (contourColour != d.contourColour) lines.add("contour colour=" + contourColour);
    real("single contour", singlecontour, d.singlecontour);
    whole("altitude intensity", altPercent, d.altPercent);
    whole("slope intensity", slopePercent, d.slopePercent);
    whole("slope min", slopemin, d.slopemin);
    whole("slope max", slopemax, d.slopemax);
    whole("direction of slope intensity", bearPercent, d.bearPercent);
    if (withedges) lines.add("with edges=yes");
    // The member units hides the global object of that name, which setKey therefore reaches as
    // ::units.
    if (units > 0) lines.add("units=" + unitWord(units));
    if (hidden) lines.add("hidden=yes");
}

void TcolourRange::writeLegendSettings(TStringList& lines) const {
    const TcolourRange d;
    const auto text = [&](const char* key, const std::string& value, const std::string& standard) {
        if (value != standard) lines.add(std::string("legend ") + key + "=" + value);
    };
    const auto real = [&](const char* key, double value, double standard) {
        if (value != standard) lines.add(std::string("legend ") + key + "=" + Tos::DoubleToStrUK(value));
    };
    const auto flag = [&](const char* key, bool value) {
        if (value) lines.add(std::string("legend ") + key + "=yes");
    };
    text("title", legTitle, "");
    text("title font colour", legTitleFontColour, d.legTitleFontColour);
    text("user units", legUserUnits, "");
    real("width", legWidth, d.legWidth);
    real("height", legHeight, d.legHeight);
    real("margin", legMargin, d.legMargin);
    real("column width", legColWidth, d.legColWidth);
    if (LegTerrain) lines.add("legend style=terrain");
    if (LegUnits > 0) lines.add("legend units=" + unitWord(LegUnits));
    // The constructor fills both legend fonts from styleman. Comparing with an empty name writes
    // them even when unchanged, so the text keeps its font if that default differs later.
    text("font", legFont, "");
    text("font colour", legFontColour, d.legFontColour);
    flag("bold", legBold);
    flag("italic", legItalic);
    flag("underline", legUnderline);
    real("font size", legFontSize, d.legFontSize);
    text("title font", legTitleFont, "");
    flag("title bold", legTitleBold);
    flag("title italic", legTitleItalic);
    flag("title underline", legTitleUnderline);
    real("title font size", legTitleFontSize, d.legTitleFontSize);
    text("back colour", Legbackcolour, d.Legbackcolour);
}

// The split is at the first '=', so a value may contain more of them. Lines without one are
// skipped, and unknown keys, such as the opening type=range, have no effect.
void TcolourRange::setdef(const std::string& value) {
    clear();
    TStringList lines;
    lines.setText(value);
    bool anyBand = false;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t eq = line.find('=');
        // The test is made on the untrimmed line, so a space in front of "band" would turn it into
        // an unknown key. A new Tbandrec for the line supplies what getdef left out.
        if (line.starts_with("band")) {
            if (eq == std::string::npos) continue;
            Tbandrec band;
            band.setdef(line.substr(eq + 1));
            bands.push_back(band);
            anyBand = true;
            continue;
        }
        if (eq == std::string::npos) continue;
        std::string key = Tos::Trim(line.substr(0, eq));
        std::erase(key, '"');
        setKey(key, Tos::Trim(line.substr(eq + 1)));
    }
    if (anyBand) return;
    // This waits until the lines are read because the default band depends on the type. With a top
    // value of 100, the value 50 then lies half-way between black and white.
    const int index = add();
    if (fType == "colour") bands[static_cast<std::size_t>(index)].maxColour = white;
}

void TcolourRange::setKey(const std::string& key, const std::string& value) {
    if (key.starts_with("legend")) {
        // The prefix with its space is seven characters, so "legend title" is passed on as
        // "title". A bare "legend" gives an empty key, which matches nothing.
        setLegendKey(key.size() > 7 ? key.substr(7) : std::string(), value);
    } else if (key == "range type") {
        fType = value;
    } else if (key == "name") {
        name = value;
    } else if (key == "top value") {
        topvalue = Tos::StrToDoubleUK(value);
    } else if (key == "as strings") {
        asStrings = value == "yes";
    } else if (key == "default style") {
        defaultstyle = value.starts_with('"') && value.size() >= 2 ? value.substr(1, value.size() - 2) : value;
    } else if (key == "default colour") {
        styleman->colourFromName(value, defaultcolour, defaultintensity);
    } else if (key == "with contours") {
        withcontours = Tos::StrAsBool(value);
    } else if (key == "with sea contour") {
        withseacontour = Tos::StrAsBool(value);
    } else if (key == "with edges") {
        withedges = Tos::StrAsBool(value);
    } else if (key == "hidden") {
        hidden = Tos::StrAsBool(value);
    } else if (key == "contour colour") {
        contourColour = value;
    } else if (key == "contour spacing") {
        contourspacing = Tos::StrToDoubleUK(value);
    } else if (key == "single contour") {
        singlecontour = Tos::StrToDoubleUK(value);
    } else if (key == "altitude intensity") {
        altPercent = wholeNumber(value);
    } else if (key == "slope intensity") {
        slopePercent = wholeNumber(value);
    } else if (key == "slope min") {
        slopemin = wholeNumber(value);
    } else if (key == "slope max") {
        slopemax = wholeNumber(value);
    } else if (key == "direction of slope intensity") {
        bearPercent = wholeNumber(value);
    } else if (key == "units") {
        units = ::units->unitNameToCode(value);
    } else if (key == "all others") {
        allOtherStr = value;
    }
}

void TcolourRange::setLegendKey(const std::string& key, const std::string& value) {
    const auto real = [&](double& field) { field = Tos::StrToDoubleUK(value); };
    const auto flag = [&](bool& field) { field = Tos::StrAsBool(value); };
    if (key == "title") legTitle = value;
    else if (key == "user units") legUserUnits = value;
    else if (key == "width") real(legWidth);
    else if (key == "height") real(legHeight);
    else if (key == "margin") real(legMargin);
    else if (key == "column width") real(legColWidth);
    else if (key == "title font") legTitleFont = value;
    else if (key == "title font colour") legTitleFontColour = value;
    else if (key == "title font size") real(legTitleFontSize);
    else if (key == "title bold") flag(legTitleBold);
    else if (key == "title italic") flag(legTitleItalic);
    else if (key == "title underline") flag(legTitleUnderline);
    else if (key == "font") legFont = value;
    else if (key == "font colour") legFontColour = value;
    else if (key == "font size") real(legFontSize);
    else if (key == "bold") flag(legBold);
    else if (key == "italic") flag(legItalic);
    else if (key == "underline") flag(legUnderline);
    else if (key == "style") LegTerrain = value == "terrain";
    else if (key == "units") LegUnits = ::units->unitNameToCode(value);
    else if (key == "back colour") Legbackcolour = value;
}

// --- the legend bar ---

std::string TcolourRange::withUserUnits(const std::string& text) const {
    return legUserUnits.empty() ? text : text + " " + legUserUnits;
}

std::string TcolourRange::valueCaption(double v) const {
    if (!LegTerrain) return withUserUnits(os->DoubleToString(v, 4));
    const int unit = ::units->altitudeUnits;
    const std::string text = os->DoubleToStr(::units->FromMetric(v, unit), 0);
    // Sea level is tested on the rounded text, so a small height that rounds to "0" gets that
    // label too. The unit is the altitude unit of the units object, not LegUnits.
    return text == "0" ? os->wd("surface", "Sea level") : text + " " + ::units->LongUnitsName(unit);
}

bool TcolourRange::wholeNumbered() const {
    const auto whole = [](double v) { return v == std::trunc(v); };
    // The top value counts as well, since bandCaption treats it as the next start of the last
    // band.
    return whole(topvalue) && std::all_of(bands.begin(), bands.end(), [&](const Tbandrec& b) { return whole(b.min); });
}

std::string TcolourRange::bandCaption(std::size_t index, bool whole) const {
    const Tbandrec& band = bands[index];
    if (!band.caption.empty()) return band.caption;
    // With starts 0 and 10 the first band reads "0...9", because 10 belongs to the next one. This
    // works for whole numbers alone, hence the check by wholeNumbered.
    if (whole) return withUserUnits(os->DoubleToStr(band.min, 0) + "..." + os->DoubleToStr(nextStart(index) - 1, 0));
    // Otherwise the first of several bands is named by where it ends, and later ones, or a single
    // band, by where they start.
    if (index == 0 && bands.size() > 1) return withUserUnits("< " + os->DoubleToString(bands[1].min, 4));
    return withUserUnits(">= " + os->DoubleToString(band.min, 4));
}

void TcolourRange::stringsBar(int y1, int y2, TlegendBar& bar) const {
    const bool withOthers = !allOtherStr.empty();
    const std::size_t entries = bands.size() + (withOthers ? 1 : 0);
    // With no bands and no text for other values there is nothing to divide the height by.
    if (entries == 0) return;
    const double height = static_cast<double>(y2 - y1) / static_cast<double>(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        // Both edges are computed from y1 instead of being added up, so rounding errors do not
        // accumulate and neighbours share an edge. Three entries over 0 to 100 give edges at 33
        // and 67. The list runs downward here, while numericBar starts at y2.
        const int top = y1 + roundEven(height * static_cast<double>(i));
        const int bottom = y1 + roundEven(height * static_cast<double>(i + 1));
        const bool others = i == bands.size();
        bar.strips.push_back({others ? -1 : static_cast<int>(i), top, bottom});
        bar.captions.push_back({others ? allOtherStr : bands[i].strValue, (top + bottom) / 2, false, false});
    }
}

// Needs at least one band, because getmin reads the first, and y1 no greater than y2, because
// std::clamp requires ordered limits.
void TcolourRange::numericBar(int y1, int y2, TlegendBar& bar) const {
    const double span = topvalue - getmin();
    const double perUnit = span > 0 ? (y2 - y1) / span : 0;  // a range of no span keeps its bands at y2
    const bool whole = wholeNumbered();
    // A band starting outside the span (bands out of order) is held at the bar's end.
    const auto edge = [&](std::size_t i) {
        // The index after the last band stands for the top value, so the last strip reaches y1.
        // With starts 0 and 25, top value 100, y1 10 and y2 210, a unit takes 2 pixels and the
        // edges are 210, 160 and 10.
        if (i >= bands.size()) return y1;
        const double rise = perUnit > 0 ? (bands[i].min - getmin()) * perUnit : 0;
        return roundEven(std::clamp(y2 - rise, double(y1), double(y2)));
    };
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Tbandrec& band = bands[i];
        const int bottom = edge(i), top = edge(i + 1);
        bar.strips.push_back({static_cast<int>(i), top, bottom});
        // A graded band gets its start value at the edge and a solid one its span in the middle; a
        // graded band with a caption of its own gets both.
        if (graded(band.mode)) bar.captions.push_back({valueCaption(band.min), bottom, true, band.min > 0});
        // A start of 0 counts as above sea here but not for an edge caption, since the middle of
        // such a band lies above its start.
        if (!band.caption.empty() || band.mode == solid)
            bar.captions.push_back({bandCaption(i, whole), (top + bottom) / 2, false, band.min >= 0});
    }
    // The loop labels starts, so the far end of a graded last band needs this extra caption.
    if (graded(bands.back().mode)) bar.captions.push_back({valueCaption(topvalue), y1, true, topvalue > 0});
}

TcolourRange::TlegendBar TcolourRange::legendBar(int y1, int y2) const {
    TlegendBar bar;
    // A range as strings may have no bands and still show the strip for other values. A numeric
    // one without bands gives an empty bar, because numericBar reads the first and last band.
    if (asStrings) {
        stringsBar(y1, y2, bar);
    } else if (!bands.empty()) {
        numericBar(y1, y2, bar);
    }
    return bar;
}
