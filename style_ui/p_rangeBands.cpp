/*
 * Edits one thematic range in place through the index of a selected band. setRange comes first:
 * the band setters test only the selection, which stands for a bound range with bands in it.
 * Changes end in writeBack, which replaces the record's text and notifies the owner, while setName
 * writes its single line itself. During typing, typeTop and typeMin take a value that fits between
 * the present edges; on Return, returnTop and returnMin move other bands to make it fit. The snap
 * these methods round with is kept in the range itself.
 */
#include "style_ui/p_rangeBands.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "style/i_colour_range.h"
#include "style/i_styleset.h"

namespace {

std::string styles(const char* text) { return os->wd("styles", text); }
std::string style(const char* text) { return os->wd("style", text); }

bool isReal(double value) { return std::isfinite(value); }

}  // namespace

void TrangeBands::setRange(TcolourRange* range, Tstylerec* sr) {
    cr = range;
    fsr = sr;
    // The old selection is dropped first, so that a missing or empty range leaves no index that
    // the band setters would follow.
    fselected = -1;
    if (!cr || cr->getcount() == 0) return;
    // String ranges have no numeric span, so their snap is left as it was.
    if (!cr->asStrings) calculateSnap(cr->topvalue, cr->getmin());
    fselected = 0;
}

std::string TrangeBands::bandLabel(int index) {
    std::string label(1, static_cast<char>('A' + index % 26));
    if (index >= 26) label += std::to_string(index / 26);
    return label;
}

std::vector<std::string> TrangeBands::bandItems() const {
    std::vector<std::string> items;
    if (!cr) return items;
    for (int i = 0; i < cr->getcount(); ++i) items.push_back(styles("Band") + " " + bandLabel(i));
    return items;
}

void TrangeBands::select(int index) { fselected = cr && index >= 0 && index < cr->getcount() ? index : -1; }

TbandControls TrangeBands::controls() const {
    TbandControls c;
    if (!cr) return c;
    const bool numbers = !cr->asStrings;
    const std::string item = fselected >= 0 ? styles("Band") + " " + bandLabel(fselected) : std::string();
    c.values = numbers;
    c.bandType = cr->fType == "colour" && numbers;
    c.caption = numbers;
    c.colours = (cr->fType == "colour" || cr->fType == "point") && numbers;
    c.sizes = cr->fType == "point" && numbers;
    c.styleType = cr->fType == "point" ? 1 : cr->fType == "line" ? 2 : cr->fType == "fill" ? 6 : 0;
    c.del = c.clear = cr->getcount() > 1;
    c.addCaption = numbers ? style("Divide") + " " + item : style("Insert new band");
    c.delCaption = style("Delete") + " " + item;
    c.minColourCaption = numbers ? style("Minimum colour") : style("Colour");
    if (cr->fType == "point") {
        c.maxColour = true;
    } else if (fselected >= 0) {
        c.maxColour = fselected == cr->getcount() - 1 || cr->getItem(fselected).mode == TcolourRange::useMax;
    }
    return c;
}

// --- values ---

std::string TrangeBands::shownValue(double value) const {
    if (cr && cr->units != 0) return units->altitudeStr(value, 2, false);
    return os->DoubleToString(value, 4);
}

std::string TrangeBands::plainValue(double value) { return os->DoubleToString(value, 4); }

std::string TrangeBands::topText() const { return cr ? shownValue(cr->topvalue) : std::string(); }

std::string TrangeBands::minText() const { return fselected >= 0 ? shownValue(bandMin(fselected)) : std::string(); }

int TrangeBands::calculateSnap(double max, double min) {
    const double span = max - min;
    int d = 4;
    // A span of 5 gives d = 1 and a snap of 0.1, which is 50 steps. A span that is not finite
    // falls back to whole units.
    if (!isReal(span) || span > 20) d = 0;
    else if (span > 2) d = 1;
    else if (span > 0.2) d = 2;
    else if (span > 0.02) d = 3;
    if (cr) cr->snap = std::pow(10.0, -d);
    return d;
}

