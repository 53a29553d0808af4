/*
 * Runs two pages that extract objects from a drawing, each joined to its frame through callbacks.
 * TvecDelete filters: the frame asks for a verdict on each object, and after the draw the page
 * fills its lists from the styles found. TvecSQL leaves the objects visible and paints the found
 * ones in red over the preview. There a condition is checked as it is typed, run just before a
 * refresh, and its result is used by the draw and by saving. In both pages the criteria live in
 * the state object, and the controls are copied to or from it.
 */
#include "vector_tools/p_vecExtractDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"
#include "vector_tools/p_vecShapes.h"

namespace {

// Red sits in the lowest byte, so 255 is full red and 0x000080 is a dark red, not a blue.
constexpr TColor kSilver = 0xC0C0C0, kMaroon = 0x000080, kGreen = 0x008000, kRed = 255, kWhite = 0xFFFFFF;
constexpr int kFoundRadius = 5;
constexpr double kFoundFade = 70;

}  // namespace

// ------------------------------------------------------------------ simple criteria

TvecDelete::TvecDelete() {
    frame.caption = os->wd("actions", "Extract objects by simple criteria");
    // Index k is the row of kExtractKinds, and the same k finds the box, the list and the entry in
    // state.kinds.
    for (std::size_t k = 0; k < 4; ++k) {
        boxes[k] = new TcheckBox(this);
        boxes[k]->setCaption(os->wd("general", kExtractKinds[k].box));
        boxes[k]->setchecked(true);
        boxes[k]->setColour(dlgColour);
        boxes[k]->onClick = [this](TObject* sender) { doClick(sender); };
        lists[k] = new TlistBox(this);
        lists[k]->setcheckList(true);
        lists[k]->onClick = [this](TObject* sender) { doClick(sender); };
    }
    const auto edit = [this] {
        auto* e = new Tedit(this);
        // The text is set before the handler is attached, so this first value cannot call doClick
        // while the page is being built. Zero means no limit.
        e->settext("0");
        e->onChange = [this](TObject* sender) { doClick(sender); };
        return e;
    };
    lengthEdit = edit();
    areaEdit = edit();
    inverseBox = new TcheckBox(this);
    inverseBox->setCaption(os->wd("actions", "Inverse of selection"));
    inverseBox->onClick = [this](TObject* sender) { doClick(sender); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onDraw2 = [this](plat::Canvas&) { doDraw2(); };
    frame.onObject = [this](TObject* sender) {
        // Sets the visibility both ways, from the ticks, limits and lists as they stand at that
        // moment.
        if (auto* gob = dynamic_cast<Tgob*>(sender)) frame.pendingVisible = state.retains(*gob, frame.loading);
    };
    showEnabled2();
}

TvecDelete::~TvecDelete() = default;

void TvecDelete::doDraw2() {
    // Counts and styles are passed in the row order of kExtractKinds. This must run before loading
    // is cleared below, because the flag tells afterDraw to rebuild its lists.
    state.afterDraw({df.polycnt, df.linecnt, df.pointcnt, df.textcnt},
                    {&df.polyStyles, &df.lineStyles, &df.PointStyles, &df.TextStyles}, frame.loading,
                    frame.g.getcount() > 0);
    if (frame.loading) {
        for (std::size_t k = 0; k < 4; ++k) {
            std::vector<std::string> items;
            for (const int style : state.kinds[k].styles) items.push_back(std::to_string(style));
            lists[k]->setItems(items);
            // Ticks every item, to agree with the selected flags that afterDraw has just set to
            // true.
            for (int i = 0; i < lists[k]->count(); ++i) lists[k]->setSelected(i, true);
            lists[k]->setTopIndex(0);
        }
        // From the next draw on, retains also takes the style lists into account.
        frame.loading = false;
    }
    showEnabled2();
    invalidate();
}

// Copies the changed control into the state. Boxes, lists and limits only make a refresh possible,
// while the inverse box refreshes the preview at once.
void TvecDelete::doClick2(TObject* sender) {
    const bool loaded = frame.g.getcount() > 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (sender == boxes[k]) {
            state.kinds[k].ticked = boxes[k]->checked();
            frame.refreshEnabled = loaded;
            state.boxesChanged(frame.refreshEnabled);
        } else if (sender == lists[k]) {
            // Bounded by both sizes, so a list and a state of different lengths cannot be read
            // past their ends.
            for (int i = 0; i < lists[k]->count() && i < static_cast<int>(state.kinds[k].selected.size()); ++i)
                state.kinds[k].selected[static_cast<std::size_t>(i)] = lists[k]->selected(i);
            frame.refreshEnabled = loaded;
        }
    }
    if (sender == inverseBox) {
        state.inverse = inverseBox->checked();
        state.boxesChanged(loaded);
        frame.refresh();
    } else if (sender == areaEdit || sender == lengthEdit) {
        // Both edits are read whichever one changed, so the two limits always match the shown
        // text.
        state.setAreaText(areaEdit->gettext());
        state.setLengthText(lengthEdit->gettext());
        frame.refreshEnabled = loaded;
    }
    showEnabled2();
}

