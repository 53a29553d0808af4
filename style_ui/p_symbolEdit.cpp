// The custom symbol editor's forms: the drawing area with its tools, and the element page.
#include "style_ui/p_symbolEdit.h"

#include <algorithm>
#include <cmath>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_fontpick.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "controls/i_tools.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "platform/pointer.h"
#include "raster/i_Render_symbol.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"

namespace {

// Lays out and runs a symbol editor as two controls: a square drawing area beside its tools, and a
// page of controls for the chosen element. Pointer and key input goes to TsymbolEditState, which
// answers through callbacks that redraw, repaint or show an element. rebuild renders the symbol
// and grid into a bitmap; Paint copies it and draws frames, rubber band and anchor on top, so a
// pointer move needs no new rendering. The page writes through TsymbPageState, and its loading
// flag keeps values being filled in from coming back as edits.
constexpr int kPageWidth = 170, kGridColour = 14474460, kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF;
// Colours here hold red in the low byte, so 0x0000FF is red and 0x00FFFF is yellow.
constexpr int kWhite = 0xFFFFFF, kPageColour = 0xF0F0F0;

std::string styles(const char* text) { return os->wd("styles", text); }
int gp(int pixels) { return os->gp(pixels); }

Tbutton* button(plat::Control* owner, const std::string& caption, std::function<void()> run) {
    auto* b = new Tbutton(owner);
    b->setCaption(caption);
    b->onClick = [run = std::move(run)](plat::Object*) { run(); };
    return b;
}

// A row gives either a cursor table index or, when that is negative, a shape; showPointer does not
// read the shape of a row that has an index.
struct TpointerShape {
    const char* name;
    int index;  // in the application's cursor table; -1: the shape below
    plat::Cursor shape;
};

// The shapes of the state's pointer names; tool cursors are the tools' own ids.
const std::vector<TpointerShape>& pointerShapes() {
    // Built on first use and kept, because showPointer searches the rows on pointer moves.
    static const std::vector<TpointerShape> rows = {
        {"size horizontal", -1, plat::Cursor::SizeHor}, {"size vertical", -1, plat::Cursor::SizeVer},
        {"size nwse", -1, plat::Cursor::SizeFDiag},     {"size nesw", -1, plat::Cursor::SizeBDiag},
        {"hand", -1, plat::Cursor::HandPoint},          {"TOOL_ROTATE", 14, plat::Cursor::Default},
        {"TOOL_EDIT_HIT", 52, plat::Cursor::Default},
    };
    return rows;
}

// The image file read, fitted within 600 x 600 and added to the set's images.
bool storeImageFile(Tstylesetrec& ssr, const std::string& filename) {
    auto picture = std::make_unique<plat::Bitmap>();
    // A missing file is turned away before the reader is tried, and either failure leaves the set
    // untouched.
    if (!os->FileExists(filename) || !TBitmapRead().getAsBMP(*picture, filename)) return false;
    int w = 0, h = 0;
    // A 1200 x 900 picture comes back as 600 x 450 and is redrawn at that size; a 300 x 200 one is
    // stored as read.
    fitImageSize(picture->width(), picture->height(), w, h);
    if (w != picture->width() || h != picture->height()) {
        auto fitted = std::make_unique<plat::Bitmap>(w, h);
        fitted->setPixelFormat(plat::PixelFormat::pf24bit);
        {
            // The inner block ends the canvas before the bitmap it draws on is moved into picture.
            plat::Canvas canvas(*fitted);
            plat::Rect used;
            Tos::BitmapToBox(canvas, *picture, {0, 0, w, h}, used);
        }
        picture = std::move(fitted);
    }
    styleman->symbolMan().UpdateBitmap(ssr, filename, picture);
    return true;
}

}  // namespace

// --- the element page ---

