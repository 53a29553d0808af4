/*
 * Reads and changes the legend settings of one colour range. setRange supplies the range and the
 * style record that stores it; both are held as plain pointers and must stay alive until replaced.
 * Each setter checks its input, changes the range and ends in writeBack, which stores the range's
 * definition in the record and calls onChanged. Without a range the setters do nothing.
 */
#include "style_ui/p_rangeLegend.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "style/i_colour_range.h"
#include "style/i_styleset.h"

void TrangeLegendState::setRange(TcolourRange* range, Tstylerec* sr) {
    cr = range;
    fsr = sr;
}

std::string TrangeLegendState::paperText(double mm) { return units->PaperDim(mm / 1000); }

bool TrangeLegendState::titleFontEnabled() const { return cr && !cr->legTitle.empty(); }

bool TrangeLegendState::terrainEnabled() const { return cr && cr->fType == "colour" && !cr->asStrings; }

bool TrangeLegendState::userUnitsEnabled() const { return cr && !cr->LegTerrain; }

TlegendFontChoice TrangeLegendState::titleFont() const {
    if (!cr) return {};
    return {cr->legTitleFont, cr->legTitleBold, cr->legTitleItalic, cr->legTitleUnderline, cr->legTitleFontSize,
            cr->legTitleFontColour};
}

TlegendFontChoice TrangeLegendState::captionFont() const {
    if (!cr) return {};
    return {cr->legFont, cr->legBold, cr->legItalic, cr->legUnderline, cr->legFontSize, cr->legFontColour};
}

TlegendImageSize TrangeLegendState::imageSize() const {
    if (!cr) return legendImageSize(0, 0);
    return legendImageSize(cr->legWidth, cr->legHeight);
}

// StrToDouble only tests that the text is a number; the value itself comes from PaperValue, times
// 1000. A PaperValue of 0.025 gives 25 mm. The floor itself is refused, as are infinity and NaN.
bool TrangeLegendState::typedMm(const std::string& text, double floor, double& mm) const {
    double v = 0;
    if (!cr || !os->StrToDouble(text, v)) return false;
    mm = units->PaperValue(text) * 1000;
    return std::isfinite(mm) && mm > floor;
}

void TrangeLegendState::writeBack() {
    if (!cr) return;
    // The record is written first, so a listener finds it up to date. With no record the listener
    // is still called.
    if (fsr) fsr->a.setText(cr->getdef());
    if (onChanged) onChanged(this);
}

void TrangeLegendState::setTitle(const std::string& text) {
    if (!cr) return;
    cr->legTitle = text;
    writeBack();
}

void TrangeLegendState::setUserUnits(const std::string& text) {
    if (!cr) return;
    cr->legUserUnits = text;
    writeBack();
}

bool TrangeLegendState::setWidth(const std::string& text) {
    double mm = 0;
    // Refused text leaves the range and record untouched; a width of exactly 10 mm is refused.
    if (!typedMm(text, 10, mm)) return false;
    cr->legWidth = mm;
    writeBack();
    return true;
}

bool TrangeLegendState::setHeight(const std::string& text) {
    double mm = 0;
    if (!typedMm(text, 10, mm)) return false;
    cr->legHeight = mm;
    writeBack();
    return true;
}

bool TrangeLegendState::setMargin(const std::string& text) {
    double mm = 0;
    // The floor of 0 means a margin must be above zero.
    if (!typedMm(text, 0, mm)) return false;
    cr->legMargin = mm;
    writeBack();
    return true;
}

bool TrangeLegendState::setColumnWidth(const std::string& text) {
    double mm = 0;
    if (!typedMm(text, 0, mm)) return false;
    cr->legColWidth = mm;
    writeBack();
    return true;
}

void TrangeLegendState::setTitleFont(const TlegendFontChoice& font) {
    if (!cr) return;
    cr->legTitleFont = font.name;
    cr->legTitleBold = font.bold;
    cr->legTitleItalic = font.italic;
    cr->legTitleUnderline = font.underline;
    cr->legTitleFontSize = font.size;
    cr->legTitleFontColour = font.colour;
    writeBack();
}

void TrangeLegendState::setCaptionFont(const TlegendFontChoice& font) {
    if (!cr) return;
    cr->legFont = font.name;
    cr->legBold = font.bold;
    cr->legItalic = font.italic;
    cr->legUnderline = font.underline;
    cr->legFontSize = font.size;
    cr->legFontColour = font.colour;
    writeBack();
}

void TrangeLegendState::setTerrain(bool value) {
    // Also covers a missing range, for which terrainEnabled is false.
    if (!terrainEnabled()) return;
    cr->LegTerrain = value;
    writeBack();
}