double TrangeBands::snapped(double value) const {
    const double s = cr ? cr->snap : 0;
    if (s <= 0) return value;
    // With snap 0.1 the value 3.14 becomes 3.1. A huge value can overflow in the division and is
    // then returned unsnapped.
    const double v = std::round(value / s) * s;
    return isReal(v) ? v : value;
}

// Needs a bound range, which the callers check first. The number is tested again after the unit
// conversion, since that yields a new number.
std::optional<double> TrangeBands::typed(const std::string& text) const {
    double v = 0;
    if (!os->StrToDouble(text, v) || !isReal(v)) return std::nullopt;
    if (cr->units != 0) v = units->ToMetric(v, cr->units);
    if (!isReal(v)) return std::nullopt;
    return v;
}

double TrangeBands::bandMin(int index) const { return cr->getItem(index).min; }

// A value that is not finite is dropped without notice, so a rescaling loop leaves that band at
// its old minimum.
void TrangeBands::setBandMin(int index, double value) {
    if (isReal(value)) cr->getItem(index).min = value;
}

// --- changes ---

void TrangeBands::writeBack() {
    if (!cr) return;
    if (fsr) fsr->a.setText(cr->getdef());
    if (onChanged) onChanged(this);
}

void TrangeBands::setName(const std::string& text) {
    if (!cr) return;
    cr->name = text;
    if (fsr) Tos::WriteS(&fsr->a, "name", text);
    if (onNameChanged) onNameChanged(text);
    if (onChanged) onChanged(this);
}

void TrangeBands::divide() {
    if (!cr) return;
    if (fselected >= 0) {
        // A span too wide for its middle to be a number cannot be halved.
        const double next = fselected + 1 < cr->getcount() ? bandMin(fselected + 1) : cr->topvalue;
        if (!isReal(bandMin(fselected) + next)) return;
        cr->insert(fselected);
    } else {
        fselected = cr->add();
    }
    writeBack();
}

void TrangeBands::deleteSelected() {
    if (!cr || fselected < 0 || cr->getcount() <= 1) return;
    cr->remove(fselected);
    // The index stays put, so the band that moves into the gap becomes the selected one; when the
    // top band goes, the selection steps down to the new top band.
    if (fselected >= cr->getcount()) fselected = cr->getcount() - 1;
    writeBack();
}

void TrangeBands::clearAll() {
    if (!cr) return;
    while (cr->getcount() > 1) cr->remove(cr->getcount() - 1);
    // Binding again selects band A and renews the snap, because the span now runs from the
    // remaining band to the top.
    setRange(cr, fsr);
    writeBack();
}

void TrangeBands::setAsStrings(bool value) {
    if (!cr) return;
    cr->asStrings = value;
    setRange(cr, fsr);
    writeBack();
}

void TrangeBands::setCaption(const std::string& text) {
    if (fselected < 0) return;
    cr->getItem(fselected).caption = text;
    writeBack();
}

void TrangeBands::setMode(int mode) {
    if (fselected < 0 || mode < TcolourRange::solid || mode > TcolourRange::useNextMin) return;
    cr->getItem(fselected).mode = mode;
    writeBack();
}

void TrangeBands::setMinColour(int colour, int tint) {
    if (fselected < 0) return;
    cr->getItem(fselected).minColour = colour;
    cr->getItem(fselected).minIntensity = tint;
    writeBack();
}

void TrangeBands::setMaxColour(int colour, int tint) {
    if (fselected < 0) return;
    cr->getItem(fselected).maxColour = colour;
    cr->getItem(fselected).maxIntensity = tint;
    writeBack();
}

void TrangeBands::setStyle(const std::string& number) {
    if (fselected < 0) return;
    cr->getItem(fselected).stylename = number;
    writeBack();
}

