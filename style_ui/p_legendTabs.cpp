// The "Legends" tab: the list of legend definitions, the legend editor and the preview.
#include "style_ui/p_legendTabs.h"

#include <algorithm>
#include <cmath>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_fontpickex.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "controls/i_messages.h"
#include "controls/i_preview.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "raster/p_styleCtrl.h"
#include "style/i_legend.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_legendSave.h"

namespace {

constexpr TColor silver = 0xC0C0C0;

std::string styles(const char* text) { return os->wd("styles", text); }

// Wraps a callback that needs no sender into the click handler's signature.
Tbutton* button(plat::Control* owner, const std::string& caption, std::function<void()> run) {
    auto* b = new Tbutton(owner);
    b->setCaption(caption);
    b->onClick = [run = std::move(run)](plat::Object*) { run(); };
    return b;
}

int gp(int pixels) { return os->gp(pixels); }

// The measuring canvas of list entries and previews.
plat::Canvas& measureCanvas() {
    // Made on the first call and then reused. The bitmap is declared first because the canvas
    // draws on it and has to be destroyed before it.
    static plat::Bitmap bm(100, 100);
    static plat::Canvas canvas(bm);
    return canvas;
}

}  // namespace

// --- the list ---

TlegPage::TlegPage(plat::Control* aowner) : TqvControl(aowner), listBox(new TlistBox(this)) {
    // The buttons change the state and then call showState, which brings the list box, the tabs
    // and the editor into line. For a new legend, onOpenEdit has already asked for the "Edit" tab
    // by then, and showState binds the editor to the new record.
    newBut = button(this, styles("New legend"), [this] {
        state.newLegend();
        showState();
    });
    delBut = button(this, styles("Delete legend"), [this] {
        state.deleteLegend();
        showState();
    });
    copyBut = button(this, styles("Copy legend"), [this] {
        state.copyLegend();
        showState();
    });
    listBox->onClick = [this](plat::Object*) {
        state.choose(listBox->itemIndex());
        showState();
    };
    // Measures with a legend of its own, since reading a row into state.legend would replace the
    // one the editor is bound to. The scale is kept in sizes for onDrawItem, and maxwid collects
    // the widest thumbnail, which sets the width of the drawing bitmap.
    listBox->onMeasureItem = [this](TlistBox&, int index) {
        if (index < 0 || index >= static_cast<int>(state.rows().size()) || !state.ssr()) return 0;
        Tlegend leg;
        leg.ssr = state.ssr();
        leg.setDef(state.rows()[static_cast<std::size_t>(index)].rec->a.text());
        double wmm = 0, hmm = 0;
        makeRenderMan().MeasureLegend(measureCanvas(), wmm, hmm, leg, *state.ssr());
        const TlegendEntrySize size = legendEntrySize(wmm, hmm, os->getppmm(), gp);
        if (static_cast<std::size_t>(index) >= sizes.size()) sizes.resize(static_cast<std::size_t>(index) + 1);
        sizes[static_cast<std::size_t>(index)] = size;
        maxwid = std::max(maxwid, size.width);
        return size.height;
    };
    // Draws the thumbnail three times too large on a separate bitmap and shrinks it to a third on
    // the list.
    listBox->onDrawItem = [this](TlistBox&, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        if (index < 0 || index >= static_cast<int>(state.rows().size()) || !state.ssr()) return;
        Tlegend leg;
        leg.ssr = state.ssr();
        leg.setDef(state.rows()[static_cast<std::size_t>(index)].rec->a.text());
        canvas.setBrushColour(selected ? Tos::FadeColour(0xFFFFFF, 0xEAC8AC, 30) : 0xFFFFFF);
        canvas.fillRect(rect);
        // A row not measured yet uses half the screen's scale, the value legendEntrySize also
        // starts from.
        const double ppmm = static_cast<std::size_t>(index) < sizes.size() ? sizes[static_cast<std::size_t>(index)].ppmm
                                                                           : os->getppmm() / 2;
        // With a widest thumbnail of 120 and a row height of 50, the bitmap is 363 by 153 pixels
        // and lands on the list 51 pixels high.
        const int w = 3 * std::max(maxwid, gp(24)) + 3, h = 3 * (rect.height() + 1);
        plat::Bitmap bm(w, h);
        bm.fill(0xFFFFFF);
        plat::Rect used;
        {
            plat::Canvas work(bm);
            // The offset of gp(12) shrinks to about gp(4) on the list; the same margin on both
            // sides makes up the gp(8) that legendEntrySize adds to the width.
            used = makeRenderMan().DrawLegend(work, gp(12), gp(12), 3 * ppmm, 0, leg, *state.ssr());
            work.setBrushStyle(plat::BrushStyle::Clear);
            work.setPenColour(0x808080);
            work.rectangle(used);
        }
        // Copies the drawn part and a right margin, but no more than the bitmap holds. With gp(12)
        // at 12 and a right edge of 312, cut is 324 and the thumbnail takes 108 pixels, so the
        // name starts close beside it.
        const int cut = std::min(w, gp(12) + std::max(used.right, 0));
        canvas.stretchDraw({rect.left, rect.top, rect.left + cut / 3, rect.top + h / 3}, bm, {0, 0, cut, h},
                           plat::stretchColorOnColor);
        canvas.setOpaqueText(false);
        canvas.setFontColour(0);
        fontman->TopTextOut(canvas, rect.left + cut / 3 + gp(8), rect.top + gp(4), leg.name);
    };
    withBackground = true;
    setColour(dlgColour);
}

