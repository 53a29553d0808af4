/*
 * Shows and edits the criteria and wanted styles that select objects, and keeps captions, buttons
 * and summary in step with them. Control events meet in each page's doClick, which tells them
 * apart by sender. Binding a layer picks the criteria in use: the owner's crit2 where given, else
 * those of the style link. TselectPage2 selects in the live layer itself, while a TselectPage
 * edits criteria and reports through onChange to TselectTabs, which passes it on only for crit2.
 * Pointers to layers, links and criteria are borrowed, so a page must be bound again when they are
 * replaced.
 */
#include "data_ui/p_selectPages.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "data_ui/p_criterionPage.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_selectLive.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/canvas.h"
#include "project/p_criteria.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kCsvType = 27;
// TColor has blue in its high byte, so this is a dark blue and not a dark red.
constexpr TColor kNavy = 0x800000;

int gp(int n) { return os->gp(n); }

TQVbutton* button(plat::Control* owner, const char* group, const char* term, bool enabled) {
    auto* b = new TQVbutton(owner);
    b->setCaption(os->wd(group, term));
    b->setEnabled(enabled);
    return b;
}

TlistBox* list(plat::Control* owner, int fade) {
    auto* l = new TlistBox(owner);
    l->setColour(Tos::FadeColour(dlgColour, gridPaint::white, fade));
    return l;
}

// The criteria's list texts, one item a criterion in list order.
void fillCriteria(TlistBox& box, const Tcriteria* criteria) {
    std::vector<std::string> texts;
    // The null test is part of the loop condition, so missing criteria empty the box instead of
    // leaving the old rows.
    for (int i = 0; criteria && i < criteria->count(); ++i) texts.push_back(criterionListText(criteria->getitem(i)));
    box.setItems(texts);
}

bSet csvOnly() {
    bSet s;
    s.set(kCsvType);
    return s;
}

// The criterion page below the button over the live layer or layer: the criterion edited,
// or on OK of a new one the result put into the criteria.
bool runCriterionPage(plat::Control& owner, TQVbutton& below, Tlivelayer* live, Tlayer* layer, Tcriteria& criteria,
                      Tcriterion* editing) {
    TcriterionPage page(&owner);
    page.livelayer = live;
    page.layer = layer;
    page.criterion = editing;
    if (!page.execute(below)) return false;
    // Only a new criterion has to be stored here; the page was given the edited one to work on.
    // The state must be read before the page goes out of scope.
    if (!editing) addCriterionResult(criteria, page.state);
    return true;
}

void redrawTabs(Ttab* tab) {
    if (tab && tab->tabs()) tab->tabs()->redrawtabs();
}

}  // namespace

// ---------------------------------------------------------------- TselectPage2

TselectPage2::TselectPage2(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    addBut = button(this, "layer", "Add criteria", true);
    // Edit, Delete and Clear all start disabled because no criteria are bound yet; setLink and
    // doClick enable them.
    editBut = button(this, "general", "Edit", false);
    delBut = button(this, "general", "Delete", false);
    clearBut = button(this, "general", "Clear all", false);
    for (TQVbutton* b : {addBut, editBut, delBut, clearBut}) b->onClick = [this](TObject* s) { doClick(s); };
    critBox = list(this, 80);
    critBox->onClick = [this](TObject* s) { doClick(s); };
    summaryBox = new Tmemo(this);
    summaryBox->setReadOnly(true);
    summaryBox->setVert(true);
    summaryBox->setColour(Tos::FadeColour(dlgColour, gridPaint::white, 50));
    csvBut = new TsaveFileButton(this, "live", kCsvType, csvOnly());
    csvBut->setCaption(upperAscii(os->wd("live", "Save as CSV")));
    csvBut->setfsize(gp(5));
    csvBut->setCursor(plat::Cursor::HandPoint);
    csvBut->setEnabled(false);
    csvBut->onResult = [this](TObject* s) { doClick(s); };
    onReenter = [this](TObject* s) { doReenter(s); };
}

void TselectPage2::setLive(Tlivelayer* value) {
    flive = value;
    setLink(value ? value->styleLink.get() : nullptr);
}

