/*
 * Builds the panel's child controls once, then shows and places only those that the state lists
 * for the current tool. User events from the children come to doClick, which passes the new value
 * to the state and then calls sync to copy ticks and enabled flags back to the controls. A new
 * tool goes through setTool, which asks the state first, drops rule pages made for another tool
 * and lays the rows out again. A rule tab hides the rows and puts one page in their place until
 * the Options tab runs the layout afresh.
 */
#include "app/m_toolOptions.h"

#include <algorithm>

#include "app/m_captionRules.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_livelayer.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "settings_ui/p_liveOptForms.h"
#include "settings_ui/p_liveRuleForm.h"
#include "topology/p_cut2.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kTitleFrom = 0xEAC8AC;
// Width before scaling; it goes through os->gp wherever it is used.
constexpr int kPanelWidth = 300;
// The modes in the list's order: draw, modify, erase.
constexpr int kModes[] = {drawingMode::draw, drawingMode::modify, drawingMode::erase};
// Runs parallel to kModes: row i of the list stands for kModes[i]. A new mode needs an entry in
// both arrays and a change to the bound of 3 in sync and doClick.
constexpr const char* kModeCaptions[] = {"Draw new polygon", "Modify existing polygon", "Use as eraser"};

// True for the settings drawn as check boxes. The other three use the list or an edit, so their
// slots in boxes stay null and must be skipped before use.
bool isBox(Topt o) { return o != Topt::mode && o != Topt::cursorDistance && o != Topt::textHeight; }

}  // namespace

// The bounds are set before build, because build sizes the bitmap from them. The state is
// constructed before its hooks are filled in, so nothing it does in its own constructor can reach
// the live layer.
TToolOptions::TToolOptions(plat::Control* owner, TrgnUI& ui, Tpreferences& prefs, Tlivelayer* live,
                           TStringList* projectPrefer)
    : TqvControl(owner), state(prefs, ui, projectPrefer), ui(ui), live(live), h0(os->gp(18)) {
    setVisible(false);
    setColour(dlgColour);
    setCaption(os->wd("edit", "Tool options"));
    setBounds(0, 0, os->gp(kPanelWidth), os->gp(300));
    state.hooks.showOverlap = [this](bool on) {
        if (this->live) this->live->showOverlap = on;
        if (project && project->onRedrawLiveLayer) project->onRedrawLiveLayer(this);
    };
    // Without a live layer the answer is a non-empty "x", so the state does not take the caption
    // for missing and write a default prefix.
    state.hooks.nextTextCaption = [this] { return this->live ? this->live->newCaption(20) : std::string("x"); };
    build();
    // The controller may outlive the panel or go first (the map view frees it before its
    // children): the binding holds the panel weakly and the panel never unbinds.
    if (ui.pc)
        ui.pc->onOperation = [this, alive = std::weak_ptr<bool>(alive_)](TObject* s) {
            // alive_ dies with the panel, so once the weak pointer has expired the captured this
            // must not be touched.
            if (!alive.expired()) doOperation(s);
        };
    // The panel matches none of the senders doClick knows, so this call changes no setting and
    // only runs the first sync.
    doClick(this);
}

// Defined here because the header only forward-declares plat::Bitmap, and unique_ptr needs the
// complete type to delete it.
TToolOptions::~TToolOptions() = default;

// Makes the controls for every tool at once and leaves them hidden; layout later picks from them,
// so a change of tool creates no rows.
void TToolOptions::build() {
    // The strip keeps its one tab: a rebuild runs inside the tab's own event.
    tabs = new Ttabs(this);
    optionsT = tabs->add(os->wd("general", "Options"));
    captionT = tabs->add(os->wd("live", "Caption rules"));
    dataT = tabs->add(os->wd("live", "Data rules"));
    tabs->onTab = [this](TObject* tab) { doClick(tab); };
    modeBox = new TlistBox(this);
    std::vector<std::string> modes;
    for (const char* m : kModeCaptions) modes.push_back(os->wd("tools", m));
    modeBox->setItems(modes);
    modeBox->onClick = [this](TObject* s) { doClick(s); };
    cursorEdit = new Tedit(this);
    // The text goes in before onChange is attached, so filling the edit cannot come back through
    // doClick as a user's change.
    cursorEdit->settext(state.text(Topt::cursorDistance));
    cursorEdit->onChange = [this](TObject* s) { doClick(s); };
    heightEdit = new Tedit(this);
    heightEdit->settext(state.text(Topt::textHeight));
    heightEdit->onChange = [this](TObject* s) { doClick(s); };
    for (const ToptSetting& s : toolOptSettings()) {
        if (!isBox(s.id)) continue;
        auto* box = new TcheckBox(this);
        box->setAutosize(false);
        box->setColour(dlgColour);
        // The two join styles only look like radio buttons here; setTicked in the state is what
        // keeps exactly one of them on.
        box->asRadio = s.id == Topt::firstStyle || s.id == Topt::largestStyle;
        box->onClick = [this](TObject* sender) { doClick(sender); };
        boxes[static_cast<std::size_t>(s.id)] = box;
    }
    for (plat::Control* c : controls()) c->setVisible(false);
    bm = std::make_unique<plat::Bitmap>(width(), height());
}

