// The symbol data editor's controls over its state, and its owner-drawn lists.
#include "style_ui/p_symboldataEdit.h"

#include <algorithm>
#include <stdexcept>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_editplus.h"
#include "controls/i_fontpick.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "raster/i_Render_symbol.h"
#include "style/i_style.h"
#include "style/i_style_colour.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style/i_symbolman.h"

namespace {

// Connects the symbol data controls to their state: each handler writes one value into the state,
// repaints what depends on it and reports through changed. Loading runs the other way, with
// suppress set so that filling a control isn't taken for user input. updatebuttons then decides
// which of the font, bitmap and colour controls apply to the chosen entry. The type list previews
// each symbol with the colour, font, character and bitmap currently chosen, so those handlers also
// invalidate it or the page.
constexpr std::uint32_t kSourceCopy = 0x00CC0020;
constexpr TColor kDisabledGrey = 0xDCDCDC, kWhite = 0xFFFFFF;
constexpr int kBmp = 3, kTif = 4, kJpg = 5, kPng = 140, kGif = 161;

// Every pixel black or white.
bool monochrome(const plat::Bitmap& picture) {
    // A 1-bit picture can hold just two colours and is accepted without a scan. Other formats are
    // read pixel by pixel until one differs; the mask drops the top byte, so 0xFF000000 counts as
    // black and 0xFFFFFFFF as white, while 0x808080 ends the scan with false.
    if (picture.pixelFormat() == plat::PixelFormat::pf1bit) return true;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const int p = picture.pixel(x, y) & 0xFFFFFF; p != 0 && p != 0xFFFFFF) return false;
    return true;
}

bSet bitmapTypes() {
    bSet types;
    for (int t : {kBmp, kTif, kJpg, kPng, kGif}) types.set(static_cast<std::size_t>(t));
    return types;
}

}  // namespace