TsymbPage::TsymbPage(plat::Control* aowner, TsymbolEditPage& editor)
    : TqvControl(aowner),
      se(editor),
      nameEdit(new Tedit(this)),
      lineColBut(new TcolourButton(this)),
      fillColBut(new TcolourButton(this)),
      SymbColBut(new TcolourButton(this)),
      FontColBut(new TcolourButton(this)),
      TransColBut(new TcolourButton(this)),
      lineSlider(new Tslider(this)),
      outlineslider(new Tslider(this)),
      fillCheck(new TcheckBox(this)),
      boldCheck(new TcheckBox(this)),
      italicCheck(new TcheckBox(this)),
      UnderCheck(new TcheckBox(this)),
      OutlineCheck(new TcheckBox(this)),
      transparentCheck(new TcheckBox(this)),
      noditherCheck(new TcheckBox(this)),
      subSymbList(new TcomboBox(this)),
      textEdit(new Tedit(this)),
      fontPick(new TfontPick(this)),
      pickImage(new TopenFileButton(this, "image", 3, [] {
          // The set is filled by a lambda called on the spot, since the file button takes the
          // finished set within the initialiser list.
          bSet types;
          for (int t : {3, 5, 18, 140}) types.set(std::size_t(t));
          return types;
      }())) {
    // The handlers below capture this reference, so the editor's pageState must exist before the
    // page is made and outlive it.
    TsymbPageState& ps = se.pageState;
    // A rename is tried at each change of the text. setName raises loading, so showing another
    // symbol's name renames nothing.
    nameEdit->onChange = [this, &ps](plat::Object*) {
        if (!loading) ps.rename(nameEdit->gettext());
    };
    // Delete and duplicate act on the symbol's list of elements and go to the editor's state; the
    // order buttons go through the page state.
    delBut = button(this, styles("Delete"), [this] { se.state.deleteEle(); });
    copyBut = button(this, styles("Duplicate"), [this] { se.state.duplicateEle(); });
    forwardBut = button(this, "▲", [&ps] { ps.bringForward(); });
    backBut = button(this, "▼", [&ps] { ps.sendBack(); });
    topBut = button(this, "⤒", [&ps] { ps.bringToFront(); });
    rearBut = button(this, "⤓", [&ps] { ps.sendToBack(); });
    forwardBut->setHint(styles("Bring forward"));
    backBut->setHint(styles("Send back"));
    topBut->setHint(styles("Bring to front"));
    rearBut->setHint(styles("Send to back"));
    // Colour and tint are passed together, as setColour needs both to work out the effective
    // colour. The button and the colour it stands for are captured by value, because they are gone
    // when this helper returns.
    const auto colour = [this, &ps](TcolourButton* b, TsymbColour which, const char* caption) {
        b->setCaption(styles(caption));
        b->withNoColour = true;
        b->onSelect = [this, &ps, b, which](plat::Object*) {
            if (!loading) ps.setColour(which, b->selectedColour, b->selectedTint);
        };
    };
    colour(lineColBut, TsymbColour::line, "Line colour");
    colour(fillColBut, TsymbColour::fill, "Fill colour");
    colour(SymbColBut, TsymbColour::symbol, "Symbol colour");
    colour(FontColBut, TsymbColour::font, "Font colour");
    colour(TransColBut, TsymbColour::transparent, "Transparent colour");
    lineSlider->max = 50;
    lineSlider->setpos(5);
    // Attached after the starting position is set, so that position is not taken for an edit.
    lineSlider->onChange = [this, &ps](plat::Object*) {
        if (!loading) ps.setLineWidth(lineSlider->position());
    };
    outlineslider->max = 25;
    outlineslider->setpos(5);
    outlineslider->onChange = [this, &ps](plat::Object*) {
        if (!loading) ps.setOutlineWidth(outlineslider->position());
    };
    fillCheck->setCaption(styles("Transparent fill"));
    fillCheck->onClick = [this, &ps](plat::Object*) {
        if (loading) return;
        // setele applies the same rule when an element is loaded, so the two places must agree.
        fillColBut->setEnabled(!fillCheck->checked());
        ps.setTransparentFill(fillCheck->checked());
    };
    // The four checkboxes share one handler because setFontFlags takes all four states at once.
    const auto flags = [this, &ps](plat::Object*) {
        if (loading) return;
        outlineslider->setEnabled(OutlineCheck->checked());
        ps.setFontFlags(boldCheck->checked(), italicCheck->checked(), UnderCheck->checked(), OutlineCheck->checked());
    };
    boldCheck->setCaption(styles("Bold"));
    italicCheck->setCaption(styles("Italic"));
    UnderCheck->setCaption(styles("Underline"));
    OutlineCheck->setCaption(styles("Outline"));
    for (TcheckBox* c : {boldCheck, italicCheck, UnderCheck, OutlineCheck}) c->onClick = flags;
    transparentCheck->setCaption(styles("Transparent"));
    transparentCheck->onClick = [this, &ps](plat::Object*) {
        if (loading) return;
        // setele disables the checkbox for a metafile, so the metafile test is not repeated here.
        TransColBut->setEnabled(transparentCheck->checked());
        ps.setImageTransparent(transparentCheck->checked());
    };
    noditherCheck->setCaption(styles("Suppress colour dithering"));
    noditherCheck->onClick = [this, &ps](plat::Object*) {
        if (!loading) ps.setSuppressDithering(noditherCheck->checked());
    };
    subSymbList->onClick = [this, &ps](plat::Object*) {
        if (!loading) ps.setSymbolName(subSymbList->gettext());
    };
    textEdit->onChange = [this, &ps](plat::Object*) {
        if (!loading) ps.setText(textEdit->gettext());
    };
    fontPick->onChange = [this, &ps](plat::Object*) {
        if (!loading) ps.setFontName(fontPick->fontname());
    };
    pickImage->setCaption(styles("Image file"));
    pickImage->onResult = [this, &ps](plat::Object*) {
        // The hint changes only once the file is taken in, so after a failed read it still names
        // the earlier image.
        if (ps.chooseImage(pickImage->filename())) pickImage->setHint(pickImage->filename());
    };
    // The page state has no drawing code of its own; chooseImage reaches the pixels through this
    // hook.
    ps.storeImage = storeImageFile;
    // Each control stands in one group and is shown or hidden with it. The name box is in none, so
    // it stays visible even without an element.
    groups = {
        {TsymbGroup::order, {delBut, copyBut, forwardBut, backBut, topBut, rearBut}},
        {TsymbGroup::line, {lineColBut, lineSlider}},
        {TsymbGroup::fill, {fillCheck, fillColBut}},
        {TsymbGroup::symbol, {SymbColBut, subSymbList}},
        {TsymbGroup::text, {textEdit, fontPick, FontColBut, boldCheck, italicCheck, UnderCheck, OutlineCheck, outlineslider}},
        {TsymbGroup::image, {pickImage, transparentCheck, TransColBut, noditherCheck}},
    };
    withBackground = true;
    setColour(kPageColour);
    // Comes after the groups are filled, since it walks them: kind -1 hides them all and lays out
    // what is left.
    setele(nullptr);
}

