// The symbols along lines and in fills, the line ends and the line tabs' forms.
#include "style_ui/p_lineTabs.h"

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_units.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_lineEditors.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/p_tabFormParts.h"

using namespace tabForms;

// --- symbols along lines and in fills ---

TlineSymbols::TlineSymbols(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed, key),
      bothbox(new TcheckBox(this)),
      sym1(new TsymboldataEdit(this, key + ".symbol", ed)),
      sym2(new TsymboldataEdit(this, key + ".symbol2", ed)),
      spaceEdit(new Tedit(this)) {
    setColour(dlgColour);
    bothbox->setCaption(os->wd("styles", "Use two symbols alternately"));
    bothbox->onClick = [this](TObject*) {
        if (loading) return;
        state.setBoth(bothbox->checked());
        setsd(state.fsd);
    };
    spaceEdit->delay = spacingDelay;
    spaceEdit->onChange = [this](TObject*) {
        if (!loading) state.setSpacing(spaceEdit->gettext());
    };
    if (state.isFill()) {
        spillsbox = new TcheckBox(this);
        spillsbox->setCaption(os->wd("styles", "Symbols spill out"));
        spillsbox->onClick = [this](TObject*) {
            if (!loading) state.setSpills(spillsbox->checked());
        };
        squareBox = new TcheckBox(this);
        squareBox->setCaption(os->wd("styles", "Square spacing"));
        squareBox->onClick = [this](TObject*) {
            if (!loading) state.setSquare(squareBox->checked());
        };
        random = percentSlider(this);
        random->onChange = [this](TObject*) {
            if (!loading) state.setRandomness(random->getpos());
        };
    } else {
        OrientBox = new TcomboBox(this);
        OrientBox->setItems(shownItems(state.orientations()));
        OrientBox->onClick = [this](TObject*) {
            if (!loading) state.chooseOrientation(OrientBox->itemIndex());
        };
    }
    Resize();
}

void TlineSymbols::setsd(Tstyledef* sd) {
    char step = 'a';
    guarded(*this, "setsd", step, [&] {
        const TscopedValue<bool> quiet(loading, true);
        state.setsd(sd);
        sym1->setsd(sd);
        if (!sd) return;
        step = 'b';
        bothbox->setchecked(state.both());
        std::string spacing = spaceEdit->gettext();
        if (state.spacingText(spacing)) spaceEdit->settext(spacing);
        if (state.isFill()) {
            spillsbox->setchecked(state.spills());
            squareBox->setchecked(state.square());
            random->setpos(state.randomness());
        } else {
            OrientBox->setItemIndex(state.orientation());
        }
        step = 'c';
        const bool both = state.both();
        if (both) sym2->setsd(sd);
        sym2->setenabled(both);
        sym2->setVisible(both);
        Resize();
        invalidate();
    });
}

void TlineSymbols::Resize() {
    bothbox->setBounds(os->gp(248), os->gp(4), os->gp(200), os->gp(18));
    const int h = std::max(sym1->fheight, os->gp(40));
    sym1->setBounds(0, os->gp(24), os->gp(240), h);
    sym2->setBounds(os->gp(240), os->gp(24), std::max(1, width() - os->gp(240)), h);
    const int c = os->gp(24) + h + os->gp(4);
    spaceEdit->setBounds(os->gp(208 - 60), c, os->gp(60), os->gp(20));
    const int listWidth = sym1->Typebox->width();
    if (OrientBox) OrientBox->setBounds(os->gp(8), c + os->gp(40), std::max(1, listWidth), os->gp(20));
    if (spillsbox) spillsbox->setBounds(os->gp(8), os->gp(4), os->gp(200), os->gp(18));
    if (squareBox) squareBox->setBounds(os->gp(8), c + os->gp(24), os->gp(200), os->gp(18));
    if (random) random->setBounds(os->gp(8), c + os->gp(64), std::max(1, listWidth), os->gp(16));
}

void TlineSymbols::Paint(plat::Canvas& canvas) {
    char step = 'a';
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        captionFont(canvas);
        fontman->CaptionT(canvas, OrientBox, os->wd("styles", "Symbol orientation"));
        fontman->CaptionT(canvas, random, os->wd("styles", "Randomness of spacing"));
        step = 'b';
        fontman->CaptionL(canvas, spaceEdit, os->wd("styles", "Symbol spacing"));
        fontman->CaptionR(canvas, spaceEdit, units->PaperUnitStr());
    });
}

// --- line ends ---

TlineEndEdit::TlineEndEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed, key),
      fcaption(os->wd("style", "End type")),
      typebox(new TcomboBox(this)),
      sizeEdit(new Tedit(this)) {
    setColour(dlgColour);
    typebox->setBounds(os->gp(8), os->gp(22), os->gp(200), os->gp(18));
    typebox->setItems(shownItems(state.types(), "styles"));
    sizeEdit->setBounds(os->gp(128), os->gp(52), os->gp(80), os->gp(18));
    typebox->onClick = [this](TObject*) {
        if (loading) return;
        state.chooseType(typebox->itemIndex());
        updatebuttons();
    };
    sizeEdit->onChange = [this](TObject*) {
        if (loading) return;
        state.setSize(sizeEdit->gettext());
        updatebuttons();
    };
}

void TlineEndEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    if (!sd) return;
    {
        const TscopedValue<bool> quiet(loading, true);
        typebox->setItemIndex(state.selected());
        sizeEdit->settext(state.sizeText());
    }
    updatebuttons();
}

void TlineEndEdit::updatebuttons() {
    if (!state.fsd) return;
    sizeEdit->setVisible(state.sizeShown());
    invalidate();
}

void TlineEndEdit::Paint(plat::Canvas& canvas) {
    char step = 'a';
    guarded(*this, "paint", step, [&] {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect(clientRect());
        captionFont(canvas);
        fontman->CaptionT(canvas, typebox, fcaption);
        step = 'b';
        fontman->CaptionL(canvas, sizeEdit, os->wd("styles", "Size"));
        fontman->CaptionR(canvas, sizeEdit, styleman->UnitStr(state.fsd && state.fsd->sizeOnTheGround));
    });
}

TlineEnds::TlineEnds(plat::Control* aowner, TpropEdit& ed)
    : TqvControl(aowner),
      startend(new TlineEndEdit(this, "line.start", ed)),
      endend(new TlineEndEdit(this, "line.finish", ed)) {
    setColour(dlgColour);
    startend->fcaption = os->wd("style", "Start end type");
    endend->fcaption = os->wd("style", "Finish end type");
}

void TlineEnds::setsd(Tstyledef* sd) {
    startend->setsd(sd);
    endend->setsd(sd);
}

void TlineEnds::Resize() {
    startend->setBounds(0, 0, os->gp(240), std::max(1, height()));
    endend->setBounds(os->gp(240), 0, std::max(1, width() - os->gp(240)), std::max(1, height()));
}

// --- the line tabs ---

TlineEdit::TlineEdit(plat::Control* aowner, TpropEdit& ed) : TqvControl(aowner), tabs(new Ttabs(this)), ed(ed) {
    setColour(dlgColour);
}

void TlineEdit::build() {
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    for (const TlineTab& row : TlineTabsState::tabs()) {
        Ttab* tab = tabs->add(os->wd(row.page == TlinePage::ends ? "styles" : "style", row.caption));
        plat::Control* page = nullptr;
        switch (row.page) {
            case TlinePage::type: page = base = new TsimpleLineEdit(tabs, row.key, ed); break;
            case TlinePage::left: page = leftline = new TsimpleLineEdit(tabs, row.key, ed); break;
            case TlinePage::right: page = rightline = new TsimpleLineEdit(tabs, row.key, ed); break;
            case TlinePage::centre: page = centre = new TsimpleLineEdit(tabs, row.key, ed); break;
            case TlinePage::symbols: page = symEdit = new TlineSymbols(tabs, row.key, ed); break;
            case TlinePage::ends: page = endsE = new TlineEnds(tabs, ed); break;
        }
        tab->setPage(page);
        ftabs.push_back(tab);
    }
    base->onTypeChange = [this](TObject*) {
        if (TlineTabsState::prepareSymbols(fsd)) symEdit->setsd(fsd);  // shown with the new line's records
        updatebuttons();
    };
    Resize();
}

Ttab* TlineEdit::tabOf(TlinePage page) const {
    const auto& rows = TlineTabsState::tabs();
    for (std::size_t i = 0; i < rows.size() && i < ftabs.size(); ++i)
        if (rows[i].page == page) return ftabs[i];
    return nullptr;
}

void TlineEdit::setsd(Tstyledef* sd) {
    if (!TlineTabsState::serves(sd)) return;
    fsd = sd;
    if (ftabs.empty()) build();
    tabs->setSel(ftabs.front());
    for (TsimpleLineEdit* line : {base, leftline, rightline, centre}) line->setsd(sd);
    symEdit->setsd(sd);
    endsE->setsd(sd);
    {
        const TscopedValue<bool> quiet(base->state.suppress, true);
        if (TlineTabsState::prepareSymbols(sd)) symEdit->setsd(sd);
    }
    updatebuttons();
}

void TlineEdit::updatebuttons() {
    if (ftabs.empty()) return;
    const auto& rows = TlineTabsState::tabs();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TtabState s = TlineTabsState::state(fsd, rows[i].page);
        ftabs[i]->enabled = s.offered;
        ftabs[i]->grayed = s.grayed;
    }
    for (Ttab* tab : ftabs)
        if (tab->selected && (!tab->enabled || tab->grayed)) tabs->setSel(ftabs.front());
    tabs->redrawtabs();
}

void TlineEdit::Resize() { tabs->SetBounds(0, 0, std::max(1, width()), std::max(1, height())); }