// Brings the page, the two other tabs and, through onChosen, the editor into line with the state.
// Call it after any change to the rows or the choice.
void TlegPage::showState() {
    std::vector<std::string> numbers;
    for (const auto& row : state.rows()) numbers.push_back(row.number);
    // The items are replaced only when the numbers differ. The sizes are cleared before setItems,
    // so that measuring the new rows does not start from the old widths.
    if (listBox->items() != numbers) {
        sizes.clear();
        maxwid = 0;
        listBox->setItems(numbers);
    }
    // Set after the items, because the index refers to the new rows.
    listBox->setItemIndex(state.chosen());
    const TlegendListCommands c = state.commands();
    delBut->setEnabled(c.del);
    copyBut->setEnabled(c.copy);
    for (Ttab* tab : {editTab, previewTab}) {
        // The tabs are given to the page after its construction, so they may still be null here.
        if (!tab) continue;
        tab->grayed = !c.tabs;
        tab->dynaCaption = c.tabCaption;
    }
    if (editTab) editTab->tabs()->redrawtabs();
    listBox->invalidate();
    if (onChosen) onChosen();
}

void TlegPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setOpaqueText(false);
    fontman->CaptionT(canvas, listBox, styles("Choose legend"));
}

void TlegPage::Resize() {
    // The three buttons share the width of the widest, and the list starts to the right of them.
    const int a = std::max({newBut->width(), delBut->width(), copyBut->width()});
    int y = gp(4);
    for (Tbutton* b : {newBut, delBut, copyBut}) {
        b->setBounds(gp(4), y, a, gp(20));
        y += gp(24);
    }
    const int left = gp(4) + a + gp(8);
    listBox->setBounds(left, gp(18), std::max(1, width() - left - gp(4)), std::max(1, height() - gp(22)));
    showState();
}

// --- the editor ---

