// The label's panel, location and arrow pages and the label editor's tabs.
#include "style_ui/p_labelTabsState.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_style_colour.h"
#include "style/i_styledef.h"
#include "style_ui/p_propEdit.h"

namespace {

// Translates between the label part of a style and the indices, texts and flags that the label
// pages show. Each page state takes a style through setsd, which must come first, and keeps the
// pointer; getters then read the style afresh and fall back to a default when a part is absent.
// User changes go through write, which needs a style, sends a key and value to the property editor
// and then fires onChange. The two constants are location codes: 0 for no label, 1 for a
// horizontal one.
constexpr int kNoLabel = 0, kHorizontal = 1;

}  // namespace

// Null only for a null style. The part belongs to the style, so the caller must not delete it.
TcaptionData* labelPartOf(Tstyledef* sd) { return sd ? &subPart(sd->cap, sd) : nullptr; }

// --- panel ---

TpanelState::TpanelState(TpropEdit& ed) : ed(ed) {
    for (int code : {0, 1, 2}) ftypes.push_back({code, styleman->captionbackName(code)});
}

// The panel slot goes through subPart here, so that panel() can later read it without touching the
// style.
void TpanelState::setsd(Tstyledef* sd) {
    fsd = sd;
    if (TcaptionData* cap = labelPartOf(sd)) subPart(cap->panel, sd);
}

const TpanelData* TpanelState::panel() const { return fsd && fsd->cap ? fsd->cap->panel.get() : nullptr; }

// Gives -1 when there is no panel or its code is not in the list, so that no entry is selected.
int TpanelState::selected() const {
    const TpanelData* p = panel();
    return p ? indexOfCode(ftypes, p->backType) : -1;
}

bool TpanelState::controlsShown() const {
    const TpanelData* p = panel();
    return p && p->backType != 0;
}

std::string TpanelState::sizeText(TpanelSize which) const {
    const TpanelData* p = panel();
    if (!p) return "";
    switch (which) {
        case TpanelSize::hmargin: return lengthShown(p->hmargin);
        case TpanelSize::vmargin: return lengthShown(p->vmargin);
        case TpanelSize::shadow: return lengthShown(p->shadow);
    }
    return "";
}

// The property is written before onChange fires, so listeners that reread the style do so after
// the write.
void TpanelState::write(const std::string& key, const std::string& value) {
    if (!fsd) return;
    ed.setProperty(key, value);
    if (onChange) onChange();
}

void TpanelState::chooseType(int index) {
    if (index >= 0 && index < static_cast<int>(ftypes.size()))
        write("caption.panel.type", ftypes[static_cast<std::size_t>(index)].keyword);
}

void TpanelState::setColour(const std::string& colourText) { write("caption.panel.colour", colourText); }

// The position is rounded to a whole number: 62.6 is written as "63".
void TpanelState::setOpacity(double position) {
    write("caption.panel.opacity", std::to_string(static_cast<int>(std::lround(position))));
}

bool TpanelState::setSize(TpanelSize which, const std::string& text) {
    std::string mms;
    if (!fsd || !typedLength(text, mms)) return false;
    // Indexed by the enum's value, so the keys must stay in the order of TpanelSize: horizontal
    // margin, vertical margin, shadow.
    static const char* keys[] = {"caption.panel.hmargin", "caption.panel.vmargin", "caption.panel.shadow"};
    write(keys[static_cast<int>(which)], mms);
    return true;
}

// --- location ---

TcapLocState::TcapLocState(TpropEdit& ed) : ed(ed) {
    fh = {{1, "left"}, {0, "centre"}, {2, "right"}};
    fv = {{500, "top"}, {0, "centre"}, {100, "bottom"}};
}

bool TcapLocState::isLine() const { return fsd && fsd->obType == 2; }
bool TcapLocState::showShown() const { return fsd && !isLine(); }

// Only a line gets orientation rows. For other objects forients stays empty, so
// orientationSelected gives -1 and chooseOrientation writes nothing.
void TcapLocState::setsd(Tstyledef* sd) {
    fsd = sd;
    forients.clear();
    TcaptionData* cap = labelPartOf(sd);
    if (!cap || !isLine()) return;
    static const char* texts[] = {"no caption", "horizontal caption", "caption centred on line", "caption above",
                                  "caption below"};
    for (int code = 0; code <= 4; ++code) forients.push_back({code, texts[code]});
    // A line with a location outside 0 to 4, say 7, is set to horizontal. The write goes straight
    // to ed and not through write(), so loading does not fire onChange.
    if (indexOfCode(forients, cap->location) < 0) {
        ed.setProperty("caption.location", styleman->lineJustifyName(kHorizontal));
        // The label part is fetched again through fsd, so the code does not rely on the pointer
        // taken before the write.
        if (fsd->cap) fsd->cap->location = kHorizontal;  // as the write resolved it
    }
}

int TcapLocState::location() const { return fsd && fsd->cap ? fsd->cap->location : kHorizontal; }

int TcapLocState::orientationSelected() const { return indexOfCode(forients, location()); }

// For types 1 and 6 justification depends on the label being there: location 0 gives false, 1
// gives true. With other types the location does not matter.
bool TcapLocState::justifyEnabled() const {
    if (!fsd) return false;
    if (fsd->obType == 1 || fsd->obType == 6) return location() != kNoLabel;
    return true;
}