void TsymbPage::setName(const std::string& name) {
    const TscopedValue<bool> quiet(loading, true);
    nameEdit->settext(name);
}

void TsymbPage::populateSubSymbList() {
    TsymbolMan& sm = styleman->symbolMan();
    // The built-in symbols are made on demand, so the list can be filled before anything else has
    // asked for them.
    if (!sm.hasBasicSymbols()) sm.MakeBasicSymbols();
    std::vector<std::string> names;
    // The name at index 0 is left out, and a name that occurs twice is listed once, at its first
    // place.
    for (int i = 1; i < sm.basicSymbols.count(); ++i)
        if (std::find(names.begin(), names.end(), sm.basicSymbols[i]) == names.end()) names.push_back(sm.basicSymbols[i]);
    subSymbList->setItems(names);
}

void TsymbPage::setele(Telement* value) {
    // Setting the controls can run their change handlers; the flag makes those return early until
    // this method ends, so loading an element never writes to it.
    const TscopedValue<bool> quiet(loading, true);
    const int kind = value ? value->obType : -1;
    // Visibility is settled first, because Resize gives room only to visible controls.
    for (const Tgroup& g : groups)
        for (plat::Control* c : g.controls) c->setVisible(symbGroupShown(g.group, kind));
    const TsymbPageState& ps = se.pageState;
    forwardBut->setEnabled(ps.canBringForward());
    topBut->setEnabled(ps.canBringForward());
    backBut->setEnabled(ps.canSendBack());
    rearBut->setEnabled(ps.canSendBack());
    if (value) {
        const Telement& e = *value;
        lineColBut->setcolour(e.linec, e.linet);
        lineSlider->setpos(e.size);
        fillColBut->setcolour(e.fillc, e.fillt);
        fillCheck->setchecked(e.transparent);
        fillColBut->setEnabled(!e.transparent);
        SymbColBut->setcolour(e.symbolc, e.symbolt);
        if (kind == Telement::kSymbol) {
            // Filled when the first symbol element is shown, then reused for later ones.
            if (subSymbList->items().empty()) populateSubSymbList();
            subSymbList->settext(e.symbolName);
        }
        fontPick->setfontname(e.fontname);
        FontColBut->setcolour(e.fontc, e.fontt);
        boldCheck->setchecked(e.bold);
        italicCheck->setchecked(e.italic);
        UnderCheck->setchecked(e.underline);
        OutlineCheck->setchecked(e.outline);
        outlineslider->setpos(e.outlinewidth);
        outlineslider->setEnabled(e.outline);
        textEdit->settext(e.text);
        pickImage->setHint(e.bitmapfile);
        // The element has one transparent flag for both the fill and the image checkbox; its kind
        // decides which of the two is seen.
        transparentCheck->setchecked(e.transparent);
        // A transparent colour of none (-1) is shown as white.
        TransColBut->setcolour(e.tranc < 0 ? kWhite : e.tranc, e.trant);
        // An image kept as metafile bytes gets no transparent colour, and the same test disables
        // the two checkboxes below.
        TransColBut->setEnabled(e.transparent && e.meta.empty());
        transparentCheck->setEnabled(e.meta.empty());
        // The checkbox says the opposite of the field: HalfTones true shows as unchecked.
        noditherCheck->setchecked(!e.HalfTones);
        noditherCheck->setEnabled(e.meta.empty());
    }
    // Another kind shows other controls, so the page is laid out again even though its size is
    // unchanged.
    Resize();
    invalidate();
}

