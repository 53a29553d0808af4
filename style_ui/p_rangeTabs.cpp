// The "Ranges" tab: the list of ranges, the band editor and the range legend page.
#include "style_ui/p_rangeTabs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_filebutton.h"
#include "controls/i_fontpickex.h"
#include "controls/i_listbox.h"
#include "controls/i_messages.h"
#include "controls/i_preview.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_colour_range.h"
#include "style/i_colour_range_draw.h"
#include "style/i_styleset.h"
#include "style_ui/p_legendSave.h"
#include "style_ui/p_rangeEdit.h"

namespace {

std::string styles(const char* text) { return os->wd("styles", text); }

Tbutton* button(plat::Control* owner, const std::string& caption, std::function<void()> run) {
    auto* b = new Tbutton(owner);
    b->setCaption(caption);
    // Adapts an action without arguments to the sender signature of onClick; the action moves into
    // the handler and lives as long as it does.
    b->onClick = [run = std::move(run)](plat::Object*) { run(); };
    return b;
}

}  // namespace

// --- the list ---

TrangePage::TrangePage(plat::Control* aowner) : TqvControl(aowner), lb(new TlistBox(this)) {
    // The state knows nothing of the widgets, so each handler changes the state first and then has
    // showState carry the result to the list, the buttons and the tabs.
    newbut = button(this, styles("New range"), [this] {
        state.newRange();
        showState();
    });
    delBut = button(this, styles("Delete range"), [this] {
        state.deleteRange();
        showState();
    });
    copybut = button(this, styles("Copy range"), [this] {
        state.copyRange();
        showState();
    });
    lb->setItemHeight(os->gp(60));
    // TrangeTabs replaces this handler with one that refreshes the band editor's page as well.
    lb->onClick = [this](plat::Object*) {
        state.choose(lb->itemIndex());
        showState();
    };
    // Each row is drawn from a temporary range parsed from its record. Loading the shared range
    // instead would overwrite the one being edited on every repaint. An index beyond the rows, or
    // a page without a set, draws nothing.
    lb->onDrawItem = [this](TlistBox&, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        if (index < 0 || index >= static_cast<int>(state.rows().size()) || !state.ssr()) return;
        TcolourRange cr;
        cr.setdef(state.rows()[static_cast<std::size_t>(index)].rec->a.text());
        cr.ssr = state.ssr();
        makeRenderMan().DrawItem(canvas, rect, *state.ssr(), cr, cr.name, selected, true);
    };
    withBackground = true;
    setColour(dlgColour);
}

void TrangePage::showState() {
    std::vector<std::string> numbers;
    for (const auto& row : state.rows()) numbers.push_back(row.number);
    // The items are replaced only when the numbers differ. A renamed or recoloured range keeps its
    // number, so the repaint at the end is what shows such a change. The selection is set after
    // the items, as its index refers to the new list.
    if (lb->items() != numbers) lb->setItems(numbers);
    lb->setItemIndex(state.chosen());
    const TrangeListCommands c = state.commands();
    delBut->setEnabled(c.del);
    copybut->setEnabled(c.copy);
    // The tab pointers are null until TrangeTabs has made its tabs. One flag serves both, since
    // commands() sets editTab and legendTab from the same test.
    for (Ttab* tab : {editTab, legendTab})
        if (tab) tab->grayed = !c.editTab;
    if (editTab) {
        editTab->dynaCaption = state.chosen() >= 0 ? c.editCaption : std::string();
        editTab->tabs()->redrawtabs();
    }
    lb->invalidate();
}

void TrangePage::Resize() {
    // The widest button sets the common width and the list's left edge, so longer translated
    // captions push the list right: widths of 70, 80 and 60 give 80 for all three. The lower limit
    // of 1 keeps the list's size positive in a very small page.
    const int a = std::max({newbut->width(), delBut->width(), copybut->width()});
    const int x = os->gp(4), h = os->gp(20);
    newbut->setBounds(x, os->gp(4), a, h);
    delBut->setBounds(x, os->gp(26), a, h);
    copybut->setBounds(x, os->gp(50), a, h);
    const int left = x + a + os->gp(8);
    lb->setBounds(left, os->gp(4), std::max(1, width() - left - os->gp(4)), std::max(1, height() - os->gp(8)));
    showState();
}

// --- the legend page ---