TlegEditPage::TlegEditPage(plat::Control* aowner)
    : TqvControl(aowner),
      nameedit(new Tedit(this)),
      titleEdit(new Tedit(this)),
      widedit(new Tedit(this)),
      patchedit(new Tedit(this)),
      marginEdit(new Tedit(this)),
      captionEdit(new Tmemo(this)),
      subCaptionEdit(new Tmemo(this)),
      colBox(new TcomboBox(this)),
      lb(new TlistBox(this)),
      colLinesBox(new TcheckBox(this)),
      centreBox(new TcheckBox(this)),
      colBut(new TcolourButton(this)),
      fp(new TFontPickEx(this)),
      fpsmall(new TFontPickEx(this)) {
    newBut = button(this, styles("New legend item"), [this] { newItem(); });
    delBut = button(this, styles("Delete legend item"), [this] {
        state.deleteItem();
        showItems();
    });
    upBut = button(this, "↑", [this] {
        state.moveUp();
        showItems();
    });
    downBut = button(this, "↓", [this] {
        state.moveDown();
        showItems();
    });
    colBox->setItems({"1", "2", "3", "4"});
    colLinesBox->setCaption(styles("Lines between columns"));
    centreBox->setCaption(styles("Centre aligned title"));
    colBut->setCaption(os->wd("style", "Background colour"));
    colBut->withNoColour = true;
    // Wraps a control's handler. Nothing is written while the controls are being filled or when no
    // legend is bound; otherwise the change runs and updateButtons follows, since a title or a
    // column count can enable other controls. The auto* parameter lets one wrapper serve controls
    // that pass different sender types.
    const auto changed = [this](auto run) {
        return [this, run](auto*) {
            if (loading_ || !state.legend()) return;
            run();
            updateButtons();
        };
    };
    nameedit->onChange = changed([this] { state.setName(nameedit->gettext()); });
    titleEdit->onChange = changed([this] { state.setTitle(titleEdit->gettext()); });
    centreBox->onClick = changed([this] { state.setTitleCentre(centreBox->checked()); });
    colLinesBox->onClick = changed([this] { state.setColLines(colLinesBox->checked()); });
    colBox->onChange = changed([this] { state.setColumns(colBox->itemIndex()); });
    widedit->onChange = changed([this] { state.setColumnWidth(widedit->gettext()); });
    patchedit->onChange = changed([this] { state.setPatchWidth(patchedit->gettext()); });
    marginEdit->onChange = changed([this] { state.setMarginWidth(marginEdit->gettext()); });
    colBut->onSelect = changed([this] { state.setBackColour(colBut->selectedColour, colBut->selectedTint); });
    captionEdit->onChange = changed([this] {
        // The memo gives its text in bar form while setCaption expects line breaks, so the text is
        // converted here and turned back into bars there.
        state.setCaption(fromBar(captionEdit->getBar()));
        lb->invalidate();
    });
    subCaptionEdit->onChange = changed([this] {
        state.setSubCaption(fromBar(subCaptionEdit->getBar()));
        lb->invalidate();
    });
    // Splits the picker's colour text into the base value and tint that the legend stores
    // separately; until then they hold 0 and 100 from TlegendFont.
    const auto font = [](TFontPickEx& f) {
        TlegendFont choice{f.fontname(), f.sizemm(), f.bold(), f.italic()};
        styleman->colourFromName(f.fontColourStr(), choice.colour, choice.tint);
        return choice;
    };
    // fp is the title's font and fpsmall the items' font.
    fp->onChange = changed([this, font] { state.setTitleFont(font(*fp)); });
    fpsmall->onChange = changed([this, font] { state.setItemFont(font(*fpsmall)); });
    lb->setItemHeight(gp(40));
    lb->onClick = [this](plat::Object*) {
        state.select(lb->itemIndex());
        updateButtons();
    };
    lb->onDrawItem = [this](TlistBox&, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        if (index < 0 || index >= static_cast<int>(state.entries().size())) return;
        const TlegendItem& item = *state.entries()[static_cast<std::size_t>(index)].item;
        // Handled before the style lookup, because a column break has no style to find.
        if (item.obtype == TlegendItem::columnBreak) {
            canvas.setBrushColour(selected ? os->selColour : 0xFFFFFF);
            canvas.fillRect(rect);
            canvas.setFontColour(selected ? 0xFFFFFF : 0);
            fontman->VCentredText(canvas, rect.left + 8, rect.top, rect.bottom, styles("Column break"));
            return;
        }
        Tstylesetrec* ssr = state.ssr;
        // Looked up by number on each drawing, so the row follows the set's current order. A
        // number the set does not hold leaves the row undrawn.
        const int at = ssr ? ssr->list.indexOf(item.uid) : -1;
        if (at < 0) return;
        Tstyledef sd;
        if (!ssr->getStyleDef(sd, at)) return;
        // The item's own texts replace the style's name and description. The description is
        // changed in the local definition, so the style itself keeps its own.
        const std::string name = item.caption.empty() ? ssr->getname(at) : item.caption;
        if (!item.subCaption.empty()) sd.description = item.subCaption;
        makeRenderMan().DrawItem(canvas, rect, sd, name, selected, enabled(), true);
    };
    withBackground = true;
    setColour(dlgColour);
}