void TsymbPage::Resize() {
    const int m = gp(4), w = std::max(1, width() - 2 * m);
    int y = gp(18);
    nameEdit->setBounds(m, y, w, gp(20));
    y += gp(44);
    // With gp one to one, bh is 22 and side is 46: two buttons and the 2 pixels between them are
    // as high as the preview square on their right.
    const int bh = gp(22), side = 2 * bh + gp(2);
    previewBox = {width() - m - side, y, width() - m, y + side};
    const int rowWidth = previewBox.left - 2 * m;
    delBut->setBounds(m, y, rowWidth, bh);
    copyBut->setBounds(m, y + bh + gp(2), rowWidth, bh);
    y += side + gp(4);
    // For a page 170 wide, rowWidth is 112 and the gap (112 - 88) / 3 = 8, so the last of the four
    // buttons ends where the row does. A narrow page gets no gap rather than an overlap.
    const int gap = std::max(0, (rowWidth - 4 * bh) / 3);
    int x = m;
    // Left to right the buttons run from the back of the drawing order to the front.
    for (Tbutton* b : {rearBut, backBut, forwardBut, topBut}) {
        b->setBounds(x, y, bh, bh);
        x += bh + gap;
    }
    y += bh + gp(8);
    // Places a control at the running height y and moves y below it; a hidden one takes no room.
    // The extra space above is where Paint writes the control's caption, so a control given a
    // caption there needs it here too.
    const auto place = [&](plat::Control* c, int height, int width, int above) {
        if (!c->visible()) return;
        y += above;
        c->setBounds(m, y, width, height);
        y += height + gp(4);
    };
    place(lineColBut, gp(22), w, 0);
    place(lineSlider, gp(22), w, gp(14));
    place(fillCheck, gp(20), w, 0);
    place(fillColBut, gp(22), w, 0);
    place(SymbColBut, gp(22), w, 0);
    place(subSymbList, gp(40), w, gp(14));
    place(textEdit, gp(22), w, gp(14));
    place(fontPick, gp(22), w, gp(14));
    place(FontColBut, gp(22), w, 0);
    for (TcheckBox* c : {boldCheck, italicCheck, UnderCheck, OutlineCheck}) place(c, gp(20), gp(150), 0);
    place(outlineslider, gp(22), w, gp(14));
    place(pickImage, gp(22), w, 0);
    place(transparentCheck, gp(20), gp(150), 0);
    place(TransColBut, gp(22), w, 0);
    place(noditherCheck, gp(20), gp(150), 0);
}

