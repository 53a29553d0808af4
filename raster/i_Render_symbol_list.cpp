// The symbol renderer's list items, item heights, list filling and previews.
#include <filesystem>

#include "controls/i_listbox.h"
#include "controls/i_wordwrap.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_Render_symbol.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style/i_symbolman.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;

// Starts from the font the canvas already has, so attributes not set here carry over. The settings
// stay on the canvas afterwards. With left and top alignment, the coordinates given to textOut are
// the top left corner of the text.
void interfaceFont(plat::Canvas& canvas, int size, TColor colour) {
    plat::Font font = canvas.font();
    font.name = os->fontname();
    font.weight = 400;
    font.italic = font.underline = false;
    canvas.setFont(font);
    canvas.setFontSize(os->fontsize(size));
    canvas.setFontColour(colour);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft | plat::taTop);
}

// DrawItem takes the first code point of the text, so empty text must be caught beforehand. One
// space counts as blank, two do not.
bool isBlank(const std::string& ch) { return ch.empty() || ch == " "; }

// The set's symbol of the name: a style number of the set or a built-in name; none otherwise.
Tsymbol* namedSymbol(Tstylesetrec& ssr, const std::string& name) {
    TsymbolMan& man = styleman->symbolMan();
    // The built-in names have to exist before the lookup below, or a built-in name would be taken
    // for an unknown one.
    if (!man.hasBasicSymbols()) man.MakeBasicSymbols();
    const bool inSet = isStyleNumber(name) && ssr.IndexOf(styleNumberOf(name)) >= 0;
    if (!inSet && man.basicSymbols.indexOf(name) < 0) return nullptr;
    Tsymbol* found = nullptr;
    return styleman->getSymbol(ssr, name, found) ? found : nullptr;
}

}  // namespace

// Paints the row on a bitmap of its own, with the origin at 0,0, and copies the result to the box
// in one step. A box without width or height is skipped.
void TsymbolRender::DrawItem(plat::Canvas& canvas, Tsymbol& symbol, const plat::Rect& box, bool highlit,
                             bool withDescription) {
    const int w = box.width(), h = box.height();
    if (w <= 0 || h <= 0) return;
    plat::Bitmap item(w, h);
    item.setPixelFormat(plat::PixelFormat::pf32bit);
    item.fill(kWhite);
    {
        plat::Canvas on(item);
        const int p = os->gp(32);
        TColor textColour = kBlack;
        if (highlit) {
            on.setBrushStyle(plat::BrushStyle::Solid);
            on.setBrushColour(os->selColour);
            // The highlight begins to the right of the symbol's column, so the black symbol keeps
            // its white ground while the text turns white.
            on.fillRect({p + os->gp(8), 0, w, h});
            textColour = kWhite;
        }
        if (symbol.uid == Tsymbol::kSplitCircle) {
            // Both values are written into the symbol passed in, not into a copy, and are still
            // there after the call.
            symbol.fontname = "Abc123";
            symbol.ch = "0.45";
        }
        // Half the height serves as x and as y, which centres the symbol in a square at the left
        // end of the row. With h 40 and p 32, c is 20 and the character box below runs from 4 to
        // 36 both ways.
        const int c = h / 2;
        if (symbol.uid != Tsymbol::kFontSymbol) {
            PlotSymbol(on, symbol, c, c, p, 0, kBlack);
        } else if (!isBlank(symbol.ch)) {
            plat::Font font = on.font();
            font.weight = symbol.bold ? 700 : 400;
            font.italic = symbol.italic;
            on.setFont(font);
            on.setFontColour(kBlack);
            const std::u32string points = utf8ToCodePoints(symbol.ch);
            fontman->drawCharInBox(on, points.front(), symbol.fontname,
                                   {c - p / 2, c - p / 2, c + p / 2, c + p / 2});
        }
        drawItemText(on, symbol, {0, 0, w, h}, textColour, withDescription, p);
    }
    canvas.stretchDraw({box.left, box.top, box.left + w, box.top + h}, item, {0, 0, w, h}, plat::stretchColorOnColor);
}

