// The "Edit style" tab: the preview and the strip of one style's pages.
#include "style_ui/p_styleItemEdit.h"

#include "controls/i_Edit.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_fillTabs.h"
#include "style_ui/p_labelTabs.h"
#include "style_ui/p_lineTabs.h"
#include "style_ui/p_styleBasics.h"
#include "style_ui/p_stylePreview.h"
#include "style_ui/p_symboldataEdit.h"
#include "style_ui/p_textEditors.h"

// Shows one style's property pages beside its preview, with the shared writer state.ed handed to
// the preview and to each page. The first setSR builds the pages from styleItemTabs(); reload then
// passes them the resolved style and greys the tabs its kind does not use. An edit on a page
// travels through state, which resolves the style again and calls the onPreview set here. The page
// pointers stay null until buildPages has run, and later setSR calls only rebind the existing
// pages.
TstyleItemEdit::TstyleItemEdit(plat::Control* aowner)
    : TqvControl(aowner), tabs(new Ttabs(this)), preview(new TStylePreview(this, state.ed)) {
    state.onPreview = [this] {
        preview->setsd(state.sd);
        showScaleList();
    };
    tabs->onPostDraw = [this](plat::Canvas& canvas) { drawTitle(canvas); };
    const std::string sample = os->basedir() + "sample.bmp";
    // The sample picture is optional: with no file, or one that does not load, the preview simply
    // gets no setBM call.
    if (os->FileExists(sample)) {
        plat::Bitmap picture;
        if (picture.loadFromBmpFile(sample)) preview->setBM(&picture);
    }
}

TstyleItemEdit::~TstyleItemEdit() = default;

void TstyleItemEdit::buildPages() {
    // The tab handler is set aside until this method returns, so adding tabs and pages cannot run
    // it on a half-built strip.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    for (const TstyleTab& row : styleItemTabs()) {
        Ttab* tab = tabs->add(os->wd("styles", row.caption));
        plat::Control* page = nullptr;
        if (row.page == TstylePage::basics) {
            ge = new TstyleBasics(tabs, state.ed);
            // A refresh from this page may change what the record resolves to, so the record is
            // resolved first and reload then hands the new result to the pages.
            ge->state.onRefresh = [this](TObject*) {
                state.reopen();
                reload();
            };
            ge->onGroundChanged = [this](bool) { showScaleList(); };
            page = ge;
        } else if (row.page == TstylePage::symbol) {
            symbolP = new TsymboldataEdit(tabs, row.prefix, state.ed);
            page = symbolP;
        } else if (row.page == TstylePage::text) {
            textP = new TtextDataEdit(tabs, state.ed);
            page = textP;
        } else if (row.page == TstylePage::fill) {
            page = fillP = new TfillEdit(tabs, state.ed);
        } else if (row.page == TstylePage::line) {
            // The last branch takes whatever page value is left as a label page. A new TstylePage
            // needs its own branch above, or its editor would be a caption editor that replaces
            // labelP.
            page = lineP = new TlineEdit(tabs, state.ed);
        } else {
            labelP = new TcaptionEdit(tabs, row.prefix, state.ed);
            labelP->onShowArrow = [this](bool show) {
                preview->showarrow = show;
                preview->redraw();
            };
            page = labelP;
        }
        tab->setPage(page);
        // A non-empty pages_ is also how setSR knows that the pages exist and must not be built
        // again.
        pages_.push_back({tab, row.page});
    }
    preview->setBounds(os->gp(4), os->gp(20), os->gp(142), os->gp(210));
    Resize();
}

// Null before the pages are built and for a page the table does not list; tabEnabled counts both
// as disabled.
Ttab* TstyleItemEdit::tabOf(TstylePage page) const {
    for (const Tpage& p : pages_)
        if (p.page == page) return p.tab;
    return nullptr;
}

bool TstyleItemEdit::tabEnabled(TstylePage page) const {
    const Ttab* tab = tabOf(page);
    return tab && !tab->grayed;
}

void TstyleItemEdit::drawTitle(plat::Canvas& canvas) {
    if (title.empty()) return;
    // The title is right-aligned and dropped when it would crowd the tabs. With a strip 400 wide,
    // a text of 90 and gp leaving numbers unscaled, right is 394 and left 304; tabs reaching to
    // 300 need 308, so nothing is drawn.
    const int right = tabs->width() - os->gp(6), left = right - canvas.textWidth(title);
    if (left < tabs->extent() + os->gp(8)) return;  // no room beside the tabs
    canvas.setFontColour(0x800000);  // navy
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    fontman->VCentredText(canvas, left, tabs->tabHeight / 2, title);
}

// The record is bound before the pages are built, because buildPages only creates them and reload
// does the loading. Each call ends on the first tab, even when the same record is bound again.
void TstyleItemEdit::setSR(Tstylerec* value) {
    state.setSR(value);
    if (const std::string kind = styleKindTitle(state.obType()); !kind.empty()) title = os->wd("styles", kind);
    if (pages_.empty()) buildPages();
    reload();
    if (!pages_.empty()) tabs->setSel(pages_.front().tab);
}

void TstyleItemEdit::showScaleList() {
    preview->scaleBox->setVisible(state.scaleListShown());
    preview->invalidate();
}

void TstyleItemEdit::reload() {
    ge->setsd(state.sd, state.fsr);
    const int kind = state.obType();
    // The symbol and text pages are given null when the kind does not use them, while the fill,
    // line and label pages below are skipped and keep what they last held. Their tabs are greyed
    // further down, so that content is out of use until a fitting kind is bound.
    if (symbolP) symbolP->setsd(styleTabEnabled(TstylePage::symbol, kind) ? state.sd : nullptr);
    if (textP) textP->setsd(styleTabEnabled(TstylePage::text, kind) ? state.sd : nullptr);
    if (fillP && styleTabEnabled(TstylePage::fill, kind)) fillP->setsd(state.sd);
    if (lineP && styleTabEnabled(TstylePage::line, kind)) lineP->setsd(state.sd);
    if (labelP && state.sd && styleTabEnabled(TstylePage::label, kind)) labelP->setsd(state.sd);
    for (const Tpage& p : pages_) p.tab->grayed = !state.sd || !styleTabEnabled(p.page, state.obType());
    tabs->redrawtabs();
    preview->setVisible(state.withPreview);
    if (state.withPreview) {
        preview->setsd(state.sd);
        showScaleList();
    }
}

void TstyleItemEdit::Resize() {
    // The preview takes the first gp(150), its separator being painted at gp(149); without it the
    // tabs start at 0. The width never falls below 1, however narrow the control gets.
    const int left = state.withPreview ? os->gp(150) : 0;
    tabs->SetBounds(left, 0, std::max(1, width() - left), height());
    preview->setVisible(state.withPreview);
}

void TstyleItemEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    if (!state.withPreview) return;
    canvas.setPenColour(0x808080);
    canvas.polyline({{os->gp(149), 0}, {os->gp(149), height()}});
}