void TsymbPage::drawPreview(plat::Canvas& canvas) {
    canvas.setBrushColour(kPageColour);
    canvas.setPen(plat::alternatePen(0x808080));
    canvas.rectangle(previewBox);
    Tsymbol& sy = se.state.sy;
    if (sy.getcount() == 0) return;
    TsymbolRender render;
    const int saved = canvas.saveState();
    // Elements can reach beyond the square, so drawing is clipped to it.
    canvas.intersectClipRect(previewBox);
    for (int i = 0; i < sy.getcount(); ++i) {
        Telement& e = sy.element(i);
        Telement silhouette;
        // Works on a copy, so the symbol being edited keeps its colours. With each colour set to
        // none, the copy follows the colour passed to PlotSymbol.
        silhouette.assign(e);
        silhouette.linecolour = silhouette.fillcolour = silhouette.fontcolour = silhouette.symbolcolour = -1;
        // An image becomes a rectangle so that it too shows in the drawing colour.
        if (silhouette.obType == Telement::kImage) silhouette.obType = Telement::kRectangle;
        // One drawing colour applies to a whole PlotSymbol call, so each element is wrapped in a
        // symbol of its own.
        Tsymbol one;
        one.elements.push_back(std::make_unique<Telement>());
        one.elements.back()->assign(silhouette);
        // The chosen element is drawn red and the others black, in drawing order, so later ones
        // cover earlier ones.
        render.PlotSymbol(canvas, one, (previewBox.left + previewBox.right) / 2, (previewBox.top + previewBox.bottom) / 2,
                          previewBox.width() * 1.05, 0, &e == se.state.fele ? kRed : 0);
    }
    canvas.restoreState(saved);
}

void TsymbPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setPen(plat::alternatePen(0xC0C0C0));
    canvas.polyline({{width() - 1, 0}, {width() - 1, height()}});
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    fontman->CaptionT(canvas, nameEdit, styles("Symbol name"));
    // Without an element only the name caption is drawn, as the controls below are hidden.
    if (const Telement* e = se.state.fele) {
        fontman->CaptionT(canvas, delBut, styles(symbKindCaption(e->obType).c_str()));
        // Captions are painted, not part of the controls, so each is tied to its control's
        // visibility.
        if (lineSlider->visible()) fontman->CaptionT(canvas, lineSlider, styles("Line width"));
        if (subSymbList->visible()) fontman->CaptionT(canvas, subSymbList, styles("Symbol used for element"));
        if (fontPick->visible()) fontman->CaptionT(canvas, fontPick, styles("Font name"));
        if (textEdit->visible()) fontman->CaptionT(canvas, textEdit, styles("Text"));
        if (outlineslider->visible()) fontman->CaptionT(canvas, outlineslider, styles("Text outline width (%)"));
        drawPreview(canvas);
    }
}

// --- the editor ---

TsymbolEditPage::TsymbolEditPage(plat::Control* aowner)
    : TqvControl(aowner), tools(new TQVtools(this)), previewCheck(new TcheckBox(this)),
      render(std::make_unique<TsymbolRender>()) {
    // Made in the body, when the editor's members exist, because the page reads pageState in its
    // own constructor.
    symbPage = new TsymbPage(this, *this);
    for (const TsymbolTool& t : symbolTools()) tools->add(t.id, styles(t.caption.c_str()));
    tools->setTool(TsymbolEditState::kEditTool);
    // Attached after the starting tool is set, so that first choice is not passed on to the state.
    tools->onTool = [this](plat::Object*) { state.setTool(tools->tool()); };
    previewCheck->setCaption(styles("Fade editor"));
    previewCheck->onClick = [this](plat::Object*) { rebuild(); };
    // A redraw renders the symbol's bitmap again, while a repaint below only draws the overlays
    // afresh over the same bitmap.
    state.onRedraw = [this] { rebuild(); };
    state.onRepaint = [this] { invalidate(); };
    state.onShowElement = [this](Telement* e) { symbPage->setele(e); };
    state.onDeleteSound = [] { reportSound(); };
    state.onOpenImage = [this] { symbPage->pickImage->browse(); };
    withBackground = true;
    setColour(kPageColour);
    // Set last, because Resize works on the page and the state prepared above.
    setBounds(0, 0, gp(550), gp(350));
}

