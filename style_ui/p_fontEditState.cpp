// The font and outline editors' values and writes.
#include "style_ui/p_fontEditState.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_propEdit.h"
#include "style_ui/p_propValues.h"

namespace {

// Supplies the font and outline editors with values from the current style and writes their
// changes as text through the TpropEdit. TfontEditState works under the key it was built with,
// which also decides where its font is read from; ToutlineState always uses "text". Numbers are
// brought into range before writing, so unusable input becomes a usable value instead of being
// refused.
constexpr double kSmallest = 0.5, kFallbackHeight = 2;
constexpr int kOutlineMax = 20;

}  // namespace

// May return the fallback by reference, so that object must outlive the result; both states pass a
// member of their own.
const TFontData& textPartOf(const Tstyledef* sd, const TFontData& fallback) {
    return sd && sd->Text ? *sd->Text : fallback;
}

// --- font ---

TfontEditState::TfontEditState(TpropEdit& ed, std::string key) : ed(ed), key(std::move(key)) {}

const TFontData& TfontEditState::font() const {
    if (isText()) return textPartOf(fsd, fallback);
    if (fsd && fsd->cap && fsd->cap->font) return *fsd->cap->font;
    return styleman->defFont();
}

int TfontEditState::sizeMode() const {
    if (isText()) return 0;
    return fsd && fsd->sizeOnTheGround ? 2 : 1;
}

// With no style the list stays enabled. For object type 20 the caption's panel isn't consulted at
// all.
bool TfontEditState::haloEnabled() const {
    if (!fsd || fsd->obType == 20) return true;
    return !fsd->cap || !fsd->cap->panel || fsd->cap->panel->backType == 0;
}

bool TfontEditState::captionShown() const { return ed.ed != nullptr; }

std::string TfontEditState::captionText() const { return fsd ? fsd->caption : std::string(); }

void TfontEditState::write(const std::string& suffix, const std::string& value) { ed.setProperty(key + suffix, value); }

void TfontEditState::setFlag(const std::string& suffix, bool value) { write(suffix, yesNo(value)); }
void TfontEditState::setOpacity(int value) { write(".opacity", std::to_string(value)); }
void TfontEditState::setColour(const std::string& colourText) { write(".colour", colourText); }

void TfontEditState::setHeight(double mms) {
    // Written as a negated comparison so that NaN fails it too; infinity is caught by the second
    // test. So 0.5 is kept, while 0.4 becomes 2.
    if (!(mms >= kSmallest) || !std::isfinite(mms)) mms = kFallbackHeight;
    write(".height", Tos::DoubleToStrUK(mms, 6));
}

void TfontEditState::setEffect(int code) { write(".effect", styleman->TextEffectFromCode(code)); }
void TfontEditState::setFont(const std::string& name) { write(".font", name); }
void TfontEditState::setCaption(const std::string& text) { ed.setProperty("caption", text); }

// --- outline ---

const TFontData& ToutlineState::font() const { return textPartOf(fsd, fallback); }

int ToutlineState::widthShown() const {
    const double w = font().outlinewidth;
    // Clamping doesn't remove NaN, so it is handled before rounding. Otherwise 25 shows as 20 and
    // 3.6 as 4.
    if (!std::isfinite(w)) return 0;
    return static_cast<int>(std::lround(std::clamp(w, 0.0, double(kOutlineMax))));
}

void ToutlineState::setOutline(bool value) { ed.setProperty("text.outline", yesNo(value)); }
void ToutlineState::setColour(const std::string& colourText) { ed.setProperty("text.outline colour", colourText); }

void ToutlineState::setWidth(double position) {
    // Clamped first and rounded on writing, so 7.5 is written as 8 and 30 as 20; a position that
    // isn't finite gives 0.
    const double w = std::isfinite(position) ? std::clamp(position, 0.0, double(kOutlineMax)) : 0.0;
    ed.setProperty("text.outline width", Tos::DoubleToStrUK(double(std::lround(w)), 6));
}
