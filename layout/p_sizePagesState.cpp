/*
 * Converts lengths between millimetres and paper-unit text and applies the size pages' edits. On
 * the item page, field maps an edit to the address of the item's own value, so text reads and
 * typed writes the item directly. The ticks are copies filled by select, and enabled derives the
 * edits' states from them.
 */
#include "layout/p_sizePagesState.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "furniture/i_legdata.h"
#include "project/p_pageItem.h"

// PaperDim is given metres, hence the division by 1000.
std::string paperText(double mm) { return units->PaperDim(mm / 1000); }

bool paperTyped(const std::string& text, double& mm) {
    double n = 0;
    if (!os->StrToDouble(text, n) || !std::isfinite(n)) return false;
    // Tested again below, because a finite number can still overflow in the conversion. mm is
    // assigned last, so a refused text leaves it untouched.
    const double value = units->ToMetric(n, units->PaperUnits) * 1000;
    if (!std::isfinite(value)) return false;
    mm = value;
    return true;
}

bool TpagePageState::typed(int which, const std::string& text) {
    double mm = 0;
    if (!paperTyped(text, mm) || !(mm > 0)) return false;
    (which == 0 ? widthmm : heightmm) = mm;
    return true;
}

// A null item leaves the earlier ticks standing. For an item that is no legend the two legend
// ticks stay as well, which is why enabled and maxEnabled test isLegend first.
void TsizePageState::select(TpageItem* value) {
    item_ = value;
    if (!item_) return;
    centredH = item_->centredH;
    centredV = item_->centredV;
    if (!isLegend()) return;
    autoHeight = item_->legData->autoHeight;
    maxTicked = autoHeight && item_->legData->maxHeightMM > 0;
}

bool TsizePageState::isLegend() const { return item_ && item_->fType == TpageItem::legend && item_->legData; }

// The pointer reaches into the selected item and lasts no longer than it. It is null without an
// item, and for fixedMax without a legend.
double* TsizePageState::field(Field f) const {
    if (!item_) return nullptr;
    switch (f) {
        case left: return &item_->leftmm;
        case top: return &item_->topmm;
        case width: return &item_->widthmm;
        case height: return &item_->heightmm;
        case fixedMax: return isLegend() ? &item_->legData->maxHeightMM : nullptr;
        case fieldCount: break;
    }
    return nullptr;
}

std::string TsizePageState::text(Field f) const {
    const double* v = field(f);
    return v ? paperText(*v) : std::string();
}

bool TsizePageState::enabled(Field f) const {
    switch (f) {
        case left: return !centredH;
        case top: return !centredV;
        // For a legend, the height and the maximum are never both editable.
        case height: return !(isLegend() && maxTicked);
        case fixedMax: return isLegend() && maxTicked;
        default: return true;
    }
}

bool TsizePageState::typed(Field f, const std::string& text) {
    double* v = field(f);
    double mm = 0;
    if (!v || !paperTyped(text, mm)) return false;
    *v = mm;
    return true;
}

void TsizePageState::tickCentredH(bool value) {
    centredH = value;
    if (item_) item_->centredH = value;
}

void TsizePageState::tickCentredV(bool value) {
    centredV = value;
    if (item_) item_->centredV = value;
}

void TsizePageState::tickAuto(bool value) {
    if (!isLegend()) return;
    autoHeight = value;
    item_->legData->autoHeight = value;
    // The stored maximum survives switching automatic height off: with 80 mm, unticking clears
    // maxTicked and ticking again sets it.
    maxTicked = value && item_->legData->maxHeightMM > 0;
}

void TsizePageState::tickMax(bool value) {
    if (isLegend() && autoHeight) maxTicked = value;
}