TsymbolEditPage::~TsymbolEditPage() {
    // The clip on the pointer is not tied to this control, so closing the editor with a button
    // held down must lift it.
    if (buttonDown) plat::releaseCursor();
}

void TsymbolEditPage::setSsr(Tstylesetrec* ssr) { state.setSsr(ssr); }

void TsymbolEditPage::setSr(Tstylerec* sr) {
    state.setSr(sr);
    // Follows state.setSr, since the name is read from the symbol the state then holds.
    symbPage->setName(state.sy.fname);
}

void TsymbolEditPage::Resize() {
    const int pageWidth = gp(kPageWidth);
    toolswidth = std::max(gp(100), tools->width());
    const int room = std::max(1, width() - toolswidth - pageWidth);
    // The square is limited by the height less 28 for the checkbox below, and by the room between
    // tools and page. At 550 x 350 with tools 100 wide, room is 280 and so is the side.
    const int squareSide = std::max(1, std::min(height() - gp(28), room));
    // When height is the limit, the page moves up against the square: at 800 x 350 the side is 322
    // and the page starts at 422, not at 630.
    symbPage->setBounds(squareSide < room ? toolswidth + squareSide : width() - pageWidth, 0, pageWidth, height());
    // Comes before rebuild, which takes the bitmap's size from the state.
    state.setSide(squareSide);
    tools->setBounds(0, 0, toolswidth - gp(4), tools->Naturalheight());
    previewCheck->setBounds(toolswidth, squareSide + gp(4), 150, 20);
    rebuild();
}

void TsymbolEditPage::rebuild() {
    const int s = state.side();
    // The bitmap is sized again only when the side has changed; otherwise its pixels are painted
    // over.
    if (bm.width() != s) {
        bm.setSize(s, s);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
    }
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(kWhite);
        canvas.fillRect({0, 0, s, s});
        // Raised for this one drawing only, because Paint uses the same render object for the
        // small preview, which is not to be faded.
        render->preview = previewCheck->checked();
        if (state.sy.getcount() > 0) render->PlotSymbol(canvas, state.sy, s / 2, s / 2, 1.05 * s, 0, -1);
        render->preview = false;
        canvas.setPen(plat::solidPen(kGridColour));
        for (int n = 1; n <= 10; ++n) {
            // With a side of 281 the lines fall at 28, 56 and so on to 280, the last pixel. They
            // are drawn after the symbol and so stay visible over it.
            const int at = int(std::lround((s - 1) * n / 10.0));
            canvas.polyline({{at, 0}, {at, s}});
            canvas.polyline({{0, at}, {s, at}});
        }
    }
    // The page's preview shows the same symbol and has to follow each change.
    symbPage->invalidate();
    invalidate();
}

// Takes x from the square's left edge, with toolswidth already subtracted; a coordinate equal to
// the side is outside.
bool TsymbolEditPage::inArea(int x, int y) const { return x >= 0 && y >= 0 && x < side() && y < side(); }

// With a side of 280, 300 becomes 279 and -5 becomes 0, so the state gets only positions inside
// the square.
int TsymbolEditPage::clampToArea(int v) const { return std::clamp(v, 0, side() - 1); }

void TsymbolEditPage::showPointer() {
    const std::string name = state.pointerName();
    for (const TpointerShape& p : pointerShapes())
        if (name == p.name) return p.index >= 0 ? setCursorIndex(p.index) : setCursor(p.shape);
    // A name in no row leaves the tool's own cursor, whose index is the tool id.
    setCursorIndex(state.tool());
}

void TsymbolEditPage::MouseDown(plat::MouseButton button, plat::ShiftState, int x, int y) {
    x -= toolswidth;
    // Returns before buttonDown is set, so the release belonging to this press is ignored as well.
    if (!inArea(x, y)) return setCursor(plat::Cursor::Default);
    buttonDown = true;
    const plat::Point origin = clientToScreen({toolswidth, 0});
    // Keeps the pointer within the square until release. The clip is in screen coordinates, hence
    // the conversion of the square's corner.
    plat::clipCursor({origin.x, origin.y, origin.x + side(), origin.y + side()});
    // Key releases reach KeyUp only while the editor has the focus.
    setFocus();
    state.mouseDown(x, y, button == plat::MouseButton::Left);
}