plat::Control* TToolOptions::controlOf(Topt o) const {
    switch (o) {
        case Topt::mode: return modeBox;
        case Topt::cursorDistance: return cursorEdit;
        case Topt::textHeight: return heightEdit;
        default: return boxes[static_cast<std::size_t>(o)];
    }
}

// The state answers false for the tool it already has, and then nothing moves. Pages made for this
// same tool survive, which lets the Options tab rebuild the rows without losing them.
void TToolOptions::setTool(int tool) {
    if (!state.setTool(tool)) return;
    if (tool != pagesTool_) dropRulePages();
    layout();
}

// The pointers are cleared as well as the pages deleted, since showRuleTab takes a null pointer as
// the sign to make a new page.
void TToolOptions::dropRulePages() {
    delete capPage;
    capPage = nullptr;
    delete rulePage;
    rulePage = nullptr;
}

// Makes the tab's page if it is missing, hides everything but the tab strip and sizes the panel to
// the page. When there is no page to show it returns early and the rows stay as they were.
void TToolOptions::showRuleTab(Ttab* tab) {
    const TruleTabs rules = TtoolOptionsState::ruleTabs(state.tool());
    TStringList* prefer = state.prefer();
    if (tab == captionT && !capPage && preferences) {
        switch (rules.caption) {
            case TruleTabs::cut: capPage = new TliveOptCutCapPage(this, prefer); break;
            case TruleTabs::join: capPage = new TliveJoinCap(this, prefer); break;
            case TruleTabs::newObjects: capPage = new TliveOptNewCapPage(this, prefer, rules.obType); break;
            case TruleTabs::none: return;
        }
    }
    // A tool whose operation is 0 gets no data page; layout disables its Data tab for the same
    // reason.
    if (tab == dataT && !rulePage && rules.operation) rulePage = new TliveRulePage(this, rules.operation);
    // Remembered so that setTool can tell pages that still fit the tool from pages it must drop.
    pagesTool_ = state.tool();
    plat::Control* page = tab == captionT ? capPage : rulePage;
    if (!page) return;
    for (plat::Control* c : controls())
        if (c != tabs) c->setVisible(false);
    // capPage is held as a plain Control, which hides its concrete type, so each caption page type
    // is tried and the one that matches supplies the height.
    int natural = 0;
    if (auto* cut = dynamic_cast<TliveOptCutCapPage*>(page)) natural = cut->naturalHeight();
    if (auto* join = dynamic_cast<TliveJoinCap*>(page)) natural = join->naturalHeight();
    if (auto* fresh = dynamic_cast<TliveOptNewCapPage*>(page)) natural = fresh->naturalHeight();
    if (rulePage && page == rulePage) natural = rulePage->naturalHeight();
    const int top = h0 + tabs->tabHeight + os->gp(4);
    page->setBounds(2, top, width() - 4, natural);
    page->setVisible(true);
    if (rulePage && page == rulePage) rulePage->reenter();
    // The panel takes the page's height here; layout gives it the rows' height again. With scale
    // 1, a title bar of 18, a strip of 20 and a page of 200, top is 42 and the panel 246 high.
    setBounds(boundsRect().left, boundsRect().top, width(), top + natural + os->gp(4));
    invalidate();
}

