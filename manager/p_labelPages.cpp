/*
 * Builds the label tabs of a layer or live layer: choice of label, visibility, and a style tab
 * that holds either the caption editor or the split circle page. TLabelsTabs hands the layer's
 * style link to the pages, whose state objects read and write it. Two callbacks go upwards:
 * onChange from the choice page makes doChange() pick the style page and gray the tabs, while
 * onChanged reports an edit to the owner. The loading flags keep values put into the controls from
 * being taken as edits.
 */
#include "manager/p_labelPages.h"
#include "manager/p_pageParts.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_sliderlite.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_labelTabs.h"
#include "style_ui/p_propEdit.h"
#include "vector_tools/p_multiLabelsPage.h"

namespace {

constexpr TColor kBlack = 0;

void fillPage(plat::Canvas& canvas, const plat::Rect& r) {
    fillManagerPage(canvas, r);
    canvas.setFontColour(kBlack);
}

// A caption drawn left of a control, ending 6 pixels before it.
void captionLeft(plat::Canvas& canvas, const plat::Control& c, const std::string& text) {
    const plat::Rect b = c.boundsRect();
    canvas.textOut(b.left - os->gp(6) - canvas.textWidth(text), b.top + os->gp(3), text);
}

}  // namespace

// --- Choice of label ---

TlabelsPage::TlabelsPage(plat::Control* aowner) : TqvControl(aowner) {
    styleBox = new TcomboBox(this);
    styleBox->onClick = [this](TObject*) {
        // show() sets this box from the state; without the guard that could come back as a user's
        // choice.
        if (loading) return;
        state.pickStyle(styleBox->itemIndex());
        update();
        if (onChanged) onChanged(this);
    };
    list = new TlistBox(this);
    list->onClick = [this](TObject*) {
        if (loading) return;
        // The state decides what the click means and returns true when the multiple label editor
        // should open. The editor comes last, after the tabs and the owner have been told of the
        // new choice.
        const bool multiple = state.click(list->itemIndex());
        multiBut->setEnabled(state.multiEnabled);
        update();
        if (onChanged) onChanged(this);
        if (multiple) editMultiple();
    };
    list->onDrawItem = [this](TlistBox&, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        // Rows are drawn from the state's items, not the list's own texts, so a row outside them
        // is skipped.
        if (index < 0 || index >= static_cast<int>(state.items.size())) return;
        const TidItem& item = state.items[static_cast<std::size_t>(index)];
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(selected ? os->selColour : 0xFFFFFF);
        canvas.fillRect(rect);
        useInterfaceFont(canvas);
        canvas.setOpaqueText(false);
        canvas.setFontColour(selected ? 0xFFFFFF : labelItemColour(item.id));
        const plat::TextMetrics m = canvas.textMetrics();
        // Centres the line by ascent plus descent: a row from 0 to 20 with 12 and 4 starts at 2.
        canvas.textOut(rect.left + 2, (rect.top + rect.bottom - m.ascent - m.descent) / 2, item.text);
    };
    multiBut = new TQVbutton(this);
    multiBut->setCaption(os->wd("styles", "Edit multiple label"));
    multiBut->onClick = [this](TObject*) { editMultiple(); };
}

void TlabelsPage::setLay(Tlayer* layer) {
    // A null layer is passed on only while the state holds a live layer; otherwise the page keeps
    // what it shows.
    if (!layer && !state.flive) return;
    state.setLay(layer);
    show();
}

void TlabelsPage::setLive(Tlivelayer* live) {
    if (!live) return;
    state.setLive(live);
    show();
}

// Copies the state into the controls under the loading flag, then calls update() with the flag
// down so that the tabs follow the new choice. The style options are filled only once, while the
// box is empty; without a link the first is selected.
void TlabelsPage::show() {
    loading = true;
    std::vector<std::string> items;
    for (const TidItem& i : state.items) items.push_back(i.text);
    list->setItems(items);
    list->setItemIndex(state.selected);
    if (styleBox->count() == 0) styleBox->setItems(state.styleOptions);
    styleBox->setItemIndex(state.styleLink ? state.styleLink->labelStyleOption : 0);
    multiBut->setEnabled(state.multiEnabled);
    loading = false;
    update();
}