TrLegPage::TrLegPage(plat::Control* aowner)
    : TqvControl(aowner),
      preview(new TpreviewBox(this)),
      fp(new TFontPickEx(this)),
      fpsmall(new TFontPickEx(this)),
      nameEdit(new Tedit(this)),
      unitEdit(new Tedit(this)),
      widEdit(new Tedit(this)),
      heiEdit(new Tedit(this)),
      marginEdit(new Tedit(this)),
      colWidEdit(new Tedit(this)),
      terrainBox(new TcheckBox(this)) {
    bSet types;
    for (const int t : {3, 4, 5}) types.set(t);
    saveBut = new TsaveFileButton(this, "legend", 3, types);
    saveBut->setCaption(os->wd("general", "Save image"));
    saveBut->onResult = [this](TObject*) {
        if (saveImage(saveBut->filename())) done();
    };
    terrainBox->setCaption(os->wd("style", "Show as terrain"));
    for (TFontPickEx* f : {fp, fpsmall}) f->wantUnderline = true;
    // These starting texts are set before the handlers below are attached, so they write nothing;
    // loadRange replaces them with the range's own values.
    widEdit->settext("100");
    heiEdit->settext("100");
    colWidEdit->settext("30");
    marginEdit->settext("6");
    // Wraps what every control does on a change: write the value, then update the enabled states,
    // which can depend on it, redraw the preview and tell the owner. Nothing runs while loadRange
    // fills the controls or while no range is bound. The handler takes any pointer type, so one
    // wrapper fits edits, the check box and the font pickers.
    const auto changed = [this](auto run) {
        return [this, run](auto*) {
            if (loading_ || !state.range()) return;
            run();
            enableControls();
            preview->redraw();
            if (onChanged) onChanged(nullptr);
        };
    };
    nameEdit->onChange = changed([this] { state.setTitle(nameEdit->gettext()); });
    unitEdit->onChange = changed([this] { state.setUserUnits(unitEdit->gettext()); });
    // Only an accepted width changes the preview's extent. A rejected text returns false and
    // leaves the zoom and the view where they are.
    widEdit->onChange = changed([this] {
        if (state.setWidth(widEdit->gettext())) sizePreview();
    });
    heiEdit->onChange = changed([this] {
        if (state.setHeight(heiEdit->gettext())) sizePreview();
    });
    marginEdit->onChange = changed([this] { state.setMargin(marginEdit->gettext()); });
    colWidEdit->onChange = changed([this] { state.setColumnWidth(colWidEdit->gettext()); });
    terrainBox->onClick = changed([this] { state.setTerrain(terrainBox->checked()); });
    const auto font = [](TFontPickEx& f) {
        return TlegendFontChoice{f.fontname(), f.bold(), f.italic(), f.underline(), f.sizemm(), f.fontColourStr()};
    };
    fp->onChange = changed([this, font] { state.setTitleFont(font(*fp)); });
    fpsmall->onChange = changed([this, font] { state.setCaptionFont(font(*fpsmall)); });
    attachPreview();
    withBackground = true;
    setColour(dlgColour);
}

// The redraw handler captures this page. Clearing it keeps a late redraw from reading the state,
// which is destroyed right after this body.
TrLegPage::~TrLegPage() { preview->onRedraw = nullptr; }