// Walks the state's rows with a running y and ends by fitting the panel's height to it. For the
// tape measure at scale 1 the rows start at 24, 48 and 72, snap sits at 92, proximity at 116, and
// the panel ends up 144 high.
void TToolOptions::layout() {
    for (plat::Control* c : controls()) c->setVisible(false);
    const int tool = state.tool();
    const int margin = os->gp(8), rowHeight = os->gp(20), step = os->gp(24);
    const int rowWidth = width() - margin - os->gp(4);
    int y = os->gp(24);
    if (TtoolOptionsState::hasTabs(tool)) {
        dataT->enabled = TtoolOptionsState::ruleTabs(tool).operation != 0;
        tabs->SetBounds(1, h0, width() - 4, tabs->tabHeight);
        // A tool can change while a rule tab is showing; the rows come back then, so the strip has
        // to return to Options with them.
        if (tabs->selected() != optionsT) tabs->setSel(optionsT);
        tabs->setVisible(true);
        y += tabs->tabHeight;
    }
    setCaption(state.title());
    auto row = [&](plat::Control* c, int w) {
        c->setBounds(margin, y, w, rowHeight);
        c->setVisible(true);
        y += step;
    };
    for (Topt o : state.rows()) {
        plat::Control* c = controlOf(o);
        // Captions are set on each layout because the palette box's wording depends on the tool.
        if (auto* box = dynamic_cast<TcheckBox*>(c)) box->setCaption(state.caption(o));
        switch (o) {
            case Topt::mode: {
                // Leaves room above the list for the heading that drawCaptions paints.
                y += os->gp(16);
                const int h = modeBox->itemHeight() * modeBox->count() + 4;
                modeBox->setBounds(margin, y, rowWidth, h);
                modeBox->setVisible(true);
                y += h + os->gp(4);
                break;
            }
            // The box and the distance edit share one line, so y is not advanced here; the
            // cursorDistance row that follows shows the edit and moves on.
            case Topt::cursorBox: {
                auto* box = boxes[static_cast<std::size_t>(o)];
                const int w = box->getNwidth() + os->gp(4);
                box->setBounds(margin, y, w, rowHeight);
                box->setVisible(true);
                cursorEdit->setBounds(margin + w + 16, y, 50, rowHeight);
                break;
            }
            case Topt::cursorDistance:
                cursorEdit->setVisible(true);
                y += step;
                break;
            case Topt::fixedHeight: row(c, rowWidth); break;
            case Topt::textHeight:
                // The indent of 100 leaves space for the label painted to the left of the edit.
                heightEdit->setBounds(margin + os->gp(100), y, os->gp(60), os->gp(20));
                heightEdit->setVisible(true);
                y += step;
                break;
            case Topt::snap:
                // Undoes the full step of the row before and goes down 20 instead, so the box sits
                // closer under the right-angle box, and indented. At scale 1, with y at 96, it
                // lands at 96 - 24 + 20 = 92.
                c->setBounds(margin + os->gp(16), y - step + os->gp(20), rowWidth - os->gp(20), rowHeight);
                c->setVisible(true);
                y += os->gp(20);
                break;
            case Topt::objectDialogue:
            case Topt::editDialogue: {
                auto* box = boxes[static_cast<std::size_t>(o)];
                row(box, box->getNwidth() + os->gp(4));
                break;
            }
            default: row(c, rowWidth); break;
        }
    }
    sync();
    setBounds(boundsRect().left, boundsRect().top, width(), y + os->gp(4));
    defheight = height();
    invalidate();
}

// Copies from the state to the controls, hidden ones included, and writes a tick or list row only
// where it differs. The edits' texts are left alone, so a half-typed number that the state refused
// is not overwritten under the user's cursor.
void TToolOptions::sync() {
    for (const ToptSetting& s : toolOptSettings()) {
        if (!isBox(s.id)) continue;
        TcheckBox* box = boxes[static_cast<std::size_t>(s.id)];
        if (box->checked() != state.ticked(s.id)) box->setchecked(state.ticked(s.id));
        box->setEnabled(state.enabled(s.id));
    }
    for (int i = 0; i < 3; ++i)
        if (kModes[i] == state.mode() && modeBox->itemIndex() != i) modeBox->setItemIndex(i);
    heightEdit->setenabled(state.enabled(Topt::textHeight));
}

// Finds the source by comparing pointers. The rule tabs return early since they alter no setting;
// the other senders end in sync, because one change can alter the ticks or enabled flags of other
// rows.
void TToolOptions::doClick(TObject* sender) {
    if (sender == modeBox) {
        const int i = modeBox->itemIndex();
        // The list may have no selected row, and its index must not reach kModes then.
        if (i >= 0 && i < 3) state.setMode(kModes[i]);
    } else if (sender == cursorEdit) {
        // The result is not needed: text that is no number leaves the last good value in the
        // state, and the edit keeps what was typed.
        state.setText(Topt::cursorDistance, cursorEdit->gettext());
    } else if (sender == heightEdit) {
        state.setText(Topt::textHeight, heightEdit->gettext());
    } else if (sender == captionT || sender == dataT) {
        showRuleTab(static_cast<Ttab*>(sender));
        return;
    } else if (sender == optionsT) {
        // The tool is read before forceRebuild, as setTool needs it afterwards and would otherwise
        // refuse the tool it already has.
        const int tool = state.tool();
        state.forceRebuild();
        setBounds(boundsRect().left, boundsRect().top, os->gp(kPanelWidth), height());
        setTool(tool);
    } else {
        for (const ToptSetting& s : toolOptSettings()) {
            TcheckBox* box = isBox(s.id) ? boxes[static_cast<std::size_t>(s.id)] : nullptr;
            if (box && box == sender) state.setTicked(s.id, box->checked());
        }
    }
    sync();
    // This box switches the height edit on or off, and the captions beside that edit are painted
    // by the panel, so the panel has to repaint.
    if (sender == boxes[static_cast<std::size_t>(Topt::fixedHeight)]) invalidate();
}