void TlabelsPage::update() {
    if (onChange) onChange(this);
}

void TlabelsPage::editMultiple() {
    if (!state.styleLink) return;
    // The editor lives only for this call. onEditor gets it after its link is set and before it
    // runs, and an edit is reported only when execute() returns true.
    TmultiLabelsPage page(this);
    page.setVisible(false);
    page.styleLink = state.styleLink;
    std::vector<TcaptionSource> sources;
    for (const TidItem& i : state.items) sources.push_back({i.text, i.id});
    if (onEditor) onEditor(page);
    if (page.execute(sources) && onChanged) onChanged(this);
}

void TlabelsPage::Paint(plat::Canvas& canvas) {
    fillPage(canvas, clientRect());
    captionLeft(canvas, *styleBox, os->wd("style", "Label style option"));
}

void TlabelsPage::Resize() {
    // Widths and heights are held to at least 1, as a small page would make these differences zero
    // or negative.
    styleBox->setBounds(os->gp(120), os->gp(4), std::max(1, width() - os->gp(124)), os->gp(22));
    list->setBounds(os->gp(4), os->gp(28), std::max(1, width() - os->gp(8)), std::max(1, height() - os->gp(56)));
    multiBut->setBounds(os->gp(4), height() - os->gp(24), os->gp(160), os->gp(20));
}

// --- Visibility ---

TLabVisPage::TLabVisPage(plat::Control* aowner) : TqvControl(aowner) {
    hideBox = new TcheckBox(this);
    hideBox->setColour(dlgColour);
    hideBox->onClick = [this](TObject*) {
        if (loading || !state.styleLink) return;
        state.setHidden(hideBox->checked());
        if (onChanged) onChanged(this);
    };
    // The four edits share one handler body. It captures which and e by value, because it is
    // called long after make() has returned.
    const auto make = [this](TlabVisEdit which, const std::string& right) {
        auto* e = new Tedit(this);
        e->rightCaption = right;
        e->onChange = [this, which, e](TObject*) {
            if (loading || !state.styleLink) return;
            state.setText(which, e->gettext());
            if (onChanged) onChanged(this);
        };
        return e;
    };
    dropInedit = make(TlabVisEdit::dropIn, "");
    dropOutEdit = make(TlabVisEdit::dropOut, os->wd("layers", "or more"));
    xedit = make(TlabVisEdit::x, "mm");
    yedit = make(TlabVisEdit::y, "mm");
}

// Must match the pairs given to make() in the constructor, since setLink() uses it to put each
// text into its edit. Any value but the first three gives yedit.
Tedit* TLabVisPage::editOf(TlabVisEdit which) const {
    switch (which) {
        case TlabVisEdit::dropIn: return dropInedit;
        case TlabVisEdit::dropOut: return dropOutEdit;
        case TlabVisEdit::x: return xedit;
        default: return yedit;
    }
}

// A null link leaves the earlier one bound. The state is bound first, as the texts are read
// through it, and loading stops settext from writing them back.
void TLabVisPage::setLink(TstyleLink* link) {
    if (!link) return;
    state.bind(link);
    loading = true;
    hideBox->setchecked(state.hidden());
    for (const TlabVisEdit which : {TlabVisEdit::dropIn, TlabVisEdit::dropOut, TlabVisEdit::x, TlabVisEdit::y})
        editOf(which)->settext(state.text(which));
    loading = false;
    invalidate();
}

void TLabVisPage::Paint(plat::Canvas& canvas) {
    fillPage(canvas, clientRect());
    captionLeft(canvas, *hideBox, os->wd("layers", "Hide labels"));
    captionLeft(canvas, *dropInedit, os->wd("layers", "Hide labels when scale is below") + " 1:");
    captionLeft(canvas, *dropOutEdit, os->wd("layers", "Hide labels when scale is") + " 1:");
    captionLeft(canvas, *xedit, os->wd("layers", "Offset labels to the right"));
    captionLeft(canvas, *yedit, os->wd("layers", "Offset labels upwards"));
}