bool TrangeBands::setMinSize(const std::string& text) {
    double v = 0;
    // The form !(v > 0) also refuses a value that is not a number. The stored size comes from the
    // text, read as a paper length; v is only the test.
    if (fselected < 0 || !os->StrToDouble(text, v) || !(v > 0) || !isReal(v)) return false;
    cr->getItem(fselected).minsize = units->PaperValue(text) * 1000;
    writeBack();
    return true;
}

bool TrangeBands::setMaxSize(const std::string& text) {
    double v = 0;
    if (fselected < 0 || !os->StrToDouble(text, v) || !(v > 0) || !isReal(v)) return false;
    cr->getItem(fselected).maxsize = units->PaperValue(text) * 1000;
    writeBack();
    return true;
}

// --- typed values ---

TtopTyped TrangeBands::typeTop(const std::string& text) {
    if (!cr || cr->asStrings) return TtopTyped::ignored;
    const std::optional<double> t = typed(text);
    if (!t) return TtopTyped::ignored;
    const double v = snapped(*t);
    // The top must clear the last band by more than one snap: with a last minimum of 50 and snap
    // 1, 51 is still pink and 52 is applied. Pink leaves the range unchanged.
    if (!(v > bandMin(cr->getcount() - 1) + cr->snap)) return TtopTyped::pink;
    cr->topvalue = v;
    writeBack();
    return TtopTyped::applied;
}

bool TrangeBands::typeMin(const std::string& text) {
    if (!cr || cr->asStrings || fselected < 0) return false;
    const std::optional<double> t = typed(text);
    if (!t) return false;
    const int k = fselected;
    // Neighbours are compared strictly, and an accepted value is stored without snapping. A value
    // that would cross a neighbour is left to returnMin, which can move the other bands.
    if (k > 0 && !(*t > bandMin(k - 1))) return false;
    if (k < cr->getcount() - 1 && !(*t < bandMin(k + 1))) return false;
    setBandMin(k, *t);
    writeBack();
    return true;
}

TbandEdits TrangeBands::returnTop(const std::string& text) {
    TbandEdits edits;
    if (!cr || cr->asStrings) return edits;
    const std::optional<double> t = typed(text);
    if (!t) {
        edits.top = plainValue(cr->topvalue);
        return edits;
    }
    const double v = snapped(*t);
    const double a = cr->getmin();
    if (v >= bandMin(cr->getcount() - 1) + cr->snap) return edits;
    if (v < a + cr->snap) {
        reportSound();
        edits.top = plainValue(cr->topvalue);
        return edits;
    }
    // The snap is renewed before the loop, so that the squeezed bands are rounded to the step of
    // the new, narrower span.
    calculateSnap(v, a);
    const double span = cr->topvalue - a;
    if (span != 0) {
        // Band A stays and the others shrink towards it: with minimums 0 and 50 under a top of
        // 100, a new top of 40 gives f = 0.4 and moves 50 to 20. The span needs the old top, so
        // topvalue is replaced only after this.
        const double f = (v - a) / span;
        for (int i = 1; i < cr->getcount(); ++i) setBandMin(i, snapped((bandMin(i) - a) * f + a));
    }
    cr->topvalue = v;
    if (fselected >= 0) edits.min = plainValue(bandMin(fselected));
    writeBack();
    return edits;
}