int TcapLocState::sliderPosition() const {
    const double v = fsd && fsd->cap ? fsd->cap->lineJustify : 50;
    // Tested before the clamp, because NaN passes through std::clamp and has no meaningful integer
    // to round to.
    if (!std::isfinite(v)) return kSliderMin;
    return static_cast<int>(std::lround(std::clamp(v, double(kSliderMin), double(kSliderMax))));
}

int TcapLocState::hSelected() const {
    return fsd && fsd->cap && fsd->cap->font ? indexOfCode(fh, fsd->cap->font->hJustify) : -1;
}

int TcapLocState::vSelected() const {
    return fsd && fsd->cap && fsd->cap->font ? indexOfCode(fv, fsd->cap->font->vjustify) : -1;
}

void TcapLocState::write(const std::string& key, const std::string& value) {
    if (!fsd) return;
    ed.setProperty(key, value);
    if (onChange) onChange();
}

// Ticking the box writes the horizontal location, whatever location was stored before.
void TcapLocState::setShow(bool value) {
    write("caption.location", styleman->lineJustifyName(value ? kHorizontal : kNoLabel));
}

void TcapLocState::chooseOrientation(int index) {
    if (index >= 0 && index < static_cast<int>(forients.size()))
        write("caption.location", styleman->lineJustifyName(forients[static_cast<std::size_t>(index)].code));
}

void TcapLocState::chooseH(int index) {
    if (index >= 0 && index < static_cast<int>(fh.size()))
        write("caption.hjustify", fh[static_cast<std::size_t>(index)].keyword);
}

void TcapLocState::chooseV(int index) {
    if (index >= 0 && index < static_cast<int>(fv.size()))
        write("caption.vjustify", fv[static_cast<std::size_t>(index)].keyword);
}

// NaN and infinity are dropped. Other values are rounded and then limited, so what is written is a
// whole number the slider can show again.
void TcapLocState::setPosition(double position) {
    if (!std::isfinite(position)) return;
    const double whole = std::clamp(std::round(position), double(kSliderMin), double(kSliderMax));
    write("caption.line justify", Tos::DoubleToStrUK(whole, 6));
}

// --- arrow ---

TarrowState::TarrowState(TpropEdit& ed) : ed(ed) {
    // Code 2 is left out, so from there on index and code differ: index 2 is code 3 and index 5 is
    // code 6. Convert through the list, not by arithmetic.
    for (int code : {0, 1, 3, 4, 5, 6}) ftips.push_back({code, styleman->arrowName(code)});
}

void TarrowState::setsd(Tstyledef* sd) {
    fsd = sd;
    if (TcaptionData* cap = labelPartOf(sd)) subPart(cap->arrow, sd);
}

const TarrowData* TarrowState::arrow() const { return fsd && fsd->cap ? fsd->cap->arrow.get() : nullptr; }

int TarrowState::selected() const {
    const TarrowData* a = arrow();
    // A code the list lacks, such as 2, gives -1 and is raised to 0, so the first tip appears
    // selected while the stored code stays as it is.
    return a ? std::max(0, indexOfCode(ftips, a->tipType)) : 0;
}

std::string TarrowState::sizeText(TarrowSize which) const {
    const TarrowData* a = arrow();
    if (!a) return "";
    return lengthShown(which == TarrowSize::head ? a->size : a->linewidth);
}

TColor TarrowState::colour() const {
    const TarrowData* a = arrow();
    return a ? a->colour : 0;
}

void TarrowState::write(const std::string& key, const std::string& value) {
    if (!fsd) return;
    ed.setProperty(key, value);
    if (onChange) onChange();
}

void TarrowState::chooseTip(int index) {
    if (index >= 0 && index < static_cast<int>(ftips.size()))
        write("caption.arrow.type", ftips[static_cast<std::size_t>(index)].keyword);
}

bool TarrowState::setSize(TarrowSize which, const std::string& text) {
    std::string mms;
    if (!fsd || !typedLength(text, mms)) return false;
    write(which == TarrowSize::head ? "caption.arrow.size" : "caption.arrow.line width", mms);
    return true;
}

// The arrow key takes one colour name, so base and tint are first combined by getcol and the tint
// is not stored separately.
void TarrowState::setColour(TColor colour, int tint) {
    Tcolour c;
    c.base = colour;
    c.tint = tint;
    write("caption.arrow.colour", styleman->colourNameFromRGB(c.getcol()));
}

// --- the label editor's tabs ---

const std::vector<TlabelTab>& TcaptionTabsState::tabs() {
    // Row order is tab order, and the label editor needs a row for each page it loads. The list is
    // built once, on the first call, so the returned reference stays valid for callers.
    static const std::vector<TlabelTab> rows{{"Font", TlabelPage::font, "caption"},
                                             {"Panel", TlabelPage::panel, "caption.panel"},
                                             {"Location", TlabelPage::location, "caption"},
                                             {"Arrow", TlabelPage::arrow, "caption"},
                                             {"Symbol", TlabelPage::symbol, "caption.symbol"}};
    return rows;
}

// Only the symbol page can be disabled, which happens without a style or for object type 1.
bool TcaptionTabsState::enabled(const Tstyledef* sd, TlabelPage page) {
    return page != TlabelPage::symbol || (sd && sd->obType != 1);
}

// Also true when both tabs are Arrow, which repeats show = true. When the result is false, show is
// left untouched, so the caller must initialise it.
bool TcaptionTabsState::arrowDisplayChanges(TlabelPage before, TlabelPage now, bool inItemEditor, bool& show) {
    if (!inItemEditor || (before != TlabelPage::arrow && now != TlabelPage::arrow)) return false;
    show = now == TlabelPage::arrow;
    return true;
}