void TLabVisPage::Resize() {
    const int x = os->gp(250);
    // Rows are 24 apart: the box at 12, then the edits at 36, 60, 84 and 108 before scaling.
    int y = os->gp(12);
    hideBox->setBounds(x, y, os->gp(16), os->gp(16));
    for (Tedit* e : {dropInedit, dropOutEdit, xedit, yedit}) {
        y += os->gp(24);
        e->setBounds(x, y, os->gp(60), os->gp(20));
    }
}

// --- the split circle ---

TLabCirclePage::TLabCirclePage(plat::Control* aowner) : TqvControl(aowner) {
    // One handler serves all four controls; changed() tells them apart by the sender.
    const auto click = [this](TObject* s) { changed(s); };
    colBut = new TcolourButton(this);
    colBut->setCaption(os->wd("style", "Choose top colour"));
    colBut->onSelect = click;
    colBut2 = new TcolourButton(this);
    colBut2->setCaption(os->wd("style", "Choose bottom colour"));
    colBut2->onSelect = click;
    edit = new Tedit(this);
    edit->rightCaption = units->PaperUnitStr();
    edit->onChange = click;
    opacitySlider = new TsliderLite(this);
    opacitySlider->min = 0;
    opacitySlider->max = 100;
    opacitySlider->step = 1;
    opacitySlider->units = "%";
    // Set before onChange is assigned, so this first position reaches no handler.
    opacitySlider->setPos(100);
    opacitySlider->onChange = click;
}

// A null link keeps the earlier one but the map is still replaced. With no link at all the
// controls are left as they are.
void TLabCirclePage::setLink(TstyleLink* link, Tmap* map) {
    if (link) state.bind(link);
    fmap = map;
    if (!state.styleLink) return;
    loading = true;
    colBut->setColourI(state.styleLink->labelCircleColour);
    colBut2->setColourI(state.styleLink->labelCircleColour2);
    edit->settext(state.diameterText());
    opacitySlider->setPos(state.styleLink->labelCircleopacity);
    loading = false;
}

void TLabCirclePage::changed(TObject* sender) {
    if (loading || !state.styleLink) return;
    TstyleLink& link = *state.styleLink;
    // setColours takes both halves, so the one not edited is passed back from the link unchanged.
    if (sender == colBut || sender == colBut2)
        state.setColours(sender == colBut ? colBut->colourI() : link.labelCircleColour,
                         sender == colBut2 ? colBut2->colourI() : link.labelCircleColour2);
    else if (sender == edit) state.setDiameter(edit->gettext());
    else if (sender == opacitySlider) state.setOpacity(opacitySlider->position());
    // Reached for any sender once a link is bound, and the map is marked before the owner is told.
    if (fmap) fmap->setChanged(true);
    if (onChanged) onChanged(this);
}

void TLabCirclePage::Paint(plat::Canvas& canvas) {
    fillPage(canvas, clientRect());
    captionLeft(canvas, *edit, os->wd("style", "Circle diameter"));
    canvas.textOut(opacitySlider->boundsRect().left, opacitySlider->boundsRect().top - os->gp(16), os->wd("style", "Opacity"));
}

void TLabCirclePage::Resize() {
    const int w = os->gp(160);
    colBut->setBounds(os->gp(8), os->gp(12), w, os->gp(20));
    colBut2->setBounds(os->gp(8), os->gp(36), w, os->gp(20));
    edit->setBounds(os->gp(100), os->gp(60), os->gp(40), os->gp(20));
    opacitySlider->setBounds(os->gp(100), os->gp(104), os->gp(120), os->gp(16));
}

// --- the tabs ---