// Fills the controls from the bound legend. loading_ is held true meanwhile: without it, setting
// one control could fire its handler and write values to the record before the others are loaded.
void TlegEditPage::showLegend() {
    const TscopedValue<bool> quiet(loading_, true);
    Tlegend* leg = state.legend();
    if (!leg) return;
    showItems();
    nameedit->settext(leg->name);
    titleEdit->settext(leg->title);
    centreBox->setchecked(leg->titleCentre);
    // The clamp keeps the index within the four choices: a stored 0 shows "1" and a stored 7 shows
    // "4". The legend's own value is left alone.
    colBox->setItemIndex(std::clamp(leg->columns, 1, 4) - 1);
    colLinesBox->setchecked(leg->withColLines);
    const auto load = [](TFontPickEx& f, const std::string& name, bool bold, bool italic, double size, TColor colour,
                         int tint) {
        f.setfontname(name);
        f.setbold(bold);
        f.setitalic(italic);
        f.setsizemm(size);
        f.setColourAndTint(colour, tint);
        f.refresh();
    };
    load(*fp, leg->titlefontname, leg->titlebold, leg->titleitalic, leg->titlefontsize, leg->titleFontColour,
         leg->titlefonttint);
    load(*fpsmall, leg->fontname, leg->bold, leg->italic, leg->fontsize, leg->fontcolour, leg->fonttint);
    widedit->settext(state.columnWidthText());
    patchedit->settext(state.patchWidthText());
    marginEdit->settext(state.marginText());
    colBut->setcolour(leg->backcolour, leg->backtint);
    updateButtons();
}

// Needed after entries are added, removed or moved; for a change of choice alone updateButtons is
// enough.
void TlegEditPage::showItems() {
    std::vector<std::string> texts;
    for (const auto& e : state.entries()) texts.push_back(e.text);
    lb->setItems(texts);
    lb->setItemIndex(state.selected());
    updateButtons();
}

// Enables the controls and refills the caption boxes for the chosen item.
void TlegEditPage::updateButtons() {
    // The boxes may show a style's name or description that is not the item's own. Without this
    // guard, filling them could run setCaption and store the shown text in the legend.
    const TscopedValue<bool> quiet(loading_, true);
    const TlegendEditControls c = state.controls();
    delBut->setEnabled(c.del);
    upBut->setEnabled(c.up);
    downBut->setEnabled(c.down);
    captionEdit->setenabled(c.captions);
    subCaptionEdit->setenabled(c.captions);
    captionEdit->setBar(toBar(state.captionText()));
    subCaptionEdit->setBar(toBar(state.subCaptionText()));
    fp->setenabled(c.titleFont);
    centreBox->setEnabled(c.titleFont);
    colLinesBox->setEnabled(c.colLines);
    lb->setItemIndex(state.selected());
    lb->invalidate();
    // The captions beside the boxes are painted by the page itself, so it has to be redrawn for
    // them to turn grey or black.
    invalidate();
}

