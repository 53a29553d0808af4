/*
 * Puts a TbuttonPanelState on screen as a column of buttons or one hosted page and turns clicks
 * into actions. Edits change the control list and the state's list together, so an index means the
 * same button in both; load and reload go the other way and rebuild the controls from the state.
 * update chooses between page and column and, through placeAt, sets the panel's bounds in its
 * parent. A click passes through doclick, which reads the text of its sender, lets the state
 * classify it and leaves run to the event loop.
 */
#include "project/p_buttonPanel.h"

#include <utility>

#include "controls/i_button.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/timer.h"
#include "project/p_WebLink.h"
#include "project/p_project.h"

namespace {

constexpr TColor kSilver = 12632256;
constexpr int kTitlePoints = 9;
constexpr int kDefaultPageWidth = 350, kDefaultPageHeight = 400, kSmallest = 100;

}  // namespace

TbuttonPanel::TbuttonPanel(plat::Control* aowner, TbuttonPanelState* shared)
    : TqvControl(aowner), state_(shared ? shared : &ownState_) {
    setVisible(false);
}

// The state is left as it is: a shared one outlives the panel.
TbuttonPanel::~TbuttonPanel() {
    freeButtons();
    delete lp;
}

std::string TbuttonPanel::projectDir() { return project ? project->fdir : std::string(); }

// Works through state_, so with a shared state the owner's copy is emptied as well.
void TbuttonPanel::clear() {
    freeButtons();
    freePage();
    state_->clear();
    setVisible(false);
}

// Frees only the controls. state_->buttons stays, which lets reload rebuild from it; until a is
// refilled or the state cleared, the two lists differ in length.
void TbuttonPanel::freeButtons() {
    for (Tbutton* b : a) delete b;
    a.clear();
}

// Drops the page's settings along with the control but leaves the address, so updatePage makes a
// page again while furl is not empty.
void TbuttonPanel::freePage() {
    delete lp;
    lp = nullptr;
    state_->page.reset();
}

// Overwrites lp, so it must be null on entry. Size and scroll bars come from the state, or from
// TpanelPage's defaults when it has none; loading the address is left to the caller.
TlinkPage* TbuttonPanel::makePage() {
    if (!state_->page) state_->page.emplace();
    lp = new TlinkPage(this);
    lp->setBounds(0, 0, state_->page->width, state_->page->height);
    lp->withScrollBars = state_->page->withScrollBars;
    lp->onLink = [this](TObject* sender) { doclick(sender); };
    lp->setVisible(true);
    return lp;
}

int TbuttonPanel::add(const std::string& caption, const std::string& command) {
    state_->buttons.push_back({caption, command});
    addControl(caption, command);
    return count() - 1;
}

// Makes the control alone. reload depends on this: it walks state_->buttons while calling here,
// and a push into that list would upset the loop.
void TbuttonPanel::addControl(const std::string& caption, const std::string& command) {
    auto* b = new Tbutton(this);
    b->setCaption(caption);
    b->value = command;
    b->colour = state_->colour;
    b->onClick = [this](TObject* sender) { doclick(sender); };
    b->setVisible(true);
    a.push_back(b);
}

void TbuttonPanel::deleteButton(int index) {
    if (index < 0 || index >= count()) return;
    delete a[static_cast<std::size_t>(index)];
    a.erase(a.begin() + index);
    state_->buttons.erase(state_->buttons.begin() + index);
}

// Only the order changes here; the buttons take their new places at the next update.
void TbuttonPanel::swap(int i, int k) {
    if (i < 0 || k < 0 || i >= count() || k >= count()) return;
    std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(k)]);
    std::swap(state_->buttons[static_cast<std::size_t>(i)], state_->buttons[static_cast<std::size_t>(k)]);
}

void TbuttonPanel::setButtonCaption(int index, const std::string& caption) {
    if (index < 0 || index >= count()) return;
    a[static_cast<std::size_t>(index)]->setCaption(caption);
    state_->buttons[static_cast<std::size_t>(index)].caption = caption;
}

void TbuttonPanel::setButtonCommand(int index, const std::string& command) {
    if (index < 0 || index >= count()) return;
    a[static_cast<std::size_t>(index)]->value = command;
    state_->buttons[static_cast<std::size_t>(index)].command = command;
}

bool TbuttonPanel::hasScroll() const { return lp && lp->withScrollBars; }

void TbuttonPanel::load(TQVini& ini) {
    state_->load(ini, projectDir());
    reload();
}

void TbuttonPanel::reload() {
    freeButtons();
    for (const TpanelButton& b : state_->buttons) addControl(b.caption, b.command);
    if (!state_->page) {
        delete lp;
        lp = nullptr;
        return;
    }
    const TpanelPage settings = *state_->page;
    if (!lp) makePage();
    lp->withScrollBars = settings.withScrollBars;
    lp->setBounds(0, 0, settings.width, settings.height);
    // Set every time, even for a page control that is being reused, unlike updatePage, which
    // compares the address first.
    lp->setUrl(state_->furl);
}

// Keeps state_->page present exactly while lp exists.
void TbuttonPanel::keepPage() {
    if (lp)
        state_->page = TpanelPage{lp->width(), lp->height(), lp->withScrollBars};
    else
        state_->page.reset();
}

void TbuttonPanel::save(TQVini& ini) { state_->save(ini, projectDir()); }

void TbuttonPanel::saveToList(TStringList& list) { state_->saveToList(list, projectDir()); }