// Stores the link before calling doReenter, which compares it with the live layer's and calls back
// here when they differ; stored later, the two would call each other without end. Selecting comes
// before doReenter so that the summary and the count describe the new selection.
void TselectPage2::setLink(TstyleLink* link) {
    styleLink = link;
    crit = link ? &link->criteria : nullptr;
    fillCriteria(*critBox, crit);
    const bool any = crit && crit->count() > 0;
    clearBut->setEnabled(any);
    editBut->setEnabled(false);
    delBut->setEnabled(false);
    // With no criteria the current selection is left alone, so merely showing the page does not
    // disturb objects selected by other means.
    if (any && flive) flive->selectByCriteria(*crit);
    doReenter(this);
}

// Runs after an edit. Unlike setLink it selects even when the criteria are now empty, so that
// deleting the last one also reaches the live layer. onChange comes last, when selection and
// summary are up to date.
void TselectPage2::apply() {
    if (flive && crit) flive->selectByCriteria(*crit);
    doReenter(this);
    if (onChange) onChange(this);
}

bool TselectPage2::editCriterion(TQVbutton& below, Tcriterion* editing) {
    return crit && runCriterionPage(*this, below, flive, nullptr, *crit, editing);
}

void TselectPage2::doClick(TObject* sender) {
    const int at = critBox->itemIndex();
    // Guards the uses of the row index below: it is false without criteria, with no row chosen,
    // and for a row beyond the end of the criteria.
    const bool picked = crit && at >= 0 && at < crit->count();
    if (sender == this) {
        setLink(styleLink);
    } else if (sender == critBox) {
        editBut->setEnabled(picked);
        delBut->setEnabled(picked);
        clearBut->setEnabled(crit && crit->count() > 0);
    } else if (sender == delBut && picked) {
        crit->Delete(at);
        fillCriteria(*critBox, crit);
        editBut->setEnabled(false);
        delBut->setEnabled(false);
        clearBut->setEnabled(crit->count() > 0);
        apply();
    } else if (sender == clearBut && crit) {
        crit->clear();
        fillCriteria(*critBox, crit);
        for (TQVbutton* b : {editBut, delBut, clearBut}) b->setEnabled(false);
        // The rows and buttons are settled before apply, since its onChange may lead the host to
        // look at this page.
        apply();
    } else if (sender == addBut && editCriterion(*addBut, nullptr)) {
        setLink(styleLink);
        clearBut->setEnabled(true);
        apply();
    } else if (sender == editBut && picked && editCriterion(*editBut, &crit->getitem(at))) {
        setLink(styleLink);
        apply();
    } else if (sender == csvBut && flive && !csvBut->filename().empty()) {
        saveSelectionCsv(*flive, csvBut->filename());
    }
}

void TselectPage2::doReenter(TObject*) {
    if (!flive) return;
    // The live layer may have been given another style link since the last visit. setLink then
    // runs this method once more from within, and the lines below repeat with the same result.
    if (flive->styleLink.get() != styleLink) setLink(flive->styleLink.get());
    const int selected = flive->selCount();
    csvBut->setEnabled(selected > 0);
    TStringList summary;
    // The memo gets the summary with the first flag false, where the CSV file is made with it
    // true.
    if (selected > 0) flive->GenerateSummary(summary, false, true);
    else summary.add(os->wd("actions", "No objects selected"));
    summaryBox->setText(replaceAll(summary.text(), "\r\n", "\n"));
    if (!actT) return;
    const std::string caption = actionsTabCaption(selected);
    Ttabs* strip = actT->tabs();
    // An unchanged caption ends the method, which spares the tab strip a redraw on each visit.
    if (!strip || strip->getname(actT->index) == caption) return;
    strip->setname(actT->index, caption);
    strip->redrawtabs();
}

void TselectPage2::Resize() {
    // Before scaling, the buttons start at 24, 48, 72 and 96, so the last ends at 116; the list
    // starts at 24 and is 92 high to end level with it. The CSV button spans 127 to 138, just
    // above the summary at 140. Widths and heights are kept to at least 10 so that a very small
    // page gives no negative sizes.
    const int m = gp(4), b = addBut->width(), w = width(), h = height();
    int top = gp(24);
    for (TQVbutton* but : {addBut, editBut, delBut, clearBut}) {
        but->setBounds(m, top, b, gp(20));
        top += gp(24);
    }
    critBox->setBounds(b + 2 * m, gp(24), std::max(10, w - b - 3 * m), gp(96) + gp(20) - gp(24));
    summaryBox->setBounds(m, gp(140), std::max(10, w - 2 * m), std::max(10, h - gp(140) - m));
    csvBut->setBounds(w - 2 * m - csvBut->width(), gp(140) - gp(13), csvBut->width(), gp(11));
}