void TvecDelete::showEnabled2() {
    for (std::size_t k = 0; k < 4; ++k) {
        boxes[k]->setEnabled(state.kinds[k].enabled);
        lists[k]->setEnabled(state.kinds[k].listEnabled);
    }
    // The limits follow the lists of polygons and lines: unticking a kind disables its edit as
    // well.
    areaEdit->setenabled(state.areaEditEnabled());
    lengthEdit->setenabled(state.lengthEditEnabled());
    inverseBox->setEnabled(state.inverseEnabled);
}

void TvecDelete::doResize2() {
    const int left = x + 8;
    int top = y + os->gp(24);
    for (std::size_t k = 0; k < 4; ++k) {
        boxes[k]->setBounds(left, top, xdivide - 2 * left, os->gp(18));
        // Boxes and lists share a right edge: the list starts one left further in and is one left
        // narrower.
        lists[k]->setBounds(2 * left, top + os->gp(32), xdivide - 3 * left, os->gp(60));
        // A row takes 100 before gp is applied, and the first two take 24 more for their edit.
        // Measured from the first box, the boxes start at 0, 124, 248 and 348.
        top += os->gp(32) + os->gp(60) + os->gp(8);
        if (k == 0 || k == 1) {
            (k == 0 ? areaEdit : lengthEdit)->setBounds(xdivide - os->gp(70), top, os->gp(50), os->gp(20));
            top += os->gp(24);
        }
    }
    const plat::Rect refresh = refreshBut->boundsRect();
    inverseBox->setBounds(left, refresh.top - os->gp(24), xdivide - 2 * left, os->gp(18));
}

void TvecDelete::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    // Texts are silver until a source is loaded.
    canvas.setFontColour(frame.g.getcount() > 0 ? 0 : kSilver);
    const int left = x + 8;
    canvas.textOut(left, boxes[0]->boundsRect().top - os->gp(20), os->wd("actions", "Objects to retain"));
    for (std::size_t k = 0; k < 4; ++k)
        canvas.textOut(2 * left, lists[k]->boundsRect().top - os->gp(16), os->wd("actions", kExtractKinds[k].found));
    // Writes the term on the left of the edit's line and the unit just to its right.
    const auto edits = [&](const Tedit* e, const char* term, const std::string& unit) {
        const plat::Rect r = e->boundsRect();
        canvas.textOut(2 * left, r.top + os->gp(3), os->wd("actions", term));
        canvas.textOut(r.right + os->gp(4), r.top + os->gp(3), unit);
    };
    edits(areaEdit, "areas larger than", units->shortUnitName(units->AreaUnits));
    edits(lengthEdit, "lines longer than", units->LinearUnitStr());
}

// ------------------------------------------------------------------ SQL criteria

TvecSQL::TvecSQL() {
    frame.caption = os->wd("actions", "Extract objects by SQL criteria");
    openBut->setCaption(os->wd("clip", "Choose source file"));
    // One file is enough, because the condition runs on the first source only.
    openBut->multiselect = false;
    attBox = new Tmemo(this);
    attBox->setReadOnly(true);
    attBox->setVert(true);
    critBox = new Tmemo(this);
    critBox->setVert(true);
    critBox->setFontColour(kMaroon);
    // Rounded to a whole size: 10 becomes 14, and 9 gives 12.6 and becomes 13.
    critBox->setFontSize(static_cast<int>(std::lround(critBox->fontSize() * 1.4)));
    critBox->onChange = [this](TObject*) { conditionTyped(); };
    refreshBut->setCaption(os->wd("general", "Apply"));
    refreshBut->fontcolour = kGreen;
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    // The search has to run before the refresh, so that doDraw2 finds the new result when it marks
    // objects.
    frame.onPreRefresh = [this](TObject*) { state.apply(critBox->text()); };
    frame.onSaveFile = [this](TObject*) { state.storeFound(frame, saveBut->filename()); };
}