void TbuttonPanel::update() {
    if (lp)
        update(lp->width(), lp->height(), hasScroll());
    else
        update(width(), height(), hasScroll());
}

void TbuttonPanel::update(int wid, int hei, bool withscroll) {
    // One button is enough to choose the column, whatever address is set. The page branch also
    // serves a panel with neither, which it hides.
    if (a.empty())
        updatePage(wid, hei, withscroll);
    else
        updateButtons();
    bringToFront();  // above the map view's other children
}

void TbuttonPanel::updatePage(int wid, int hei, bool withscroll) {
    // Brings lp into line with the address first: a page without one is freed, an address without
    // a page gets one.
    if (lp && state_->furl.empty())
        freePage();
    else if (!lp && !state_->furl.empty())
        makePage();
    if (!lp) {
        setVisible(false);
        return;
    }
    // One side of 0 replaces both: 0 x 300 becomes 350 x 400, with the page's own scroll setting.
    if (wid == 0 || hei == 0) {
        wid = kDefaultPageWidth;
        hei = kDefaultPageHeight;
        withscroll = lp->withScrollBars;
    }
    lp->setBounds(0, 0, wid >= kSmallest ? wid : lp->width(), hei >= kSmallest ? hei : lp->height());
    if (wid >= kSmallest && hei >= kSmallest) {
        // A plain resize leaves the loaded page alone; a new address or a changed scroll setting
        // loads it again.
        const bool changed = lp->withScrollBars != withscroll || lp->url() != state_->furl;
        lp->withScrollBars = withscroll;
        if (changed) lp->setUrl(state_->furl);
        lp->onLink = [this](TObject* sender) { doclick(sender); };
        // place adds 8 to the width it is given, so 8 is taken off here: a page 350 wide passes
        // 342 and the panel becomes 350 wide again.
        placeAt(lp->width() - 8, lp->height());
    }
    keepPage();
    setVisible(true);
}

void TbuttonPanel::updateButtons() {
    const TColor disabled = Tos::FadeColour(state_->colour, kSilver, 25);
    std::vector<int> widths;
    for (Tbutton* b : a) {
        b->colour = state_->colour;
        b->disabledColour = disabled;
        widths.push_back(b->width());
    }
    const bool hasTitle = !state_->title.empty();
    int titleWidth = 0;
    if (hasTitle) {
        plat::Font font = this->font();
        font.name = os->ffontname;
        setFont(font);
        setFontSize(os->fontsize(kTitlePoints));
        // Measured in the font and size that Paint uses, so the column is wide enough for the
        // drawn title.
        titleWidth = fontman->TextWidth(os->ffontname, os->fontsize(kTitlePoints), state_->title);
    }
    const TpanelLayout layout =
        TbuttonPanelState::layout(widths, hasTitle, titleWidth, [](int pixels) { return os->gp(pixels); });
    const std::string current = project ? project->fname : std::string();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const plat::Rect& r = layout.buttons[i];
        a[i]->setBounds(r.left, r.top, r.width(), r.height());
        // The button of the project already open is disabled. The texts must match exactly; with
        // no project, current is empty and a button without a command is disabled.
        a[i]->setEnabled(a[i]->value != current);
    }
    placeAt(layout.width, layout.height);
    setVisible(true);
}

// Without a parent, or with a corner name that place does not know, the bounds stay as they were.
void TbuttonPanel::placeAt(int w, int h) {
    if (!parent()) return;
    const plat::Rect client = parent()->clientRect();
    plat::Rect bounds;
    if (TbuttonPanelState::place(state_->align, w, h, client.width(), client.height(), bounds))
        setBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
}

void TbuttonPanel::doclick(TObject* sender) {
    std::string s;
    // The test for null matters: with no page lp is null too, and a null sender would match it and
    // be dereferenced.
    if (sender && sender == lp)
        s = lp->key;
    else if (const auto* b = dynamic_cast<const TQVbutton*>(sender))
        s = b->value;
    const TpanelAction action = TbuttonPanelState::action(s);
    if (action.kind == TpanelAction::Kind::none) return;
    // From the loop: what the click starts (another project) may free the clicked button.
    plat::Timer::singleShot(0, [this, action, alive = std::weak_ptr<bool>(alive_)] {
        // alive_ is released with the panel, so the weak pointer no longer locks and run is not
        // called on a freed object. The action is captured by value for the same delay.
        if (alive.lock()) run(action);
    });
}

void TbuttonPanel::run(const TpanelAction& action) {
    switch (action.kind) {
        case TpanelAction::Kind::macro:
            // The text is stored before the event fires, because the handler receives only the
            // panel and reads it from there.
            key = action.text;
            if (onMacro) onMacro(this);
            break;
        case TpanelAction::Kind::loadProject:
            projectToLoad = action.text;
            if (onLoadProject) onLoadProject(this);
            break;
        case TpanelAction::Kind::launch: os->Launch(action.text, "", false); break;
        case TpanelAction::Kind::view: os->ViewFile(action.text); break;
        case TpanelAction::Kind::none: break;
    }
}

void TbuttonPanel::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(state_->colour);
    canvas.fillRect(clientRect());
    if (state_->title.empty()) return;
    canvas.setFontName(os->ffontname);
    canvas.setFontSize(os->fontsize(kTitlePoints));
    // layout starts the buttons at y = 4 + 16 = 20 when there is a title, which leaves this strip
    // free.
    fontman->TopTextOut(canvas, 4, 4, state_->title);
}