void TToolOptions::paletteClosed() {
    state.paletteClosed();
    sync();
}

void TToolOptions::doOperation(TObject*) {
    // prefer is dereferenced below, so it is tested along with the controller and the live layer;
    // without one of them the operation is ignored.
    if (!ui.pc || !live || !live->prefer) return;
    Tlivelayer& layer = *live;
    doCutOperation(*ui.pc, {layer, layer.rules.get(), *layer.prefer, [&layer] { return layer.newCaption(6); }});
}

void TToolOptions::Resize() {
    TqvControl::Resize();
    keepInParent();
    // The constructor sets bounds before build has made the bitmap, hence the null test. The size
    // is kept at 1 or more so that the bitmap is never empty.
    if (bm) bm->setSize(std::max(1, width()), std::max(1, height()));
}

void TToolOptions::keepInParent() {
    const plat::Control* p = parent();
    if (!p) return;
    const int bottom = p->clientRect().bottom;
    // Only a panel shorter than its parent is moved, so its top cannot go above 0. With a parent
    // bottom of 600 and a height of 200 the new top is 399 and the bottom 599, which no longer
    // meets the test, so the Resize this may cause does not move it again.
    if (boundsRect().bottom >= bottom && height() < bottom)
        setBounds(boundsRect().left, bottom - 1 - height(), width(), height());
}

void TToolOptions::Paint(plat::Canvas& screen) {
    if (!bm || width() <= 0 || height() <= 0) return;
    {
        // Everything is drawn into the bitmap and copied to the screen in one go, which avoids
        // flicker. The inner block ends the bitmap's canvas before the copy reads from it.
        plat::Canvas c(*bm);
        const int w = width(), h = height();
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(dlgColour);
        c.setPenColour(0x808080);
        c.rectangle({0, 0, w, h});
        c.setBrushColour(Tos::FadeColour(kTitleFrom, kBlack, 30));
        c.setPenColour(Tos::FadeColour(kTitleFrom, kBlack, 30));
        c.fillRect({3, 3, w - 4, h0});
        useInterfaceFont(c);
        c.setOpaqueText(false);
        c.setFontColour(kWhite);
        fontman->VCentredText(c, 7, (3 + h0) / 2, caption());
        // The cross is drawn inside the last h0 pixels of the title bar, the same stretch in which
        // a press closes the panel.
        fontman->VCentredText(c, w - h0 + 5, (3 + h0) / 2, "x");
        drawCaptions(c);
    }
    screen.copyRect(clientRect(), *bm, clientRect(), plat::Canvas::srcCopy);
}

void TToolOptions::drawCaptions(plat::Canvas& c) {
    useInterfaceFont(c);
    c.setOpaqueText(false);
    // Captions follow their controls' visibility, so none of them is painted over a rule page.
    if (modeBox->visible()) fontman->CaptionT(c, modeBox, os->wd("tools", "Drawing mode"));
    if (cursorEdit->visible()) fontman->CaptionR(c, cursorEdit, units->LinearUnitStr());
    if (heightEdit->visible()) {
        fontman->CaptionL(c, heightEdit, os->wd("style", "Text height"));
        fontman->CaptionR(c, heightEdit, os->wd("units", "metres"));
    }
}

void TToolOptions::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    if (titleDrag.press(*this, h0, x, y) != TtitleDrag::Press::close) return;
    // The panel is already hidden when onHide runs, so the listener sees the final state.
    setVisible(false);
    if (onHide) onHide(this);
}

void TToolOptions::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    if (titleDrag.move(*this, x, y)) {
        // Handles waiting events during the drag, so that repaints are not held back until the
        // button is released.
        plat::Application::processEvents(0);
        return;
    }
    setCursor(y < h0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TToolOptions::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    titleDrag.release(*this);
}