TsymboldataEdit::TsymboldataEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed, key),
      Typebox(new TcomboBox(this)),
      colourBut(new TcolourButton(this)),
      sizeEdit(new Tedit(this)),
      fp(new TfontPick(this)),
      cp(new TeditPlus(this)),
      boldbox(new TcheckBox(this)),
      italicbox(new TcheckBox(this)),
      whiteBox(new TcheckBox(this)),
      bmBox(new TcomboBox(this)),
      delBut(new TQVbutton(this)),
      TypeStr(os->wd("styles", "Symbol type")),
      render(std::make_unique<TsymbolRender>()) {
    setColour(dlgColour);
    // The state knows bitmaps by name only, so this looks the picture up for it. Without a style
    // set, or when the set has no such picture, the answer is false.
    state.isMonochrome = [this](const std::string& name) {
        const plat::Bitmap* picture = state.fssr ? styleman->symbolMan().getBitmap(*state.fssr, name) : nullptr;
        return picture && monochrome(*picture);
    };
    const int x = os->gp(8), w = os->gp(200);
    int y = os->gp(18);
    Typebox->setBounds(x, y, w, os->gp(40));
    Typebox->onMeasureItem = [](TcomboBox&, int) { return os->gp(40); };
    Typebox->onDrawItem = [this](TcomboBox&, plat::Canvas& c, int i, const plat::Rect& r, bool s) { drawType(c, i, r, s); };
    // A new type is reported through onTypeChange rather than onChanged. updatebuttons runs last
    // because the visible controls depend on the entry just chosen.
    Typebox->onClick = [this](TObject*) {
        if (suppress) return;
        state.chooseType(Typebox->itemIndex());
        Typebox->invalidate();
        if (onTypeChange) onTypeChange(this);
        updatebuttons();
    };
    Typebox->onCloseUp = [this](TObject*) { Typebox->invalidate(); };
    y += os->gp(48);
    colourBut->setCaption(os->wd("styles", "Symbol colour"));
    colourBut->setBounds(x, y, w, os->gp(20));
    colourBut->onSelect = [this](TObject*) {
        state.setColour(colourBut->colourstr());
        Typebox->invalidate();
        changed();
    };
    y += os->gp(24);
    sizeEdit->setBounds(os->gp(208) - os->gp(90), y, os->gp(90), os->gp(20));
    sizeEdit->onChange = [this](TObject*) {
        if (suppress) return;
        // A true result repaints the page, because Paint draws the size caption from the
        // definition's sizeOnTheGround.
        if (state.setSize(sizeEdit->gettext())) invalidate();
        changed();
    };
    y += os->gp(40);
    fp->setBounds(x, y, w, os->gp(32));
    fp->onChange = [this](TObject*) {
        state.setFont(fp->fontname());
        Typebox->invalidate();
        changed();
    };
    // The bitmap list occupies nearly the same place as the font picker; updatebuttons sets the
    // visibility of both from the state.
    bmBox->setBounds(x, y + os->gp(8), w, os->gp(32));
    bmBox->onMeasureItem = [](TcomboBox&, int) { return os->gp(32); };
    bmBox->onDrawItem = [this](TcomboBox&, plat::Canvas& c, int i, const plat::Rect& r, bool s) { drawBitmap(c, i, r, s); };
    bmBox->onClick = [this](TObject*) {
        if (suppress) return;
        state.chooseBitmap(bmBox->itemIndex());
        updatebuttons();
        changed();
    };
    delBut->setCaption(os->wd("general", "Delete"));
    delBut->setfsize(7);
    // Right-aligned at gp(208), with its lower edge on the upper edge of the bitmap list. The
    // width is read back from the button, so the caption and font size have to be set first.
    delBut->setBounds(os->gp(208) - delBut->width(), y + os->gp(8) - os->gp(16), delBut->width(), os->gp(16));
    delBut->onClick = [this](TObject*) { deleteBitmap(); };
    const int below = y + os->gp(32) + os->gp(4);
    cp->setBounds(os->gp(208) - os->gp(90), below, os->gp(90), os->gp(22));
    cp->onChange = [this](TObject*) {
        if (suppress) return;
        state.setChar(cp->getText());
        Typebox->invalidate();
        changed();
    };
    boldbox->setCaption(os->wd("styles", "Bold"));
    boldbox->setBounds(os->gp(4), below + os->gp(44), w, os->gp(18));
    italicbox->setCaption(os->wd("styles", "Italic"));
    italicbox->setBounds(os->gp(4), below + os->gp(62), w, os->gp(18));
    // The file button doesn't exist yet; its position is remembered here for makeFileButton.
    fileButtonTop = below + os->gp(16);
    whiteBox->setCaption(os->wd("styles", "White is transparent"));
    whiteBox->setBounds(os->gp(4), below + os->gp(40), w, os->gp(18));
    for (TcheckBox* box : {boldbox, italicbox, whiteBox})
        box->onClick = [this, box](TObject*) {
            if (suppress) return;
            // One handler serves three boxes, and the captured pointer selects the property
            // suffix: ".bold", ".italic" or, for the remaining box, ".transparent".
            state.setFlag(box == boldbox ? ".bold" : box == italicbox ? ".italic" : ".transparent", box->checked());
            changed();
        };
    fheight = whiteBox->boundsRect().top + os->gp(20);
}

TsymboldataEdit::~TsymboldataEdit() = default;

void TsymboldataEdit::changed() {
    if (onChanged) onChanged(this);
}

void TsymboldataEdit::fillTypes() {
    std::vector<std::string> items;
    for (const TsymbolEntry& e : state.entries()) items.push_back(e.text);
    Typebox->setItems(items);
    Typebox->setItemIndex(state.selected());
}

void TsymboldataEdit::fillBitmaps() {
    bmBox->setItems(state.bitmaps());
    bmBox->setItemIndex(state.bitmapSelected());
}