void TselectPage2::Paint(plat::Canvas& canvas) {
    gridPaint::fill(canvas, {0, 0, width(), height()}, dlgColour);
    gridPaint::interfaceFont(canvas);
    // Both headings stand 16 units above their boxes and take their left edge from them, so they
    // follow whatever Resize has set.
    canvas.textOut(summaryBox->boundsRect().left, gp(140) - gp(16), os->wd("general", "Summary of selected objects"));
    canvas.textOut(critBox->boundsRect().left, gp(24) - gp(16), os->wd("general", "Criteria for selection"));
}

// ---------------------------------------------------------------- TselectPage

TselectPage::TselectPage(plat::Control* aowner, int anOption) : TqvControl(aowner), option(anOption) {
    setColour(dlgColour);
    const auto click = [this](TObject* s) { doClick(s); };
    // Only the controls of the chosen option are created; the others stay null. Code that touches
    // them must therefore test option first, as doClick, setLink and Resize do.
    if (option == byStyle) {
        allBut = button(this, "layer", "Select all styles in selection", false);
        allBut->onClick = click;
        styleBox = list(this, 80);
        styleBox->setcheckList(true);
        styleBox->onClick = click;
    } else {
        addBut = button(this, "layer", "Add criteria", true);
        editBut = button(this, "general", "Edit", false);
        delBut = button(this, "general", "Delete", false);
        for (TQVbutton* b : {addBut, editBut, delBut}) b->onClick = click;
        critBox = list(this, 80);
        critBox->onClick = click;
    }
    onReenter = click;
}

// Live layer and layer exclude each other, so binding one drops the other. The style set is handed
// to the link before setLink, which lists the styles by name.
void TselectPage::setLive(Tlivelayer* value) {
    flive = value;
    flayer = nullptr;
    if (value && value->styleLink) value->styleLink->ssr = value->getSSR();
    setLink(value ? value->styleLink.get() : nullptr);
}

void TselectPage::setLay(Tlayer* value) {
    flayer = value;
    flive = nullptr;
    setLink(value ? value->styleLink.get() : nullptr);
}

int TselectPage::manualHits() const { return flayer ? static_cast<int>(flayer->ManualHitRecord.size()) : 0; }

void TselectPage::setLink(TstyleLink* link) {
    styleLink = link;
    // The owner's criteria win over the link's. The link still supplies the styles to list, so
    // crit2 without a link gives an empty style list.
    crit = crit2 ? crit2 : link ? &link->criteria : nullptr;
    if (option == byStyle) {
        // When objects were picked by hand in the layer, only the styles of selected objects are
        // listed; otherwise all of its styles are. Ticks are carried over by rebind.
        if (crit) styles.rebind(link ? styleCountsOf(*link, manualHits() > 0) : std::vector<TstyleCount>{}, *crit);
        showStyles();
        allBut->setEnabled(false);
    } else {
        fillCriteria(*critBox, crit);
        refreshTab();
    }
}

// Names and count suffixes are built in the same loop so that a row number means the same style in
// both and in the choice. Ticks are set last because the rows must exist first.
void TselectPage::showStyles() {
    std::vector<std::string> names;
    styleBox->suffix.clear();
    for (int i = 0; i < styles.count(); ++i) {
        names.push_back(styles.item(i).name);
        styleBox->suffix.push_back(styles.suffix(i));
    }
    styleBox->setItems(names);
    for (int i = 0; i < styles.count(); ++i) styleBox->setSelected(i, styles.ticked(i));
}

void TselectPage::refreshTab() {
    if (!tab || !crit) return;
    if (Ttabs* strip = tab->tabs()) strip->setname(tab->index, criteriaTabCaption(crit->count()));
    redrawTabs(tab);
}