TLabelsTabs::TLabelsTabs(plat::Control* aowner) : TqvTabPage(aowner), ed(std::make_unique<TpropEdit>()) {
    // The tab handler is empty while the pages and tabs are built, so adding them does not call it
    // half way.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    const auto edited = [this](TObject*) {
        if (onChanged) onChanged(this);
    };
    choiceP = new TlabelsPage(tabs);
    choiceP->onChange = [this](TObject*) { doChange(); };
    choiceP->onChanged = edited;
    visP = new TLabVisPage(tabs);
    visP->onChanged = edited;
    // Needs *ed, which is why ed is made in the initialiser list.
    captionP = new TcaptionEdit(tabs, "", *ed);
    captionP->onchanged = edited;
    circleP = new TLabCirclePage(tabs);
    // Shares the style tab with captionP, which is the page set at first; doChange() swaps them.
    circleP->setVisible(false);
    circleP->onChanged = edited;
    choiceT = add(os->wd("style", "Choice of label"));
    choiceT->setPage(choiceP);
    visT = add(os->wd("layer", "Visibility"));
    visT->setPage(visP);
    styleT = add(os->wd("style", "Label style"));
    styleT->setPage(captionP);
    styleT->grayed = true;
}

TLabelsTabs::~TLabelsTabs() = default;

// The layer comes before the live layer; null when neither is set.
TstyleLink* TLabelsTabs::link() const {
    if (flay) return flay->styleLink.get();
    return flive ? flive->styleLink.get() : nullptr;
}

// A layer knows its own map; for a live layer the project's current one is used, null without a
// project.
Tmap* TLabelsTabs::mapOf() const {
    if (flay) return flay->map;
    return project ? project->fmap : nullptr;
}

void TLabelsTabs::setLay(Tlayer* layer) {
    flay = layer;
    if (layer) {
        // Only one of the two is kept. A null layer leaves flive as it was, so link() then falls
        // back to the live layer.
        flive = nullptr;
        TstyleLink& sk = *layer->styleLink;
        sk.labelSd->ssr = layer->fssr;
        // The editor's style must be set before choiceP->setLay(), which can reach doChange()
        // through its onChange and from there captionP->setsd().
        ed->sd = sk.labelSd.get();
        ed->def = &sk.labelSd->thisdef;
    }
    choiceP->setLay(layer);
    visP->setLink(layer ? layer->styleLink.get() : nullptr);
    // Run again here because the choice page may have returned early without calling it.
    doChange();
}

void TLabelsTabs::setLive(Tlivelayer* live) {
    flive = live;
    // Null only drops the live layer; a layer set earlier stays and the pages are not renewed.
    if (!live) return;
    flay = nullptr;
    TstyleLink& sk = *live->styleLink;
    sk.labelSd->ssr = live->getSSR();
    ed->sd = sk.labelSd.get();
    ed->def = &sk.labelSd->thisdef;
    choiceP->setLive(live);
    visP->setLink(&sk);
    doChange();
}

// Loads the current source again. setLay() clears flive, so at most one of the two calls runs.
void TLabelsTabs::reenter() {
    if (flay) setLay(flay);
    if (flive) setLive(flive);
}

void TLabelsTabs::doChange() {
    TstyleLink* sk = link();
    if (!sk) return;
    // The link's present choice decides both the graying and the page, so this has to run after
    // each change of label.
    const TlabelTabsView view = labelTabsView(sk);
    visT->grayed = view.visGrayed;
    styleT->grayed = view.styleGrayed;
    if (view.page == TlabelStylePage::caption) {
        // The other page is hidden before the tab gets its new one, so the two never overlap. A
        // view naming neither page leaves the tab's page alone.
        circleP->setVisible(false);
        styleT->setPage(captionP);
        captionP->setsd(sk->labelSd.get());
    } else if (view.page == TlabelStylePage::circle) {
        captionP->setVisible(false);
        styleT->setPage(circleP);
        circleP->setLink(sk, mapOf());
    }
    // The gray flags are plain fields, so the tabs are redrawn once they are set.
    tabs->redrawtabs();
}