// Writes the name and, under it, either the wrapped description or a line telling the kind of
// symbol. Either way the height needed is compared with the listHeight stored by DrawitemHeight. A
// difference is reported through onHeightChanged and not corrected here, so the receiver has to
// measure again.
void TsymbolRender::drawItemText(plat::Canvas& canvas, Tsymbol& symbol, const plat::Rect& box, TColor textColour,
                                 bool withDescription, int p) {
    const int x = os->gp(16) + p;
    interfaceFont(canvas, 9, textColour);
    std::string name = symbol.uid > 0 ? os->wd("styles", symbol.fname) : symbol.fname;
    if (symbol.uid > 0 && name.empty()) name = "ouch";
    canvas.textOut(x, 4, name);
    if (withDescription && !symbol.description.empty()) {
        interfaceFont(canvas, 8, kGrey);
        ww_->canvas = &canvas;
        ww_->width = box.width() - os->gp(16) - p;
        ww_->setvalue(symbol.description);
        ww_->draw(x, os->gp(20));
        if (ww_->height() != symbol.listHeight && onHeightChanged) onHeightChanged(this);
        return;
    }
    const TColor kind = symbol.isPredefined ? kSilver : kBlue;
    // Silver and blue are for rows that are not highlighted; on a highlighted row the white text
    // colour replaces them.
    interfaceFont(canvas, 7, textColour == kBlack ? kind : textColour);
    canvas.textOut(x, os->gp(15) + 4, os->wd("styles", symbol.isPredefined ? "Pre-defined symbol" : "Custom symbol"));
    if (symbol.listHeight != 0 && onHeightChanged) onHeightChanged(this);
}

// The style record comes first; the name is looked up when there is a set but no record. If no
// symbol is found, the bare name is written in whatever font the canvas has at that moment.
void TsymbolRender::DrawItem(plat::Canvas& canvas, Tstylesetrec* ssr, Tstylerec* sr, const std::string& name,
                             const plat::Rect& box, bool highlit, bool withDescription) {
    Tsymbol* found = nullptr;
    if (ssr && sr) styleman->getSymbol(*ssr, *sr, found);
    else if (ssr) found = namedSymbol(*ssr, name);
    if (!found) return canvas.textOut(box.left, box.top, name);
    DrawItem(canvas, held(*found), box, highlit, withDescription);
}

void TsymbolRender::DrawBitmapItem(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name,
                                   const plat::Rect& box, bool highlit, TColor colour) {
    const plat::Bitmap* bm = styleman->symbolMan().getBitmap(ssr, name);
    if (!bm) return;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kWhite);
    canvas.fillRect(box);
    const int a = os->gp(32);
    TColor textColour = kBlack;
    if (highlit) {
        canvas.setBrushColour(os->selColour);
        canvas.fillRect({box.left + a, box.top, box.right, box.bottom});
        textColour = kWhite;
    }
    BitmapDraw(canvas, bm, box.left + a / 2, (box.top + box.bottom) / 2, os->gp(30), 0, colour, false);
    interfaceFont(canvas, 9, textColour);
    // The label is the file name without folder and extension, so "flag.png" shows as "flag".
    fontman->drawVerticallyCentredText(canvas, std::filesystem::path(name).stem().string(),
                                       box.left + a + os->gp(4), (box.top + box.bottom) / 2, 0);
}