void TsymboldataEdit::setsd(Tstyledef* sd) {
    {
        // The guard covers the inner block only. It silences the handlers that test suppress and
        // makes drawType and drawBitmap return at once, so no entry is drawn from half-loaded
        // controls.
        const TscopedValue<bool> quiet(suppress, true);
        state.setsd(sd);
        fillTypes();
        // With a null definition the type list has been refilled, but the other controls keep
        // their old contents and updatebuttons isn't reached.
        if (!sd) return;
        fillBitmaps();
        const TSymbolData& part = state.part();
        sizeEdit->settext(state.sizeShown());
        // The part's own colour is shown when it is stored or would be made when missing;
        // otherwise the button shows colour 0 at tint 100.
        colourBut->setcolour(state.stored() || state.madeWhenMissing() ? part.colour : 0,
                             state.stored() || state.madeWhenMissing() ? part.tint : 100);
        fp->setfontname(state.fontShown());
        // The character box is shown in the symbol's own font, so the user sees the glyph that the
        // symbol will use.
        plat::Font face = cp->edit->font();
        face.name = state.fontShown();
        cp->edit->setFont(face);
        cp->setText(part.ch);
        whiteBox->setchecked(state.transparentShown());
        boldbox->setchecked(part.bold);
        italicbox->setchecked(part.italic);
    }
    // Runs after the block has restored suppress, so the repaints it asks for can draw list
    // entries again.
    updatebuttons();
}

// Called from updatebuttons when bmBut is still null, so at most one file button is made; later it
// is hidden and shown instead of rebuilt.
void TsymboldataEdit::makeFileButton() {
    bmBut = new TvecOpenFileButton(this, "bitmaps", kBmp, bitmapTypes());
    bmBut->setBounds(os->gp(4), fileButtonTop, os->gp(200), os->gp(20));
    bmBut->onResult = [this](TObject*) { chooseBitmapFile(bmBut->filename()); };
}

void TsymboldataEdit::updatebuttons() {
    if (state.fileButtonShown() && !bmBut) makeFileButton();
    if (bmBut) {
        bmBut->setVisible(state.fileButtonShown());
        // The caption comes from the state and is refreshed on each call, since it can change with
        // the chosen entry.
        bmBut->setCaption(os->wd("styles", state.fileButtonCaption()));
    }
    const bool list = state.bitmapListShown();
    bmBox->setVisible(list);
    whiteBox->setVisible(list);
    delBut->setVisible(list);
    // The colour button needs both conditions: the editor as a whole enabled and an entry that can
    // take a colour. setenabled applies the same pair.
    colourBut->setEnabled(fenabled && state.colourEnabled());
    const bool font = state.isFontEntry();
    for (plat::Control* c : std::initializer_list<plat::Control*>{fp, cp, boldbox, italicbox}) c->setVisible(font);
    invalidate();
    colourBut->invalidate();
}

// The picture is read completely before the set is touched, so an unreadable file changes nothing.
// After that the order matters: the image goes into the set under its file name, the state selects
// that name, and the list and buttons are refreshed from the state before the owner hears of the
// change.
bool TsymboldataEdit::chooseBitmapFile(const std::string& filename) {
    if (!state.fssr || filename.empty()) return false;
    auto picture = std::make_unique<plat::Bitmap>();
    if (!TBitmapRead().getAsBMP(*picture, filename)) return false;
    styleman->symbolMan().UpdateBitmap(*state.fssr, filename, picture);
    state.bitmapAdded(filename);
    fillBitmaps();
    updatebuttons();
    changed();
    return true;
}

void TsymboldataEdit::deleteBitmap() {
    if (!state.fssr || state.bitmapSelected() < 0) return;
    // An empty pointer passed to UpdateBitmap stands for removal. The name is taken from the
    // state's list before bitmapRemoved, because the selected index refers to the list as it was.
    std::unique_ptr<plat::Bitmap> none;
    styleman->symbolMan().UpdateBitmap(*state.fssr, state.bitmaps()[static_cast<std::size_t>(state.bitmapSelected())],
                                       none);
    state.bitmapRemoved();
    fillBitmaps();
    updatebuttons();
    changed();
}