// Asks for the kind of item and then, unless it is a column break, for a style of that kind.
// Leaving either menu without a choice returns before the legend is touched.
void TlegEditPage::newItem() {
    if (!state.legend()) return;
    TQVmenu menu(nullptr);
    for (const auto& [caption, kind] : {std::pair{"Add polygon legend item", 6}, {"Add line legend item", 2},
                                        {"Add point legend item", 1}, {"Add text legend item", 20},
                                        {"Column break", TlegendItem::columnBreak}})
        menu.add(styles(caption), kind);
    if (!menu.PopUp(*newBut)) return;
    // Turns the position in the menu back into the kind given to menu.add, so the entries can be
    // reordered freely.
    const int kind = Tos::ListID(&menu.items, menu.itemindex());
    if (kind == TlegendItem::columnBreak) {
        state.addColumnBreak();
    } else {
        TmenuStyle styleMenu(this);
        // The set and the kind are given before the menu opens, as they determine which styles it
        // is to offer.
        styleMenu.ssr = state.ssr;
        styleMenu.obType = kind;
        styleMenu.setUid("");
        if (!styleMenu.PopUp(*newBut) || !styleMenu.styleRec()) return;
        state.addItem(kind, styleMenu.styleRec()->uid);
    }
    // The state has added the entry but knows nothing of the list box, so the box is refilled
    // here.
    showItems();
}

void TlegEditPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setOpaqueText(false);
    fontman->CaptionT(canvas, nameedit, styles("Name"));
    fontman->CaptionT(canvas, titleEdit, styles("Legend title"));
    const std::string unit = units->PaperUnitStr();
    for (const auto& [edit, text] : {std::pair{widedit, "Column width"}, {patchedit, "Graphic width"},
                                     {marginEdit, "Margin width"}}) {
        fontman->CaptionL(canvas, edit, styles(text));
        fontman->CaptionR(canvas, edit, unit);
    }
    fontman->CaptionL(canvas, colBox, styles("Number of columns"));
    // Uses the same flag that enables the boxes in updateButtons, so text and box go grey
    // together.
    const TColor captions = state.controls().captions ? 0 : silver;
    fontman->CaptionLT(canvas, captionEdit, styles("Item caption"), captions);
    fontman->CaptionLT(canvas, subCaptionEdit, styles("Item sub-caption"), captions);
}

// The left part has a fixed width of gp(360), with the fonts side by side below the other
// controls. The item list and its caption boxes take the rest of the width.
void TlegEditPage::Resize() {
    const int split = gp(360), half = split / 2, h = gp(20);
    nameedit->setBounds(gp(4), gp(16), half - gp(8), h);
    titleEdit->setBounds(gp(4), gp(56), half - gp(8), h);
    centreBox->setBounds(gp(4), gp(80), half - gp(8), gp(16));
    colBut->setBounds(gp(4), gp(100), half - gp(8), h);
    int y = gp(4);
    // Leaves gp(30) to the right of the length boxes for the unit that Paint writes there. With gp
    // at 1, x is 290 and the boxes end at 330.
    const int x = split - gp(30) - gp(40);
    widedit->setBounds(x, y, gp(40), h);
    // y moves on inside the calls, so the order of these lines is the order on the page: with gp
    // at 1 the rows stand at 4, 28, 52, 76 and 100, and the fonts at 148.
    patchedit->setBounds(x, y += gp(24), gp(40), h);
    colBox->setBounds(x, y += gp(24), gp(40), h);
    colLinesBox->setBounds(half, y += gp(24), x + gp(40) - half, gp(16));
    marginEdit->setBounds(x, y += gp(24), gp(40), h);
    y += gp(48);
    fp->setBounds(0, y, half, fp->NaturalHeight());
    fpsmall->setBounds(half, y, half, fpsmall->NaturalHeight());
    newBut->setBounds(split + gp(4), gp(4), newBut->width(), h);
    delBut->setBounds(newBut->boundsRect().right + gp(4), gp(4), delBut->width(), h);
    upBut->setBounds(delBut->boundsRect().right + gp(4), gp(4), h, h);
    downBut->setBounds(upBut->boundsRect().right + gp(4), gp(4), h, h);
    const int boxLeft = split + gp(70), boxWidth = std::max(1, width() - boxLeft - gp(4));
    captionEdit->setBounds(boxLeft, gp(28), boxWidth, gp(40));
    subCaptionEdit->setBounds(boxLeft, gp(72), boxWidth, gp(40));
    // The lower bound of 1 keeps the size positive when the window is smaller than the fixed
    // parts.
    lb->setBounds(split, gp(126), std::max(1, width() - split - gp(4)), std::max(1, height() - gp(130)));
}

