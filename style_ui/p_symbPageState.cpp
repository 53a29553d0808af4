// The symbol element page's rules.
#include "style_ui/p_symbPageState.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"
#include "style_ui/p_symbolEditState.h"

namespace {

// Applies the edits of the symbol element page to the element selected in the symbol editor's
// state, and answers which groups and buttons suit it. A setter does nothing without a selected
// element; otherwise it stores the value and calls changed, which redraws the symbol. Moves go
// through the editor state's moveEle instead, and rename works on the whole symbol. Small tables
// map groups to element kinds and colour choices to fields, so one path serves every colour.
constexpr int kWhite = 0xFFFFFF, kMetafileType = 18, kImageSide = 600;

struct TgroupRow {
    TsymbGroup group;
    std::vector<int> kinds;  // empty: every kind
};

const std::vector<TgroupRow>& groupRows() {
    using E = Telement;
    static const std::vector<TgroupRow> rows = {
        {TsymbGroup::order, {}},
        {TsymbGroup::line, {E::kLine, E::kPolygon, E::kCircle, E::kRectangle, E::kEllipse}},
        {TsymbGroup::fill, {E::kPolygon, E::kCircle, E::kRectangle, E::kEllipse}},
        {TsymbGroup::symbol, {E::kSymbol}},
        {TsymbGroup::text, {E::kText}},
        {TsymbGroup::image, {E::kImage}},
    };
    return rows;
}

// Member pointers to one colour of an element: the colour as chosen, its tint, and the colour
// worked out from both. setColour and colourOf share them, so a new colour needs only a case in
// fieldsOf.
struct TcolourFields {
    int Telement::*code;
    int Telement::*tint;
    int Telement::*effective;
};

TcolourFields fieldsOf(TsymbColour which) {
    switch (which) {
        case TsymbColour::line: return {&Telement::linec, &Telement::linet, &Telement::linecolour};
        case TsymbColour::fill: return {&Telement::fillc, &Telement::fillt, &Telement::fillcolour};
        case TsymbColour::symbol: return {&Telement::symbolc, &Telement::symbolt, &Telement::symbolcolour};
        case TsymbColour::font: return {&Telement::fontc, &Telement::fontt, &Telement::fontcolour};
        case TsymbColour::transparent: break;
    }
    return {&Telement::tranc, &Telement::trant, &Telement::transparentColour};
}

// An empty file counts as unreadable, just like one that cannot be opened.
bool readBytes(const std::string& filename, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

}  // namespace

bool symbGroupShown(TsymbGroup group, int kind) {
    // A negative kind shows no group. Without this test the order group, whose empty list stands
    // for every kind, would still be shown.
    if (kind < 0) return false;
    for (const TgroupRow& row : groupRows())
        if (row.group == group) return row.kinds.empty() || std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
    return false;
}

std::string symbKindCaption(int kind) {
    switch (kind) {
        case Telement::kLine: return "Line element";
        case Telement::kPolygon: return "Polygon element";
        case Telement::kText: return "Text element";
        case Telement::kCircle: return "Circle element";
        case Telement::kRectangle: return "Rectangle element";
        case Telement::kEllipse: return "Ellipse element";
        case Telement::kSymbol: return "Symbol element";
        case Telement::kImage: return "Image element";
        default: return "";
    }
}

// Scales the longer side down to 600 and keeps the proportions: 1200 by 800 has aspect 1.5 and
// becomes 600 by 400, and 800 by 1200 becomes 400 by 600. A square takes the second branch, so 900
// by 900 becomes 600 by 600. Sizes already within 600, or with a side of zero or less, come back
// unchanged, which also keeps the division away from zero.
void fitImageSize(int width, int height, int& fitWidth, int& fitHeight) {
    fitWidth = width, fitHeight = height;
    if ((width <= kImageSide && height <= kImageSide) || width <= 0 || height <= 0) return;
    const double aspect = double(width) / height;
    if (width > height) {
        fitWidth = kImageSide, fitHeight = int(std::lround(kImageSide / aspect));
    } else {
        fitHeight = kImageSide, fitWidth = int(std::lround(kImageSide * aspect));
    }
}

Telement* TsymbPageState::element() const { return se.fele; }

int TsymbPageState::index() const { return se.sy.indexof(se.fele); }

void TsymbPageState::changed() { se.redraw(); }

// The last index is the front: of three elements, index 1 can move forward and index 2 cannot. An
// index below zero, with nothing to move, is refused too.
bool TsymbPageState::canBringForward() const {
    const int i = index();
    return i >= 0 && i < se.sy.getcount() - 1;
}

// Index 0 is the back, so both that element and a negative index are refused.
bool TsymbPageState::canSendBack() const { return index() > 0; }

void TsymbPageState::sendToBack() {
    if (canSendBack()) se.moveEle(index(), 0);
}

void TsymbPageState::sendBack() {
    if (canSendBack()) se.moveEle(index(), index() - 1);
}

void TsymbPageState::bringForward() {
    if (canBringForward()) se.moveEle(index(), index() + 1);
}

void TsymbPageState::bringToFront() {
    if (canBringForward()) se.moveEle(index(), se.sy.getcount() - 1);
}

// Returns false and changes nothing when the trimmed name is empty, is the present one or is
// already taken in the set. Surrounding blanks do not count, so " Tree " is compared and stored as
// "Tree".
bool TsymbPageState::rename(const std::string& name) {
    const std::string trimmed = Tos::Trim(name);
    if (!se.fssr || trimmed.empty() || trimmed == se.sy.fname) return false;
    TsymbolMan& sm = styleman->symbolMan();
    if (sm.symbolExists(*se.fssr, trimmed)) return false;
    // The old name is still needed here, so the symbol's own field is changed only afterwards.
    sm.RenameSymbol(*se.fssr, se.sy.fname, trimmed);
    se.sy.fname = trimmed;
    se.redraw();
    if (onNameChange) onNameChange();
    return true;
}

void TsymbPageState::setColour(TsymbColour which, int colour, int tint) {
    Telement* e = element();
    if (!e) return;
    const TcolourFields f = fieldsOf(which);
    e->*f.code = colour;
    e->*f.tint = tint;
    // A negative colour means none and is stored as -1 whatever the tint. Otherwise the tint is
    // how far, in percent, white is moved towards the colour, so 100 gives the full colour.
    e->*f.effective = colour < 0 ? -1 : Tos::FadeColour(kWhite, colour, tint);
    changed();
}

void TsymbPageState::colourOf(TsymbColour which, int& colour, int& tint) const {
    // These values stand when no element is selected: no colour at full tint. With an element, the
    // chosen colour and tint are returned, not the faded result, so they can be passed back to
    // setColour without fading twice.
    colour = -1, tint = 100;
    if (const Telement* e = element()) {
        const TcolourFields f = fieldsOf(which);
        colour = e->*f.code, tint = e->*f.tint;
    }
}

void TsymbPageState::setLineWidth(int value) {
    if (!element()) return;
    element()->size = value;
    changed();
}

void TsymbPageState::setTransparentFill(bool value) {
    if (!element()) return;
    // The same flag that setImageTransparent writes; what it applies to depends on the element's
    // kind.
    element()->transparent = value;
    changed();
}

void TsymbPageState::setSymbolName(const std::string& name) {
    if (!element()) return;
    element()->symbolName = name;
    changed();
}

void TsymbPageState::setFontName(const std::string& name) {
    if (!element()) return;
    element()->fontname = name;
    changed();
}

void TsymbPageState::setFontFlags(bool bold, bool italic, bool underline, bool outline) {
    Telement* e = element();
    if (!e) return;
    e->bold = bold, e->italic = italic, e->underline = underline, e->outline = outline;
    changed();
}

void TsymbPageState::setOutlineWidth(int value) {
    if (!element()) return;
    element()->outlinewidth = value;
    changed();
}

void TsymbPageState::setText(const std::string& text) {
    Telement* e = element();
    if (!e) return;
    e->text = text;
    e->changed = true;
    // New text can take up another area, so the element's box is brought up to date before the
    // redraw.
    se.refreshBounds(se.indexOfBox(e));
    changed();
}

void TsymbPageState::setImageTransparent(bool value) {
    if (!element()) return;
    element()->transparent = value;
    changed();
}

void TsymbPageState::setSuppressDithering(bool value) {
    if (!element()) return;
    // The page's option is the reverse of the field: suppressing dithering stores false in
    // HalfTones.
    element()->HalfTones = !value;
    changed();
}

// A metafile's bytes go into the element itself, while any other image is kept in the style set
// under its file name and the element refers to it by that name. Returns false without a selected
// element or a set, and after a reported failure.
bool TsymbPageState::chooseImage(const std::string& filename) {
    Telement* e = element();
    if (!e || !se.fssr) return false;
    if (os->getFileType(filename) == kMetafileType) {
        // The bytes are read into a local first, so a failed read leaves the element's present
        // picture alone.
        std::vector<std::uint8_t> bytes;
        if (!readBytes(filename, bytes)) {
            reportError(os->wd("styles", "The image file could not be read") + "\n" + filename);
            return false;
        }
        e->meta = std::move(bytes);
        changed();
        return true;
    }
    TsymbolMan& sm = styleman->symbolMan();
    if (se.fssr->imageIndex(filename) < 0) {
        // An image the set already holds under this name is not stored again. After storing, the
        // index is looked up once more, so a handler that returns true without adding the image is
        // still treated as a failure, as is a missing handler.
        if (!storeImage || !storeImage(*se.fssr, filename) || se.fssr->imageIndex(filename) < 0) {
            reportError(os->wd("styles", "The image file could not be read") + "\n" + filename);
            return false;
        }
        // Reached only when an image was added; choosing one already in the set leaves the flag as
        // it was.
        se.fssr->bitmapschanged = true;
    }
    e->bm = sm.imagePicture(*se.fssr, filename);
    e->bitmapfile = filename;
    changed();
    return true;
}