// The preview without an actual-size button, its events this page's, its picture on the
// page's background with 10 mm round it; a failure is reported with the step reached.
void TrLegPage::attachPreview() {
    // Names the stage for the report: a failure in setOne or clearEvents is reported as "TrLegPage
    // a", one while sizing as "TrLegPage c".
    char step = 'a';
    try {
        preview->setOne(false);
        // Has to come before the handlers are assigned, or it would clear them too.
        preview->clearEvents();
        step = 'b';
        // The range is asked from the state at each redraw rather than captured, so the picture
        // follows whichever range is bound.
        preview->onRedraw = [this](plat::Canvas& canvas) {
            TcolourRange* cr = state.range();
            if (!cr) return;
            try {
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                // Image coordinates are hundredths of a millimetre, so a 100 mm legend spans
                // 10000. The two corners converted to canvas pixels give the scale: x1 = 20 and x2
                // = 420 for 100 mm make 4 pixels per millimetre.
                preview->CanvasXY(0, 0, x1, y1);
                preview->CanvasXY(cr->legWidth * 100, cr->legHeight * 100, x2, y2);
                TrangeDraw().DrawLegend(*cr, canvas, x1, y1, (x2 - x1) / cr->legWidth);
            } catch (const std::exception&) {
                // a drawing that fails leaves the picture as far as it got, unreported
            }
        };
        // Panning: the picture follows a held left button, the view moves at the release.
        preview->onDown = [this](plat::Object*, plat::MouseButton button, plat::ShiftState, int x, int y) {
            if (button == plat::MouseButton::Left) downx = x, downy = y, panning = true;
        };
        preview->onMove = [this](plat::Object*, plat::ShiftState, int x, int y) {
            if (!panning) return;
            // The offset is counted from the press, not from the last move: pressed at 100 and
            // moved to 110 and then 130, Drag gets 10 and then 30.
            int px = x - downx, py = y - downy;
            preview->Drag(px, py);
        };
        preview->onUp = [this](plat::Object*, plat::MouseButton, plat::ShiftState, int x, int y) {
            // Reads and clears the flag in one step, so a release that follows no left press on
            // the preview does nothing.
            if (!std::exchange(panning, false)) return;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // Both points are converted to image coordinates before Pan, so the distance is right
            // at any zoom. It is start minus end: pressed at 5000 and released at 4200, the view
            // moves by +800.
            preview->ImageXY(x1, y1, downx, downy);
            preview->ImageXY(x2, y2, x, y);
            preview->Pan(x1 - x2, y1 - y2);
        };
        step = 'c';
        preview->withBackground = true;
        // In the preview's hundredths of a millimetre, so 1000 is the 10 mm border.
        preview->margin = 1000;
        sizePreview();
    } catch (const std::exception&) {
        reportError("TrLegPage " + std::string(1, step));
    }
}

void TrLegPage::setRange(TcolourRange* range, Tstylerec* sr) {
    try {
        loadRange(range, sr);
    } catch (const std::exception&) {
        reportError("TrLegPage set range");
    }
}

void TrLegPage::loadRange(TcolourRange* range, Tstylerec* sr) {
    // Held until the function ends, also by an exception. Without it, filling a control could
    // write its text back to the record and report a change nobody made. With no range the
    // controls keep their texts, but their handlers stay idle.
    const TscopedValue<bool> quiet(loading_, true);
    state.setRange(range, sr);
    if (!range) return;
    nameEdit->settext(range->legTitle);
    widEdit->settext(TrangeLegendState::paperText(range->legWidth));
    heiEdit->settext(TrangeLegendState::paperText(range->legHeight));
    marginEdit->settext(TrangeLegendState::paperText(range->legMargin));
    colWidEdit->settext(TrangeLegendState::paperText(range->legColWidth));
    const auto load = [](TFontPickEx& f, const TlegendFontChoice& c) {
        f.setfontname(c.name);
        f.setbold(c.bold);
        f.setitalic(c.italic);
        f.setunderline(c.underline);
        f.setsizemm(c.size);
        f.setfontColourStr(c.colour);
        f.refresh();
    };
    load(*fp, state.titleFont());
    load(*fpsmall, state.captionFont());
    terrainBox->setchecked(range->LegTerrain);
    unitEdit->settext(range->legUserUnits);
    // Called directly, because the change handlers that would otherwise do it return early during
    // loading.
    enableControls();
    sizePreview();
}

void TrLegPage::enableControls() {
    fp->setenabled(state.titleFontEnabled());
    terrainBox->setEnabled(state.terrainEnabled());
    unitEdit->setenabled(state.userUnitsEnabled());
    invalidate();
}

void TrLegPage::sizePreview() {
    TcolourRange* cr = state.range();
    if (!cr) return;
    // Rounded rather than cut, since a product a hair below 6255 would otherwise become 6254. The
    // extent has to be set before the zoom that fits it.
    preview->setWid(static_cast<int>(std::lround(cr->legWidth * 100)));
    preview->setHei(static_cast<int>(std::lround(cr->legHeight * 100)));
    preview->ZoomToExtentPlus();
    preview->redraw();
}

bool TrLegPage::saveImage(const std::string& filename) {
    TcolourRange* cr = state.range();
    if (!cr) return false;
    // Uses the same drawing call as the preview, but from the origin and at the scale the image
    // saver passes in, so the preview's border and zoom do not reach the file.
    return saveLegendImage(
        state.imageSize(), [cr](plat::Canvas& canvas, double ppmm) { TrangeDraw().DrawLegend(*cr, canvas, 0, 0, ppmm); },
        filename);
}