TvecSQL::~TvecSQL() = default;

void TvecSQL::doClick2(TObject* sender) {
    if (sender != frame.sourceButton) return;
    TgobArray* first = frame.g.getcount() > 0 ? frame.g.getitem(0) : nullptr;
    // Decides whether "selected" is offered as an attribute and whether the live layer's selection
    // is taken over. A frame opened on the selection does not count as live unless the file name
    // is "live".
    const bool live = (frame.usingLive && !frame.openedOnSelection) || openBut->filename() == "live";
    const TStringList names = TsqlCriteria::attributeNames(first, live);
    std::string text;
    // The line break goes before each name but the first, so the text does not end with an empty
    // line.
    for (int i = 0; i < names.count(); ++i) text += (i ? "\n" : "") + names[i];
    attBox->setText(text);
    TvecLiveSite* site = vecActor().live;
    state.setLayer(first, live && site ? site->liveLayer() : nullptr);
    // The condition already typed is checked again, since the new layer may have other columns.
    conditionTyped();
}

void TvecSQL::conditionTyped() {
    // Only checks the condition, without searching. With no layer loaded it is not valid, so Apply
    // stays disabled.
    frame.refreshEnabled = state.valid(critBox->text());
    critBox->setFontColour(frame.refreshEnabled ? kGreen : kMaroon);
    refreshBut->setEnabled(frame.refreshEnabled);
}

void TvecSQL::doResize2() {
    const int w = xdivide - 2 * x;
    attBox->setBounds(x, y + os->gp(24), w, os->gp(150));
    const plat::Rect att = attBox->boundsRect();
    critBox->setBounds(x, att.bottom + os->gp(30), w, os->gp(60));
    const plat::Rect crit = critBox->boundsRect();
    // Moves the refresh button, which serves as Apply here, to just below the condition.
    refreshBut->setBounds(x, crit.bottom + os->gp(8), refreshBut->width(), refreshBut->height());
}

void TvecSQL::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    TgobArray* first = frame.g.getcount() > 0 ? frame.g.getitem(0) : nullptr;
    // Without a view, a layer or a found object there is nothing to mark.
    if (!view || !first || state.foundCount() == 0) return;
    for (int i = 0; i < first->getcount(); ++i) {
        // Found objects are known by their index in the first source, so its order must not change
        // between the search and the draw.
        if (!state.found(i)) continue;
        const Tgob& gob = *first->getItem(i);
        canvas.setPenWidth(gob.obType() == 2 ? 2 : 1);
        if (gob.obType() == 6) {
            TscreenParts parts;
            canvas.setPenColour(kRed);
            canvas.setBrushColour(Tos::FadeColour(kRed, kWhite, kFoundFade));
            // Polygons are filled in a faded red if screenParts yields something to draw; other
            // kinds go through drawInColour.
            if (screenParts(*view, gob.xy, parts)) fillParts(canvas, parts);
        } else {
            drawInColour(canvas, *view, gob, kRed, kFoundRadius, 100);
        }
    }
    // Puts the width back, since a line drawn last would have left it at 2.
    canvas.setPenWidth(1);
}

void TvecSQL::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.textOut(x, attBox->boundsRect().top - os->gp(18), os->wd("utilities", "Available attributes"));
    canvas.textOut(x, critBox->boundsRect().top - os->gp(18), os->wd("utilities", "Selection criteria"));
    const plat::Rect apply = refreshBut->boundsRect();
    if (state.hasSearched())
        canvas.textOut(apply.right + os->gp(8), apply.top + (apply.height() - os->gp(14)) / 2, state.foundText());
}

// Each call makes a new page, and a caption that is not empty replaces the one its constructor
// set.
void registerVecExtractDialogs() {
    registerVecDialog("TvecDelete", [](int, const std::string& caption) {
        auto* page = new TvecDelete();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
    registerVecDialog("TvecSQL", [](int, const std::string& caption) {
        auto* page = new TvecSQL();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