TbandEdits TrangeBands::returnMin(const std::string& text) {
    TbandEdits edits;
    if (!cr || cr->asStrings || fselected < 0) return edits;
    const std::optional<double> t = typed(text);
    if (!t) {
        edits.min = plainValue(bandMin(fselected));
        return edits;
    }
    const double s = cr->snap;
    const double v = snapped(*t);
    const int k = fselected, n = cr->getcount();
    if (k > 0 && bandMin(k - 1) > v) {
        // Pulled below its lower neighbour: band A makes room and the bands between follow.
        const double m = bandMin(k), a = cr->getmin();
        // Band A is lowered only when fewer than k steps are left between it and v. With minimums
        // 0, 10, 20 and snap 1, setting the third to -10 puts band A at -12; f is then 2 / 20 =
        // 0.1 and the band between lands on -11.
        if (v - k * s < a) setBandMin(0, v - k * s);
        // Both origins are needed: a measures the old distances and a2 places the new ones.
        const double a2 = cr->getmin();
        if (k > 1 && m != a) {
            const double f = (v - a2) / (m - a);
            for (int i = 1; i < k; ++i) setBandMin(i, snapped((bandMin(i) - a) * f + a2));
        }
        setBandMin(k, v);
        writeBack();
        return edits;
    }
    if (k == n - 1) {
        // No band lies above to be pushed, so the top itself rises to one snap over the new
        // minimum. A minimum that already leaves this room changes nothing here.
        if (v > cr->topvalue - s && isReal(v + s)) {
            cr->topvalue = v + s;
            setBandMin(k, v);
            edits.top = plainValue(cr->topvalue);
            writeBack();
        }
        return edits;
    }
    if (v > bandMin(k + 1) - s) {
        // Pushed into its upper neighbour: the top makes room and the bands above follow.
        const double m = bandMin(k), top = cr->topvalue;
        // Reserves one snap for each band from k up. With minimums 0, 20, 60, a top of 100 and
        // snap 1, setting the second to 80 needs 82, so the top stays; f is 20 / 80 = 0.25 and 60
        // moves to 100 - 40 × 0.25 = 90.
        const double raised = (n - k) * s + v;
        if (raised > top && isReal(raised)) {
            cr->topvalue = raised;
            edits.top = plainValue(raised);
        }
        if (top != m) {
            const double f = (cr->topvalue - v) / (top - m);
            for (int i = k + 1; i < n; ++i) setBandMin(i, cr->topvalue - (top - bandMin(i)) * f);
        }
        setBandMin(k, v);
        writeBack();
    }
    return edits;
}

// The search starts at 1 because a match needs a band beneath it, and a later match replaces an
// earlier one.
int TrangeBands::seaLevel() const {
    int k = -1;
    for (int i = 1; i < cr->getcount(); ++i) {
        const Tbandrec& b = cr->getItem(i);
        if (b.mode == TcolourRange::useNextMin && b.min == 0 && cr->getItem(i - 1).mode == TcolourRange::useMax) k = i;
    }
    return k;
}

bool TrangeBands::imposeRange(double min, double max) {
    if (!cr || cr->getcount() == 0) return false;
    if (min == max) {
        reportError(styles("This field cannot be used - the maximum value is the same as the minimum"));
        return false;
    }
    if (!isReal(min) || !isReal(max)) return false;
    const double oldTop = cr->topvalue, a = cr->getmin();
    const int k = seaLevel();
    // Each side is scaled about 0, so the band at 0 stays there. Minimums -100, 0, 200 under a top
    // of 400, fitted to -20..800, become -20, 0, 400.
    if (k >= 1 && max > 0) {
        if (oldTop != 0)
            for (int i = k + 1; i < cr->getcount(); ++i) setBandMin(i, bandMin(i) * max / oldTop);
        // A minimum above -10 is replaced by -50, so the bands below 0 keep some depth even when
        // the data are wholly positive.
        const double m = min > -10 ? -50 : min;
        if (a != 0)
            for (int i = k; i >= 0; --i) setBandMin(i, bandMin(i) * m / a);
    } else if (oldTop != a) {
        // Otherwise the minimums keep their proportions: 0 and 50 under a top of 100, fitted to
        // 200..400, give f = 2 and become 200 and 300.
        const double f = (max - min) / (oldTop - a);
        for (int i = 0; i < cr->getcount(); ++i) setBandMin(i, min + (bandMin(i) - a) * f);
    }
    cr->topvalue = max;
    // Binding again must follow the new top, since it computes the snap from the new extent; it
    // also selects band A.
    setRange(cr, fsr);
    writeBack();
    return true;
}