void TrLegPage::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setOpaqueText(false);
    fontman->CaptionT(canvas, nameEdit, styles("Legend title"));
    fontman->CaptionT(canvas, unitEdit, styles("User units"));
    // Asked at each paint, so the captions follow the paper unit in force.
    const std::string unit = units->PaperUnitStr();
    for (const auto& [edit, text] : {std::pair{widEdit, "Legend width"}, {heiEdit, "Legend height"},
                                     {colWidEdit, "Column width"}, {marginEdit, "Margin"}}) {
        fontman->CaptionL(canvas, edit, os->wd("general", text));
        fontman->CaptionR(canvas, edit, unit);
    }
}

void TrLegPage::Resize() {
    // The settings take a fixed strip of gp(360) on the left and the preview gets the rest. Before
    // scaling, the four length edits start at 4, 28, 52 and 76; the title goes 40 below the last,
    // at 116, and the font pickers at 140.
    const int xdivide = os->gp(360), g4 = os->gp(4);
    int y = g4;
    for (Tedit* e : {widEdit, heiEdit, colWidEdit, marginEdit}) {
        e->setBounds(os->gp(100), y, os->gp(40), os->gp(20));
        y += os->gp(24);
    }
    y = marginEdit->boundsRect().top + os->gp(40);
    nameEdit->setBounds(g4, y, xdivide / 2 - os->gp(8), os->gp(20));
    y += os->gp(24);
    const int half = xdivide / 2 - g4;
    fp->setBounds(g4, y, half, fp->NaturalHeight());
    fpsmall->setBounds(g4 + half, y, half, fpsmall->NaturalHeight());
    terrainBox->setBounds(g4 + xdivide / 2, g4, xdivide / 2 - os->gp(8), os->gp(16));
    unitEdit->setBounds(g4 + xdivide / 2, g4 + os->gp(34), xdivide / 2 - os->gp(12), os->gp(20));
    saveBut->setBounds(xdivide - os->gp(8) - saveBut->width(), height() - os->gp(24), saveBut->width(), os->gp(20));
    preview->setBounds(xdivide, 0, std::max(1, width() - xdivide), std::max(1, height()));
    // The zoom fits the preview's size, so it is worked out again after new bounds; this also
    // undoes any panning.
    sizePreview();
}

// --- the tabs ---

TrangeTabs::TrangeTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    // The tab event is emptied until the constructor ends, so adding tabs cannot call a handler
    // while the members are still being set.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    dataP = new TrangePage(tabs);
    // The edit page takes the list state's band editor, so the list page has to exist first.
    editP = new TrPage(tabs, dataP->state.editor);
    dataT = add(styles("Ranges"));
    dataT->setPage(dataP);
    editT = add(os->wd("general", "Edit"));
    editT->setPage(editP);
    legendT = add(styles("Range legend"));
    dataP->editTab = editT;
    dataP->legendTab = legendT;
    dataP->state.onOpenEdit = [this] {
        // The page is filled before its tab is selected, so it does not come up with the previous
        // range.
        editP->showRange();
        tabs->setSel(editT);
    };
    // Looks up onChanged when it fires, so the owner may assign it after construction.
    const auto fire = [this](TObject* sender) {
        if (onChanged) onChanged(sender);
    };
    dataP->state.onChanged = fire;
    dataP->state.editor.onChanged = fire;
    // Puts a name edited on the band page straight on the tab, without a refresh of the list page.
    dataP->state.editor.onNameChanged = [this](const std::string& name) {
        editT->dynaCaption = name;
        tabs->redrawtabs();
    };
    dataP->lb->onClick = [this](plat::Object*) {
        dataP->state.choose(dataP->lb->itemIndex());
        dataP->showState();
        editP->showRange();
    };
}

void TrangeTabs::setStyleSet(Tstylesetrec* value) {
    // The state comes first, as both pages read from it; the list tab is then selected, since the
    // range that was being edited may not be in the new set.
    dataP->state.setSsr(value);
    dataP->showState();
    editP->showRange();
    tabs->setSel(dataT);
}

void TrangeTabs::doClick(TObject* sender) {
    if (sender != legendT) return;
    if (!legP) {
        legP = new TrLegPage(tabs);
        // A copy taken when the page is made, so the owner's handler has to be assigned before the
        // first click on this tab.
        legP->onChanged = onChanged;
        legendT->setPage(legP);
    }
    // Done on every click, not only the first, because another range may have been chosen since;
    // with none chosen the pointer is null and the page is unbound.
    legP->setRange(dataP->state.editor.range(), dataP->state.editor.record());
}