void TsymbolEditPage::MouseUp(plat::MouseButton, plat::ShiftState, int x, int y) {
    // A release counts only when its press began in the square.
    if (!buttonDown) return;
    buttonDown = false;
    // The pointer is freed before the state acts, so its callbacks do not run with the clip in
    // force.
    plat::releaseCursor();
    state.mouseUp(clampToArea(x - toolswidth), clampToArea(y));
}

void TsymbolEditPage::MouseMove(plat::ShiftState, int x, int y) {
    x -= toolswidth;
    // While a button is held, moves outside still go on, clamped to the edge, so a drag does not
    // stall there.
    if (!buttonDown && !inArea(x, y)) return setCursor(plat::Cursor::Default);
    state.mouseMove(clampToArea(x), clampToArea(y));
    // Follows mouseMove, because the pointer's name depends on what the state finds at the new
    // position.
    showPointer();
    invalidate();
}

void TsymbolEditPage::MouseLeave() { invalidate(); }

void TsymbolEditPage::KeyUp(int& key, plat::ShiftState) { state.keyUp(key); }

void TsymbolEditPage::drawRubberBand(plat::Canvas& canvas) {
    const TsymbolEditState& st = state;
    if (st.tool() == TsymbolEditState::kEditTool) return;
    const int ox = toolswidth;
    // Points kept by the state are in symbol units and need converting; curpx and curpy are
    // already pixels, so curpx needs only the shift past the tools.
    const auto px = [&](double gx) { return ox + int(std::lround(st.pixelX(gx))); };
    const auto py = [&](double gy) { return int(std::lround(st.pixelY(gy))); };
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    if (!st.xy.empty()) {
        std::vector<plat::Point> points;
        for (const xyrec& p : st.xy) points.push_back({px(p.x), py(p.y)});
        canvas.setPen(plat::solidPen(kBlue));
        // The first point alone makes no line; until a second is placed, only the leg to the
        // pointer below is drawn.
        if (points.size() > 1) canvas.polyline(points);
        canvas.setPen(plat::alternatePen(kBlue));
        canvas.polyline({points.back(), {ox + st.curpx, st.curpy}});
    } else if (st.dragging) {
        // Ordering each pair lets a drag run in any direction: pressed at 200 and moved to 120
        // gives left 120 and right 200.
        const plat::Rect r{std::min(px(st.downx), ox + st.curpx), std::min(py(st.downy), st.curpy),
                           std::max(px(st.downx), ox + st.curpx), std::max(py(st.downy), st.curpy)};
        canvas.setPen(plat::alternatePen(kBlue));
        canvas.rectangle(r);
        if (st.tool() == 9) {
            // The longer side sets the radius: a drag of 60 x 40 previews a circle of radius 30
            // about the rectangle's centre.
            const int radius = int(std::lround(std::max(r.width(), r.height()) / 2.0));
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            canvas.ellipse({cx - radius, cy - radius, cx + radius, cy + radius});
        } else if (st.tool() == 10) {
            canvas.ellipse(r);
        }
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TsymbolEditPage::drawFrames(plat::Canvas& canvas) {
    TsymbolEditState& st = state;
    const int ox = toolswidth;
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontName("Arial");
    canvas.setFontSize(10);
    canvas.setFontColour(kBlue);
    canvas.setOpaqueText(false);
    // With nothing under the pointer (-1), the first element's frame is the highlighted one.
    const int highlit = st.hit < 0 ? 0 : st.hit;
    for (int i = 0; i < int(st.box.size()); ++i) {
        const TstyleBoxRec& b = st.box[std::size_t(i)];
        // The largest y gives the top edge, because symbol coordinates run upwards and pixels
        // downwards.
        const plat::Rect r{ox + int(std::lround(st.pixelX(b.minx))), int(std::lround(st.pixelY(b.maxy))),
                           ox + int(std::lround(st.pixelX(b.maxx))), int(std::lround(st.pixelY(b.miny)))};
        if (i == highlit || b.el == st.fele) {
            // The wide red frame goes down first, so the thin blue one drawn next stays visible on
            // top of it.
            canvas.setPen({true, 3, kRed, plat::PenStyle::Solid, {}});
            canvas.rectangle(r);
        }
        canvas.setPen(plat::alternatePen(kBlue));
        canvas.rectangle(r);
        canvas.setPen(plat::solidPen(kBlue));
        // The handles are centred on the frame's edge, so half of each lies outside it; text
        // elements get a second, larger one at the bottom.
        canvas.ellipse({r.right - 4, r.top - 4, r.right + 4, r.top + 4});
        canvas.textOut(r.left + 2, r.top + 1, std::to_string(i + 1));
        if (b.el->obType == Telement::kText) {
            const int mx = (r.left + r.right) / 2;
            canvas.ellipse({mx - 8, r.bottom - 8, mx + 8, r.bottom + 8});
        }
        // Vertices are marked on the highlighted line or polygon only, not on an element framed
        // merely because it is chosen.
        if (i == highlit && (b.el->obType == Telement::kLine || b.el->obType == Telement::kPolygon)) {
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            canvas.setPen(plat::solidPen(0));
            for (std::size_t ring = 0; ring < b.el->xy.size(); ++ring)
                for (std::size_t v = 0; v < b.el->xy[ring].size(); ++v) {
                    const xyrec& p = b.el->xy[ring][v];
                    // Ring and vertex must both match, as each ring counts its vertices from 0.
                    // The one under the pointer is drawn 12 pixels wide in yellow, the others 8 in
                    // red.
                    const bool under = st.boxhit == 32 && int(ring) == st.hitLoop && int(v) == st.hitv;
                    const int half = under ? 6 : 4;
                    const int x = ox + int(std::lround(st.pixelX(p.x))), y = int(std::lround(st.pixelY(p.y)));
                    canvas.setBrushColour(under ? kYellow : kRed);
                    canvas.rectangle({x - half, y - half, x + half, y + half});
                }
            // Without going back to a clear brush, the next element's frame would be filled and
            // hide the drawing.
            canvas.setBrushStyle(plat::BrushStyle::Clear);
        }
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TsymbolEditPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    bm.draw(canvas, toolswidth, 0);
    const int saved = canvas.saveState();
    // Frames and rubber band can run past the square, and must not cover the tools or the page.
    canvas.intersectClipRect({toolswidth, 0, toolswidth + side(), side()});
    drawRubberBand(canvas);
    // The frames are left out during a drag, so that only the rubber band shows.
    if (!state.dragging && state.sy.getcount() > 0) drawFrames(canvas);
    canvas.restoreState(saved);
    // The anchor, where it is.
    const int ax = toolswidth + int(std::lround(state.pixelX(state.sy.anchorx)));
    const int ay = int(std::lround(state.pixelY(state.sy.anchory)));
    // The clip is lifted by now, so the anchor's cross is drawn whole even at the square's edge.
    canvas.setPen({true, 3, kRed, plat::PenStyle::Solid, {}});
    canvas.polyline({{ax - 6, ay}, {ax + 6, ay}});
    canvas.polyline({{ax, ay - 6}, {ax, ay + 6}});
    // The cursor position and the map-size preview.
    canvas.setFontColour(0x800000);
    canvas.setOpaqueText(false);
    // No position is written while the last pointer position lies outside the square.
    if (inArea(state.curpx, state.curpy))
        canvas.textOut(gp(4), tools->height() + gp(4),
                       "x = " + std::to_string(int(std::lround(state.curx))) + "  y = " + std::to_string(int(std::lround(state.cury))));
    // c is half the preview's size, so the symbol is centred at x + c, y + c and drawn 2 * c wide.
    const int c = gp(10), x = gp(4), y = height() - gp(24);
    if (state.sy.getcount() > 0) render->PlotSymbol(canvas, state.sy, x + c, y + c, 2 * c, 0, 0);
    canvas.setFontColour(0);
    // Raised by the font's full height and a small gap, so the caption ends above the preview
    // whatever the font size.
    canvas.textOut(x, y - gp(4) - canvas.textMetrics().ascent - canvas.textMetrics().descent, os->wd("style", "Preview"));
}