void TselectPage::stylesClicked() {
    if (!crit) return;
    // Copies the whole check list and not just the clicked row, so the same code serves a single
    // click and a change of every row.
    for (int i = 0; i < styles.count(); ++i) styles.setTicked(i, styleBox->selected(i), *crit);
    if (tab && tab->tabs()) tab->tabs()->setname(tab->index, styles.caption());
    redrawTabs(tab);
    allBut->setEnabled(styles.selectAllEnabled());
    // A redraw is asked for only when the live layer's own criteria were changed; with crit2 the
    // owner is told through onSelection instead.
    if (!crit2 && flive && project && project->onRedrawLiveLayer) project->onRedrawLiveLayer(this);
}

// Changes ticks and caption but not the criteria's wanted styles. A caller that wants those
// changed too follows with doClick(styleBox), as clearSelection does.
void TselectPage::deselectStyles() {
    if (option != byStyle) return;
    styles.untickAll();
    for (int i = 0; i < styleBox->count(); ++i) styleBox->setSelected(i, false);
    if (tab && tab->tabs()) tab->tabs()->setname(tab->index, styles.caption());
}

bool TselectPage::editCriterion(TQVbutton& below, Tcriterion* editing) {
    return crit && runCriterionPage(*this, below, flive, flayer, *crit, editing);
}

void TselectPage::changed() {
    if (onChange) onChange(this);
}

void TselectPage::doClick(TObject* sender) {
    if (sender == this) {
        setLink(styleLink);
        return;
    }
    if (option == byStyle) {
        if (sender == allBut) {
            // Ticks the rows first, then takes the same path as a click in the list, which reads
            // them back.
            for (int i = 0; i < styleBox->count(); ++i) styleBox->setSelected(i, true);
        } else if (sender != styleBox) {
            return;
        }
        stylesClicked();
        changed();
        return;
    }
    const int at = critBox->itemIndex();
    // Delete and Edit need a valid row; without one their branches are skipped.
    const bool picked = crit && at >= 0 && at < crit->count();
    if (sender == critBox) {
        editBut->setEnabled(picked);
        delBut->setEnabled(picked);
    } else if (sender == delBut && picked) {
        crit->Delete(at);
        fillCriteria(*critBox, crit);
        editBut->setEnabled(false);
        delBut->setEnabled(false);
        refreshTab();
        changed();
    } else if ((sender == addBut && editCriterion(*addBut, nullptr)) ||
               (sender == editBut && picked && editCriterion(*editBut, &crit->getitem(at)))) {
        // Refills the list, since a new or edited criterion has a new text, and updates the count
        // in the tab caption. The refill makes the old row choice void, so Edit and Delete are
        // disabled.
        setLink(styleLink);
        editBut->setEnabled(false);
        delBut->setEnabled(false);
        changed();
    }
}

void TselectPage::Resize() {
    const int m = gp(4), w = width(), h = height();
    if (option == byStyle) {
        allBut->setBounds(m, gp(4), allBut->width(), gp(20));
        styleBox->setBounds(m, gp(28), std::max(10, w - 2 * m), std::max(10, h - gp(28) - m));
        return;
    }
    const int b = addBut->width();
    addBut->setBounds(m, gp(4), b, gp(20));
    editBut->setBounds(m, gp(28), b, gp(20));
    delBut->setBounds(m, gp(52), b, gp(20));
    critBox->setBounds(b + 2 * m, gp(4), std::max(10, w - b - 3 * m), std::max(10, h - gp(8)));
}

// ---------------------------------------------------------------- TselectTabs

TselectTabs::TselectTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    setColour(dlgColour);
    // Keeps the area above the tabs free for the two buttons, which Resize places from 4 to 24
    // before scaling.
    topMargin = 28;
    tabs->backcolour = tabs->backcolour2 = dlgColour;
    styleT = add(os->wd("layer", "Select by Style") + " (" + os->wd("general", "All") + ")");
    attT = add(os->wd("layer", "Select by Criteria"));
    styleP = new TselectPage(nullptr, TselectPage::byStyle);
    attP = new TselectPage(nullptr, TselectPage::byCriteria);
    styleT->setPage(styleP);
    attT->setPage(attP);
    // Each page needs its own tab to write the current filter into the caption.
    styleP->tab = styleT;
    attP->tab = attT;
    for (TselectPage* p : {styleP, attP}) p->onChange = [this](TObject* s) { doChange(s); };
    clearBut = button(this, "layer", "Clear selection criteria", false);
    allBut = button(this, "layer", "Select all", true);
    for (TQVbutton* b : {clearBut, allBut}) b->onClick = [this](TObject* s) { doClick(s); };
    tabs->setSel(styleT);
    onReenter = [this](TObject* s) { doClick(s); };
}