// Stores the wrapped height in the symbol for drawItemText to compare with, and returns the row
// height. If gp(20) is 20 and gp(40) is 40, a description 36 high gives a row of 56, and one 15
// high gives the minimum of 40.
int TsymbolRender::DrawitemHeight(plat::Canvas& canvas, Tsymbol& symbol, int width) {
    if (symbol.description.empty()) {
        symbol.listHeight = 0;
        return os->gp(40);
    }
    interfaceFont(canvas, 8, kGrey);
    ww_->canvas = &canvas;
    ww_->width = width - os->gp(56);
    ww_->setvalue(symbol.description);
    symbol.listHeight = ww_->height();
    return symbol.listHeight > os->gp(20) ? os->gp(20) + symbol.listHeight : os->gp(40);
}

int TsymbolRender::DrawitemHeight(plat::Canvas& canvas, Tstylesetrec& ssr, const std::string& name, int width) {
    Tsymbol* found = namedSymbol(ssr, name);
    return found ? DrawitemHeight(canvas, *found, width) : os->gp(30);
}

void TsymbolRender::doDrawItem(TlistBox& list, plat::Canvas& canvas, int index, const plat::Rect& rect,
                               bool selected) {
    doDrawItem(canvas, list.Tag, list.item(index), list.itemObject(index), rect, selected);
}

void TsymbolRender::doDrawItem(plat::Canvas& canvas, std::intptr_t tag, const std::string& text, std::intptr_t object,
                               const plat::Rect& rect, bool selected) {
    // Zero and negative tags mean that there is no set; refreshList stores -1 for that case.
    auto* ssr = tag < 1 ? nullptr : reinterpret_cast<Tstylesetrec*>(tag);
    DrawItem(canvas, ssr, reinterpret_cast<Tstylerec*>(object), text, rect, selected, true);
}

// Symbols of the set carry the address of their record, so the items must not be used after those
// records are gone. Built-in ones carry 0, which makes DrawItem look them up by name.
void TsymbolRender::refreshList(TStringList& list, Tstylesetrec& ssr, int withbasics) {
    list.beginUpdate();
    list.clear();
    for (int i = 0; i < ssr.getcount(); ++i)
        if (Tstylerec* rec = ssr.getrec(i); rec && rec->obType == TsymbolMan::kSymbolType)
            list.add(ssr.list[i], reinterpret_cast<std::intptr_t>(rec));
    // This is a bit test: 2 and 3 add the built-in symbols, 1 does not. Entry 0 of the built-in
    // names is left out, and so are names already listed.
    if (withbasics & 2) {
        TsymbolMan& man = styleman->symbolMan();
        if (!man.hasBasicSymbols()) man.MakeBasicSymbols();
        for (int i = 1; i < man.basicSymbols.count(); ++i)
            if (list.indexOf(man.basicSymbols[i]) < 0) Tos::addListID(&list, man.basicSymbols[i], 0);
    }
    list.endUpdate();
}

void TsymbolRender::refreshList(TlistBox& list, Tstylesetrec* ssr, int withbasics) {
    list.setItemHeight(os->gp(40));
    // The handler holds this renderer's address, so the renderer must live as long as the list can
    // still draw.
    list.onDrawItem = [this](TlistBox& l, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        doDrawItem(l, canvas, index, rect, selected);
    };
    // The tag is set before the lines, so that rows drawn from then on find their set.
    list.Tag = ssr ? reinterpret_cast<std::intptr_t>(ssr) : -1;
    TStringList items;
    if (ssr) refreshList(items, *ssr, withbasics);
    list.setLines(items);
}

void TsymbolRender::UpdatePreview(Tsymbol& symbol) {
    tempbm_->setPixelFormat(plat::PixelFormat::pf32bit);
    tempbm_->fill(kWhite);
    {
        plat::Canvas on(*tempbm_);
        PlotSymbol(on, symbol, 50, 50, 100, 0, kBlack);
    }
    std::vector<std::uint8_t> jpeg;
    // The old preview is replaced only after encoding has succeeded; a failure leaves it in place.
    if (plat::encodeBitmap(*tempbm_, "jpeg", 0, 0, jpeg)) symbol.preview = std::move(jpeg);
}
