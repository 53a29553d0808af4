/*
 * Reads and writes the margin texts and their font directly in the selected item's collar data,
 * keeping no copy. With no item or no collar data, reads give empty defaults and writes do
 * nothing.
 */
#include "layout/p_marginTextState.h"

#include "furniture/i_Collar.h"
#include "project/p_pageItem.h"

const char* const TmarginTextState::kCaptions[kTexts] = {"Top left text",    "Top middle text",    "Top right text",
                                                         "Bottom left text", "Bottom middle text", "Bottom right text"};

void TmarginTextState::select(TpageItem* value) { item_ = value; }

TcollarData* TmarginTextState::data() const { return item_ ? item_->collarData.get() : nullptr; }

// The one place that maps an index to a text; null for a bad index or missing data, which text()
// and typed() both check.
std::string* TmarginTextState::field(int i) const {
    TcollarData* d = data();
    if (!d || i < 0 || i >= kTexts) return nullptr;
    // This order must match kCaptions, or a text would appear under another margin's caption.
    std::string* const fields[kTexts] = {&d->tlText, &d->tmText, &d->trText, &d->blText, &d->bmText, &d->brText};
    return fields[i];
}

std::string TmarginTextState::text(int i) const {
    const std::string* f = field(i);
    return f ? *f : std::string();
}

void TmarginTextState::typed(int i, const std::string& text) {
    if (std::string* f = field(i)) *f = text;
}

TmarginFont TmarginTextState::font() const {
    const TcollarData* d = data();
    if (!d) return {};
    return {d->fontname, d->fontsize, d->bold, d->italic, d->fontcolour};
}

void TmarginTextState::setFont(const TmarginFont& font) {
    TcollarData* d = data();
    if (!d) return;
    d->fontname = font.name;
    d->fontsize = font.size;
    d->bold = font.bold;
    d->italic = font.italic;
    d->fontcolour = font.colour;
}