void TsymboldataEdit::setenabled(bool value) {
    // Stored as well as passed on, because drawType paints grey entries and updatebuttons limits
    // the colour button by this flag.
    fenabled = value;
    setEnabled(value);
    Typebox->setEnabled(value);
    colourBut->setEnabled(value && state.colourEnabled());
    sizeEdit->setenabled(value);
    Typebox->invalidate();
    invalidate();
}

void TsymboldataEdit::drawBitmap(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    if (suppress || !state.fssr || index < 0 || index >= static_cast<int>(state.bitmaps().size())) return;
    render->DrawBitmapItem(canvas, *state.fssr, state.bitmaps()[static_cast<std::size_t>(index)], rect, selected,
                           colourBut->colourI());
}

// Draws one entry into the work bitmap and copies it to the list at the end. The symbol is
// fetched, given the values currently in the controls and rendered; when the editor is disabled or
// no entry fits the index, just the background is copied.
void TsymboldataEdit::drawType(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    if (suppress || rect.width() <= 0 || rect.height() <= 0) return;
    // A negative index means no particular list entry, so the selected one is drawn. If nothing is
    // selected it stays negative and the range test below leaves the background.
    if (index < 0) index = state.selected();
    bm.setSize(rect.width(), rect.height());
    plat::Canvas work(bm);
    const plat::Rect box(0, 0, rect.width(), rect.height());
    work.setBrushColour(fenabled ? kWhite : kDisabledGrey);
    work.fillRect(box);
    const auto& entries = state.entries();
    if (fenabled && index >= 0 && index < static_cast<int>(entries.size())) {
        const TsymbolEntry& e = entries[static_cast<std::size_t>(index)];
        try {
            Tsymbol* sym = nullptr;
            // Entries with a record are fetched by that record, others by their text within the
            // set. Without a style set only the basic symbols can be looked up by name.
            if (state.fssr && e.rec)
                styleman->getSymbol(*state.fssr, *e.rec, sym);
            else if (state.fssr)
                styleman->getSymbol(*state.fssr, e.text, sym);
            else
                sym = styleman->symbolMan().getbasic(e.text);
            if (sym) {
                // The position decides the kind: the last entry is the font symbol and the one
                // before it the bitmap symbol. With 12 entries, index 11 takes the font and
                // character from the controls and index 10 takes the chosen bitmap.
                const int last = static_cast<int>(entries.size()) - 1;
                if (index == last) {
                    sym->fontname = fp->fontname();
                    // An empty character box is drawn as a space, so the symbol never gets an
                    // empty character string here.
                    sym->ch = cp->getText().empty() ? std::string(" ") : cp->getText();
                } else if (index == last - 1 && state.fssr && !state.part().filename.empty()) {
                    sym->bm = styleman->symbolMan().getBitmap(*state.fssr, state.part().filename);
                }
                // Set for every entry, not just the chosen one, so the whole list previews the
                // current colour.
                sym->colour = colourBut->colourI();
                render->DrawItem(work, *sym, box, selected, true);
            }
        } catch (const std::exception&) {
            // A failure may leave a partly drawn symbol, so the box is wiped to white. Catching it
            // here also keeps the exception out of the list's paint handling.
            work.setBrushColour(kWhite);
            work.fillRect(box);
        }
    }
    canvas.copyRect(rect, bm, box, kSourceCopy);
}

void TsymboldataEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    // Without a definition there is nothing to caption, and the size caption below would
    // dereference a null pointer.
    if (!state.fsd) return;
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setFontName(os->fontname());
    canvas.setFontSize(std::max(5, os->fontsize(8)));
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    fontman->CaptionT(canvas, Typebox, TypeStr);
    fontman->CaptionT(canvas, bmBox, os->wd("styles", "Choose bitmap"));
    fontman->CaptionT(canvas, fp, os->wd("styles", "Font"));
    fontman->CaptionL(canvas, cp, os->wd("styles", "Character(s)"));
    styleman->SizeCaption(canvas, *sizeEdit, "Size", state.fsd->sizeOnTheGround);
}