void TselectTabs::setLive(Tlivelayer* value) {
    flive = value;
    flayer = nullptr;
    bind();
}

void TselectTabs::setLay(Tlayer* value) {
    flayer = value;
    flive = nullptr;
    bind();
}

// Passes crit2 to the pages before binding them, because their setLink chooses the criteria at
// that moment. setCriteria only stores its pointer, so it takes effect with the next setLive,
// setLay or bind.
void TselectTabs::bind() {
    styleLink = flive ? flive->styleLink.get() : flayer ? flayer->styleLink.get() : nullptr;
    crit = crit2 ? crit2 : styleLink ? &styleLink->criteria : nullptr;
    for (TselectPage* p : {styleP, attP}) {
        p->crit2 = crit2;
        if (flive) p->setLive(flive);
        else p->setLay(flayer);
    }
    clearBut->setEnabled(crit && crit->isFiltered());
    allBut->setVisible(true);
}

int TselectTabs::manualHits() const { return flayer ? static_cast<int>(flayer->ManualHitRecord.size()) : 0; }

void TselectTabs::clearSelection() {
    if (!crit) return;
    // The first tab first: showing the style page again re-binds it, which would tick every
    // style after they were unticked.
    tabs->setSel(styleT);
    // Everything that could bring the selection back is emptied before bind: criteria, remembered
    // ticks, object states and hit records.
    crit->clear();
    clearBut->setEnabled(false);
    styleP->styles = TselStyleChoice{};  // nothing remembered: the new binding ticks every style
    styleP->styleBox->setItems({});
    const auto unselect = [](TgobArray& objects) {
        for (int i = 0; i < objects.getcount(); ++i) objects.getItem(i)->state = 0;
    };
    if (flive) {
        unselect(*flive);
    } else if (flayer) {
        for (int f = 0; f < flayer->getcount(); ++f)
            if (TgobArray* drawing = flayer->drawingOf(f)) unselect(*drawing);
        // A hit record left here would make bind list only the styles of selected objects, and
        // none is selected any more.
        flayer->ManualHitRecord.clear();
        flayer->hitRecord.clear();
    }
    bind();
    // bind has just ticked every style. They are unticked again, and the simulated click then
    // writes the empty choice into the criteria and raises onChange.
    styleP->deselectStyles();
    invalidate();
    styleP->doClick(styleP->styleBox);
}

// Drops the criteria and hand-picked hits first, so that bind lists the styles of the whole layer;
// the simulated click on allBut then ticks every listed style and reports the change.
void TselectTabs::selectAll() {
    if (!crit) return;
    crit->clear();
    if (flayer) {
        flayer->ManualHitRecord.clear();
        flayer->hitRecord.clear();
    }
    bind();
    invalidate();
    styleP->doClick(styleP->allBut);
}

void TselectTabs::doClick(TObject* sender) {
    if (sender == clearBut) clearSelection();
    else if (sender == allBut) selectAll();
    else if (sender == this) bind();
}

void TselectTabs::doChange(TObject*) {
    clearBut->setEnabled(crit && crit->isFiltered());
    if (crit2 && onSelection) onSelection(this);
}

void TselectTabs::Resize() {
    TqvTabPage::Resize();
    clearBut->setBounds(gp(4), gp(4), clearBut->width(), gp(20));
    allBut->setBounds(2 * gp(4) + clearBut->width(), gp(4), allBut->width(), gp(20));
}

void TselectTabs::Paint(plat::Canvas& canvas) {
    TqvTabPage::Paint(canvas);
    const std::string text = dataToolSelectionText(manualHits());
    if (text.empty()) return;
    gridPaint::interfaceFont(canvas);
    canvas.setFontSize(os->fontsize(9));
    canvas.setFontColour(kNavy);
    const plat::Rect b = allBut->boundsRect();
    // Centres the text on the button's height: with top 4, bottom 24 and a font 14 high it starts
    // at 7, leaving 3 above and below.
    canvas.textOut(b.right + 12, (b.top + b.bottom - canvas.fontHeight()) / 2, text);
}