// --- the preview ---

TlegPreview::TlegPreview(plat::Control* aowner) : TqvControl(aowner), preview(new TpreviewBox(this)) {
    bSet types;
    for (const int t : {3, 4, 5}) types.set(t);
    saveBut = new TsaveFileButton(this, "legend", 3, types);
    saveBut->setCaption(os->wd("general", "Save image"));
    saveBut->onResult = [this](TObject*) {
        // done runs after a successful save; a failed one leaves the page as it is.
        if (saveImage(saveBut->filename())) done();
    };
    // A margin of 10 mm on the screen, which is 40 pixels at 4 pixels a millimetre.
    preview->margin = static_cast<int>(std::lround(10 * os->getppmm()));
    preview->withBackground = true;
    preview->onRedraw = [this](plat::Canvas& canvas) {
        // The box can be redrawn before doClick has handed over a legend and a set.
        if (!legend || !ssr) return;
        const plat::Point at = preview->origin();
        plat::Rect used =
            makeRenderMan().DrawLegend(canvas, at.x, at.y, os->getppmm() * preview->zoom(), 0, *legend, *ssr);
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setPenColour(0xDCDCDC);
        canvas.setPenWidth(1);
        // The frame stands one pixel outside the legend at the left and top, so that it does not
        // cover the drawing there.
        canvas.rectangle({used.left - 1, used.top - 1, used.right, used.bottom});
    };
    withBackground = true;
    setColour(dlgColour);
}

// The handler uses this page's members, which are gone once the destructor has finished, while the
// preview box may still exist; so it is unhooked first.
TlegPreview::~TlegPreview() { preview->onRedraw = nullptr; }

// Measures in millimetres and gives the box its extent in pixels at zoom 1. It has to run before
// zooming to the extent, which depends on these values.
void TlegPreview::RefreshSize() {
    if (!legend || !ssr) return;
    makeRenderMan().MeasureLegend(measureCanvas(), w, h, *legend, *ssr);
    preview->setWid(static_cast<int>(std::lround(os->getppmm() * w)));
    preview->setHei(static_cast<int>(std::lround(os->getppmm() * h)));
}

bool TlegPreview::saveImage(const std::string& filename) {
    if (!legend || !ssr) return false;
    // Measures again instead of using the w and h of the last RefreshSize, so the image fits the
    // legend as it is now.
    plat::Bitmap probe(100, 100);
    {
        plat::Canvas canvas(probe);
        makeRenderMan().MeasureLegend(canvas, w, h, *legend, *ssr);
    }
    // Plain copies of the pointers let the painter work without capturing the page. Both objects
    // must live until saveLegendImage returns.
    Tlegend* leg = legend;
    Tstylesetrec* set = ssr;
    return saveLegendImage(
        legendImageSize(w, h),
        [leg, set](plat::Canvas& canvas, double ppmm) { makeRenderMan().DrawLegend(canvas, 0, 0, ppmm, 0, *leg, *set); },
        filename);
}

void TlegPreview::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setPenColour(0x808080);
    // The line lies just above the preview box, which Resize starts at gp(28).
    canvas.polyline({{0, gp(27)}, {width(), gp(27)}});
}

