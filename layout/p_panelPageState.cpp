/*
 * Reads and writes the selected item's style values in place. Every length goes through field(),
 * which gives null without an item, so text() and typed() need no check of the selection
 * themselves.
 */
#include "layout/p_panelPageState.h"

#include <algorithm>
#include <cmath>

#include "layout/p_sizePagesState.h"
#include "project/p_pageItem.h"

void TpanelPageState::select(TpageItem* value) { item_ = value; }

double* TpanelPageState::field(Field f) const {
    if (!item_) return nullptr;
    switch (f) {
        case leftMargin: return &item_->leftM;
        case topMargin: return &item_->topM;
        case rightMargin: return &item_->rightM;
        case bottomMargin: return &item_->bottomM;
        case borderWidth: return &item_->borderwidthmm;
        case fieldCount: break;
    }
    return nullptr;
}

std::string TpanelPageState::text(Field f) const {
    const double* v = field(f);
    return v ? paperText(*v) : std::string();
}

bool TpanelPageState::typed(Field f, const std::string& text) {
    double* v = field(f);
    double mm = 0;
    // The number is parsed into a local first, so refused text leaves the item's length untouched.
    if (!v || !paperTyped(text, mm)) return false;
    *v = mm;
    return true;
}

void TpanelPageState::setBorderColour(const std::string& colour) {
    if (item_) item_->bordercolour = colour;
}

void TpanelPageState::setColour(const std::string& colour) {
    if (item_) item_->colour = colour;
}

void TpanelPageState::setOpacity(double position) {
    if (!item_ || !std::isfinite(position)) return;
    // Clamped before rounding, which keeps the conversion within int: 120 gives 100, 49.5 gives
    // 50.
    item_->tint = static_cast<int>(std::lround(std::clamp(position, 0.0, 100.0)));
}