void TlegPreview::Resize() {
    saveBut->setBounds(gp(4), gp(4), saveBut->width(), gp(20));
    preview->setBounds(0, gp(28), std::max(1, width()), std::max(1, height() - gp(28)));
}

// --- the tabs ---

TstyleLegends::TstyleLegends(plat::Control* aowner) : TqvTabPage(aowner) {
    // The tab handler is emptied while the tabs are added, so that a selection made by add cannot
    // reach doClick before the tab pointers are set.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    legTab = add(styles("Style legends"));
    editTab = add(os->wd("general", "Edit"));
    PreviewTab = add(styles("Preview"));
}

// Pages that exist get the new set at once; later ones receive it from fssr when doClick makes
// them. Going to the list then refreshes the rows, and onChosen binds the editor to whatever is
// chosen in the new set.
void TstyleLegends::setssr(Tstylesetrec* value) {
    fssr = value;
    if (lp) lp->state.setSsr(value);
    if (ep) ep->state.ssr = value;
    if (pp) pp->ssr = value;
    tabs->setSel(legTab);
    doClick(legTab);
}

// Runs the open tab's branch of doClick again, which rereads its data without making the page
// anew.
void TstyleLegends::reenter() { doClick(tabs->selected()); }

// Points the editor at the chosen row. The record and the legend have to change together, or save
// would write one legend's definition into another's record. This must also follow each reload of
// the shared legend, because the editor's entries point to its items. lp exists whenever ep does,
// as doClick makes ep only after lp.
void TstyleLegends::bindEditor() {
    if (!ep) return;
    ep->state.ssr = fssr;
    ep->state.sr = lp->state.record();
    ep->state.setLeg(lp->state.chosen() >= 0 ? &lp->state.legend : nullptr);
    ep->showLegend();
}

// Makes a page on the first visit to its tab and refreshes it on each visit. The editor and the
// preview work on the list's legend, so their branches need lp and do nothing without it.
void TstyleLegends::doClick(TObject* sender) {
    const auto fire = [this](TObject* s) {
        if (onChanged) onChanged(s);
    };
    if (sender == legTab) {
        if (!lp) {
            lp = new TlegPage(tabs);
            // The tabs and callbacks are connected before showState below, which uses them to grey
            // the tabs and bind the editor.
            lp->editTab = editTab;
            lp->previewTab = PreviewTab;
            lp->state.onChanged = fire;
            lp->state.onOpenEdit = [this] { tabs->setSel(editTab); };
            lp->onChosen = [this] { bindEditor(); };
            legTab->setPage(lp);
        }
        // Reads the rows again on each visit, keeping the chosen number while it is in the set.
        lp->state.setSsr(fssr);
        lp->showState();
    } else if (sender == editTab && lp) {
        if (!ep) {
            ep = new TlegEditPage(tabs);
            ep->state.onChanged = fire;
            ep->state.onNameChanged = [this](const std::string& name) {
                editTab->dynaCaption = PreviewTab->dynaCaption = name;
                tabs->redrawtabs();
                // The list reads the name from the record when it draws, and setName has written
                // it there before this call, so a repaint is enough.
                lp->listBox->invalidate();
            };
            editTab->setPage(ep);
            // Needed for a page just made; while it exists, later choices reach it through
            // onChosen.
            bindEditor();
        }
        // Renews the entries and their item pointers while keeping the chosen position, so
        // returning to the tab does not lose the user's place.
        ep->state.reenter();
        ep->showLegend();
    } else if (sender == PreviewTab && lp) {
        if (!pp) {
            pp = new TlegPreview(tabs);
            PreviewTab->setPage(pp);
        }
        pp->ssr = fssr;
        // This is the same object the editor changes, so the preview shows its edits without
        // reading the record.
        pp->legend = &lp->state.legend;
        // The order matters: measure, fit the zoom to the measured extent, then draw at that zoom.
        pp->RefreshSize();
        pp->preview->ZoomToExtentPlus();
        pp->preview->redraw();
    }
}
