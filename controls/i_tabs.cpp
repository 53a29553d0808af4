/*
 * Draws a row of tabs into an off-screen bitmap, shows the page of the chosen tab below it, and
 * takes tabs and windows from other programs through a channel. Selections go through setSel,
 * whether they come from a click, the first add or a frame of the channel. It switches the pages
 * and then has redrawtabs lay out, draw and invalidate the row, which Paint copies to the screen.
 * Layout keeps an unscrolled place for a tab and derives its visible box from firstTab, so
 * scrolling needs no new measuring. Mouse handling relies on those boxes and is therefore only
 * right after a layout.
 */
#include "controls/i_tabs.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "controls/i_button.h"
#include "controls/i_pophint.h"
#include "controls/i_tabframe.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/foreign_window.h"
#include "platform/form.h"
#include "platform/local_channel.h"
#include "style/i_gradient.h"

namespace {

// Red sits in the low byte and blue in the high one, so 0x0000FF is red and 0x400000 a dark blue.
constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0, kGrey = 0x808080, kRed = 0x0000FF;
constexpr TColor kDarkNavy = 0x400000, kEmbossGrey = 0xB4B4B4, kHintYellow = 0xE6FFFF;

// A tab with a small bevel at the top left and one of the pen width plus one at the top right.
void tabRectangle(plat::Canvas& c, int left, int top, int right, int bottom, int pw) {
    c.polygon({{left, bottom},
               {left, top + 2},
               {left + 2, top},
               {right - pw - 1, top},
               {right, top + pw + 1},
               {right, bottom - 1},
               {left, bottom - 1}});
}

// Left and top count as inside, right and bottom do not: a box from 2 to 44 holds x = 43 but not
// 44.
bool contains(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// ---------------------------------------------------------------- Ttab

Ttab::Ttab(Ttabs* host) : fhost(host) {}

Ttab::~Ttab() {
    try {
        if (fpage) fpage->setParent(nullptr);
    } catch (const std::exception&) {
        // nothing may leave a destructor; the page goes with its window
    }
}

// The old page is unparented before the new one is taken, and null just detaches it. From here on
// the caller still owns the old page. The tab's selected flag decides visibility, so a page set on
// a tab in the background stays hidden until showSelectedPages shows it.
void Ttab::setPage(plat::Control* value) {
    try {
        if (fpage) fpage->setParent(nullptr);
        fpage = value;
        if (!value) return;
        value->setParent(fhost);
        value->setBounds(1, fhost->tabHeight, fhost->width() - 2, fhost->height() - fhost->tabHeight);
        value->setVisible(selected);
    } catch (const std::exception&) {
        // a page that cannot be placed keeps its old place; the tab holds it all the same
    }
}

// ---------------------------------------------------------------- Ttabs

Ttabs::Ttabs(TObject* aowner)
    : TownedControl(aowner),
      tabHeight(os->gp(20)),
      backcolour2(Tos::FadeColour(kWhite, kBlack, 2)) {
    g = std::make_unique<Tgradient>();
    // One pixel wide for now; resizeStep gives it the strip's width once there is a parent.
    bm = std::make_unique<plat::Bitmap>(1, tabHeight);
    setColour(kWhite);
    leftBut = new TQVbutton(this);
    rightBut = new TQVbutton(this);
    for (auto [button, option, step] : {std::tuple{leftBut, 3, -1}, std::tuple{rightBut, 4, 1}}) {
        button->option = option;
        button->bold = true;
        button->autoSize = false;
        button->setVisible(false);
        // The step is copied into the handler, as the loop variable is gone by the time a button
        // is clicked.
        button->onClick = [this, step = step](TObject*) { scroll(step); };
    }
    channel = std::make_unique<plat::LocalChannel>("Ttabs", [this](std::string_view frame) { return answerFrame(frame); });
}

// Clearing here unparents the pages while the strip's own members still exist.
Ttabs::~Ttabs() { clear(); }

Ttab* Ttabs::add(const std::string& name) { return add(name, "", 0); }

Ttab* Ttabs::add(const std::string& name, int id) { return add(name, "", id); }

// The returned tab belongs to the strip and is good until clear(). Its address survives later
// adds, because the list holds pointers and only those move when it grows.
Ttab* Ttabs::add(const std::string& name, const std::string& hint, int id) {
    auto tab = std::make_unique<Ttab>(this);
    tab->index = getcount();
    tab->id = id;
    tab->hoverCaption = hint;
    Ttab* added = tab.get();
    Entry entry;
    entry.caption = name;
    entry.tab = std::move(tab);
    list.push_back(std::move(entry));
    // The tab must be in the list by now, as showSelectedPages finds the tab to mark by walking
    // the list.
    if (list.size() == 1) setSel(added);
    // resizeStep resets this too, but it returns early while the strip has no parent.
    firstTab = 0;
    resizeStep();
    return added;
}

void Ttabs::clear() {
    hideHint();
    // The click handler of a picture hint captures a tab pointer, so it has to go before the tabs
    // are freed.
    if (ph) ph->onClick = nullptr;
    list.clear();
    firstTab = 0;
    fsel = foldsel = hit = nullptr;
}

// An index out of range gives null here, while getname and setname throw for it.
Ttab* Ttabs::gettab(int index) const {
    return index >= 0 && index < getcount() ? list[static_cast<std::size_t>(index)].tab.get() : nullptr;
}

const std::string& Ttabs::getname(int index) const { return list.at(static_cast<std::size_t>(index)).caption; }

// Nothing is redrawn, but the next layout measures the new caption, since the caption is part of
// the key in measure.
void Ttabs::setname(int index, const std::string& value) { list.at(static_cast<std::size_t>(index)).caption = value; }

// Makes a tab the selected one; null is ignored. Choosing the tab that is already selected runs
// the whole sequence again, with onLeave and onTab. What selectSteps throws is reported here and
// does not reach the caller.
void Ttabs::setSel(Ttab* value) {
    if (!value) return;
    // From the first selection on, the strip has a real line colour, so the -1 case in
    // drawBackground serves only a strip without one.
    baseLineColour = value->baseLineColour == -1 ? kSilver : value->baseLineColour;
    if (ph) {
        hideHint();
        plat::Application::processEvents(0);
        hit = nullptr;
    }
    // Passed by reference so that the label outlives the unwinding of selectSteps and can name the
    // step that failed.
    std::string step = "a";
    try {
        // A page can be built on first use: the event fires only while the tab has none. If it
        // throws, the method returns before fsel changes and the old selection stands.
        if (!value->page() && value->onNeedPage) {
            try {
                value->onNeedPage(value);
            } catch (const std::exception&) {
                return;
            }
        }
        selectSteps(value, step);
    } catch (const std::exception&) {
        yo("tabs setsel 2: " + step);
    }
}

// The order matters to the owner's events: onLeave and onPreSelect still see the old selection,
// onTab sees the new one with its page shown and the row drawn, and onPageShown comes last, after
// waiting events have been handled. Throws from onLeave, onTab, the host's refresh and reenter are
// caught on the spot, so the later steps still run; other throws end the sequence.
void Ttabs::selectSteps(Ttab* value, std::string& step) {
    foldsel = fsel;
    if (foldsel) {
        if (foldsel->onLeave) {
            try {
                foldsel->onLeave(foldsel);
            } catch (const std::exception&) {
                yo("bb");
            }
        }
        if (foldsel->page()) foldsel->page()->setVisible(false);
    }
    step = "a-a1";
    if (onPreSelect) onPreSelect(value);
    fsel = value;
    step = "a1";
    showSelectedPages(value, step);
    step = "b";
    redrawtabs();
    // The boxes are fresh from redrawtabs, which the scroll test needs. The limit is the left edge
    // of the arrows, so the selected tab does not end up beneath them.
    if (fextent > width() && width() > 100) scrollToSelected(arrowsLeft());
    step = "c";
    try {
        if (onTab) onTab(value);
    } catch (const std::exception&) {
        // the selection stands whatever the owner's event does
    }
    step = "c1";
    if (auto* host = dynamic_cast<TtabHost*>(value->page())) {
        try {
            host->refresh();
        } catch (const std::exception&) {
            yo("tabs setsel");
        }
    }
    step = "e";
    if (value->onResize) value->onResize(value);
    step = "ee";
    if (auto* own = dynamic_cast<TqvControl*>(value->page()); own && own->visible()) {
        try {
            own->reenter();
        } catch (const std::exception&) {
            yo("tabs set sel 4 reenter page");
        }
    }
    step = "f";
    plat::Application::processEvents(0);
    if (onPageShown) onPageShown(value);
}

// Sets the selected flag on the whole list, so that just one tab carries it, and shows or hides
// the pages to match. onPreDisplay fires while the page is still hidden and can prepare it.
void Ttabs::showSelectedPages(Ttab* value, std::string& step) {
    for (const Entry& e : list) {
        Ttab& tab = *e.tab;
        tab.selected = &tab == value;
        if (tab.page()) {
            step = "a2" + std::to_string(tab.index);
            if (tab.selected && tab.onPreDisplay) tab.onPreDisplay(tab.page());
            step = "a3" + std::to_string(tab.index);
            tab.page()->setVisible(tab.selected);
        }
        // Selecting a disabled tab enables it. redrawtabs depends on this: when it replaces a
        // disabled selection, the nested call finds an enabled one and draws.
        if (tab.selected) tab.enabled = true;
        // Tabs sharing a group above 0 take turns: with tabs 1 and 2 in group 5, selecting tab 2
        // disables tab 1, which then drops out of the row.
        if (value->group > 0 && tab.group == value->group) tab.enabled = tab.selected;
    }
}

// Each step moves the boxes alone; the row is drawn once at the end.
void Ttabs::scrollToSelected(int limit) {
    // With a limit of 272 and a selected tab that lies unscrolled at 280 to 330, a first tab at 48
    // puts its right edge at 282, still too far; the next, at 100, puts it at 230 and the loop
    // stops.
    if (!fsel || fsel->tabbox.right <= limit) return;
    while (fsel->tabbox.right > limit && firstTab < getcount() - 1) {
        ++firstTab;
        placeBoxes();
    }
    redrawtabs();
}

void Ttabs::redraw() { resizeStep(); }

// Does nothing until the strip has a parent. The row goes first, then the pages of all tabs,
// hidden ones included, so that a later selection shows a page already sized. A page that cannot
// be placed is reported by its class name and the others still get their bounds.
void Ttabs::resizeStep() {
    if (!bm || !parent()) return;
    try {
        firstTab = 0;
        bm->setSize(std::max(1, width()), tabHeight);
        redrawtabs();
        if (fsel && width() > 300) scrollToSelected(width());
        for (const Entry& e : list) {
            if (!e.tab->page()) continue;
            plat::Control& page = *e.tab->page();
            try {
                page.setBounds(1, tabHeight, width() - 2, height() - tabHeight - 1);
            } catch (const std::exception&) {
                yo(plat::Object::classNameOf(page));
            }
            if (e.tab->onResize) e.tab->onResize(e.tab.get());
        }
        placeArrows();
    } catch (const std::exception&) {
        errmsg(*this, "Ttabs resize");
    }
}

// The two arrows are each 0.7 of the row's height wide: at height 20 that is 14, so in a strip 300
// wide they start at 272. placeArrows uses the same width, and the two must agree.
int Ttabs::arrowsLeft() const { return width() - 2 * roundEven(tabHeight * 0.7); }

void Ttabs::placeArrows() {
    const int a = roundEven(tabHeight * 0.7);
    leftBut->setBounds(width() - 2 * a, 0, a, tabHeight);
    rightBut->setBounds(width() - a, 0, a, tabHeight);
}

void Ttabs::redrawtabs(TObject*) { redrawtabs(); }

// Lays out and paints the row into the bitmap; the screen follows with the next Paint. Boxes are
// computed before drawing and before the arrows, which show only when fextent exceeds the strip's
// width.
void Ttabs::redrawtabs() {
    // A disabled tab has no place in the row, so the first enabled one is selected instead. setSel
    // redraws by itself, hence the return. With no enabled tab the row is drawn empty.
    if (fsel && !fsel->enabled) {
        const auto first = std::find_if(list.begin(), list.end(), [](const Entry& e) { return e.tab->enabled; });
        if (first != list.end()) return setSel(first->tab.get());
    }
    if (bm->width() < width() || bm->height() != tabHeight) bm->setSize(std::max(1, width()), tabHeight);
    plat::Canvas c(*bm);
    plat::Font font;
    const bool istok = os->fontname() == "Muli" && !fontman->getFontName("Istok Web").empty() &&
                       fontman->getFontName("Istok Web") == "Istok Web";
    font.name = istok ? "Istok web" : os->fontname();
    c.setFont(font);
    c.setFontSize(os->fontsize());
    c.setFontColour(kBlack);
    drawBackground(c);
    layoutBoxes(c, os->gp(tight ? 4 : 6), tight ? 2 : 4);
    for (const Entry& e : list)
        if (e.tab->enabled && e.tab->tabbox.right >= 0 && e.tab->tabbox.left < bm->width()) drawTab(c, e);
    const bool arrows = width() < fextent;
    leftBut->setVisible(arrows);
    rightBut->setVisible(arrows);
    const auto last = std::find_if(list.rbegin(), list.rend(), [](const Entry& e) { return e.tab->enabled; });
    // Right scrolling stays possible while the last enabled tab reaches beyond the arrows' left
    // edge.
    rightBut->setEnabled(last != list.rend() && last->tab->tabbox.right > arrowsLeft());
    leftBut->setEnabled(firstTab > 0);
    if (onPostDraw) onPostDraw(c);
    invalidate({0, 0, width(), tabHeight});
}

void Ttabs::drawBackground(plat::Canvas& c) {
    const int w = bm->width();
    c.setBrushColour(backcolour);
    c.fillRect({0, 0, w, tabHeight});
    g->gradBox(c, {0, tabHeight / 2, w, tabHeight}, backcolour, backcolour2);
    c.setBrushColour(baseLineColour == -1 ? Tos::FadeColour(backcolour2, kDarkNavy, 3) : baseLineColour);
    c.fillRect({0, tabHeight - 1, w, tabHeight});
}

// Measures a caption only when its text, bracket text, font or size has changed, as redraws are
// far more frequent. The separator keeps "ab" with "c" apart from "a" with "bc", and since it is
// in every key, a new entry with an empty measuredFor is measured.
int Ttabs::measure(plat::Canvas& c, Entry& e) const {
    const std::string key = e.caption + '\x1f' + e.tab->dynaCaption + '\x1f' + c.font().name + '\x1f' +
                            std::to_string(c.fontSize());
    if (key == e.measuredFor) return e.textWidth;
    e.textWidth = e.tab->dynaCaption.empty() ? c.textWidth(e.caption)
                                             : fontman->BracketTextWidth(c, e.caption, e.tab->dynaCaption);
    e.measuredFor = key;
    return e.textWidth;
}

void Ttabs::layoutBoxes(plat::Canvas& c, int margin, int gap) {
    int x = 2;
    for (Entry& e : list) {
        Ttab& tab = *e.tab;
        if (!tab.enabled) continue;
        // With margin 6 and gap 4, a caption 30 wide gets the box 2 to 44 and the next tab starts
        // at 48. An empty caption gets a square: 16 by 16 at height 20.
        const int right = e.caption.empty() ? x + tabHeight - 4 : x + measure(c, e) + 2 * margin;
        tab.tabbox = {x, 4, right, tabHeight};
        tab.leftx = x;
        x = right + gap;
    }
    fextent = x - 4;
    placeBoxes();
}

// Positions come from leftx, which stays untouched, so repeated calls do not add up. With tabs at
// 2 and 48 and firstTab 1, the shift is 48: the first moves to -46 and the second to 0.
void Ttabs::placeBoxes() {
    const Ttab* first = gettab(firstTab);
    const int shift = firstTab > 0 && first ? first->leftx : 0;
    for (const Entry& e : list) {
        Ttab& tab = *e.tab;
        if (!tab.enabled) continue;
        const int w = tab.tabbox.width();
        tab.tabbox.left = tab.leftx - shift;
        tab.tabbox.right = tab.tabbox.left + w;
    }
}

void Ttabs::drawTab(plat::Canvas& c, const Entry& e) {
    const Ttab& tab = *e.tab;
    const plat::Rect& b = tab.tabbox;
    const bool grey = tab.grayed || grayed;
    c.setBrushStyle(plat::BrushStyle::Solid);
    if (tab.selected) {
        c.setPen(plat::Pen{});
        c.setPenWidth(1);
        c.setPenColour(grey ? kSilver : tab.selectColour >= 0 ? tab.selectColour : highLightColour);
        c.setBrushColour(os->selColour);
        tabRectangle(c, b.left + 1, b.top + 1, b.right - 1, b.bottom, 1);
        c.setFontColour(kWhite);
    } else {
        if (grey) {
            c.setPen(Tos::dottedpen(kSilver));
        } else {
            c.setPen(plat::Pen{});
            c.setPenWidth(1);
            c.setPenColour(kGrey);
        }
        c.setBrushColour(e.caption.empty() ? tab.tabcolour : Tos::FadeColour(tab.tabcolour, kBlack, 2));
        tabRectangle(c, b.left, b.top, b.right, b.bottom, 1);
        c.setFontColour(grey ? kGrey : tab.fontcolour);
    }
    if (e.caption.empty()) {
        // An empty caption is drawn as a plus sign. For a box of 16, v is 8, o is 1 and p is 7,
        // which gives two crossing bars 8 long and 2 thick.
        const int v = b.width() / 2, o = v / 6, p = v - o;
        c.setBrushColour(tab.fontcolour);
        c.fillRect({b.left + 4 * o, b.top + p, b.right - 4 * o, b.bottom - p});
        c.fillRect({b.left + p, b.top + 4 * o, b.right - p, b.bottom - 4 * o});
        return;
    }
    const int x = (b.left + b.right - e.textWidth) / 2, y = (b.top + b.bottom) / 2;
    const plat::TextMetrics m = c.textMetrics();
    auto caption = [&](int dx, int dy) {
        if (tab.dynaCaption.empty())
            c.textOut(x + dx, y + dy - (m.ascent + m.descent) / 2, e.caption);
        else
            fontman->VcentredBracketText(c, x + dx, y + dy, e.caption, tab.dynaCaption);
    };
    // Without the clear brush the text background would cover the tab, and the grey copy would
    // cover the white one set a pixel lower right for the embossed look.
    c.setBrushStyle(plat::BrushStyle::Clear);
    if (grey) {
        c.setFontColour(kWhite);
        caption(1, 1);
        c.setFontColour(kEmbossGrey);
    }
    caption(0, 0);
}

// Copies only up to the arrows while they show. The hover tint goes on the canvas and not into the
// bitmap, so a change of hit needs just an invalidate.
void Ttabs::Paint(plat::Canvas& canvas) {
    const int right = leftBut->visible() ? arrowsLeft() : width();
    canvas.copyRect({0, 0, right, tabHeight}, *bm, {0, 0, right, tabHeight}, plat::Canvas::srcCopy);
    if (hit) os->blend->Tint(canvas, hit->tabbox, kRed, 3);
    if (onPostPaint) onPostPaint(canvas);
    if (fsel && fsel->onPostPaint) fsel->onPostPaint(canvas);
}

void Ttabs::SetBounds(int left, int top, int width, int height) { setBounds(left, top, width + 1, height); }

void Ttabs::Resize() {
    plat::Control::Resize();
    resizeStep();
}

// The new height must be set before resizeStep, which derives the bitmap, pages and arrows from
// it; the children are told last.
void Ttabs::WndProc(plat::Message& message) {
    if (message.msg != rescaleMessage) return TownedControl::WndProc(message);
    tabHeight = os->gp(20);
    bm->setSize(bm->width(), tabHeight);
    resizeStep();
    for (plat::Control* child : controls()) child->Perform(rescaleMessage, 0, 0);
}

Ttab* Ttabs::tabAt(int x, int y) const {
    for (auto e = list.rbegin(); e != list.rend(); ++e)
        if (e->tab->enabled && !e->tab->grayed && contains(e->tab->tabbox, x, y)) return e->tab.get();
    return nullptr;
}

void Ttabs::MouseMove(plat::ShiftState shift, int x, int y) {
    TownedControl::MouseMove(shift, x, y);
    Ttab* now = tabAt(x, y);
    setHandpoint(now != nullptr);
    // The selected tab gives a hint only with alwaysShowHint, and a tab without hint text or
    // picture gives none.
    if (now && (now != fsel || now->alwaysShowHint) && (!now->hoverCaption.empty() || now->hoverBm))
        showHint(now);
    else
        hideHint();
    if (now == hit) return;
    hit = now;
    invalidate({0, 0, width(), tabHeight});
}

void Ttabs::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseDown(button, shift, x, y);
    hit = tabAt(x, y);
    if (button != plat::MouseButton::Right && hit) setSel(hit);
}

void Ttabs::MouseLeave() {
    TownedControl::MouseLeave();
    hit = nullptr;
    // A picture hint can be clicked to select its tab, so it stays while the cursor is over it.
    const bool overPicture = ph && ph->visible() && ph->bm &&
                             contains(ph->boundsRect(), plat::Application::cursorPos().x,
                                      plat::Application::cursorPos().y);
    if (!overPicture) hideHint();
    invalidate({0, 0, width(), tabHeight});
}

// Runs on each mouse move over a tab with a hint, so it returns early when the same text or
// picture is already up.
void Ttabs::showHint(Ttab* tab) {
    if (!ph) {
        ph = std::make_unique<TPopHint>(this);
        ph->withborder = true;
        ph->setColour(kHintYellow);
    }
    const plat::Point corner = clientToScreen({tab->tabbox.left, tab->tabbox.bottom});
    if (!tab->hoverBm) {
        if (ph->visible() && !ph->bm && ph->caption == tab->hoverCaption) return;
        ph->bm = nullptr;
        ph->onClick = nullptr;
        ph->show(corner.x, corner.y, tab->hoverCaption, nullptr);
        return;
    }
    if (ph->visible() && ph->bm == tab->hoverBm) return;
    ph->onClick = [this, tab](TObject*) { setSel(tab); };
    ph->showBelow(corner.x, corner.y, tab->hoverBm, tab->hoverCaption);
}

void Ttabs::hideHint() {
    if (!ph) return;
    ph->hide();
    ph->bm = nullptr;
}

// Steps over disabled tabs but stops at either end: of four tabs with the third disabled, a step
// right from firstTab 1 gives 3. The inner max keeps the range valid for an empty list, where
// firstTab stays 0.
void Ttabs::scroll(int step) {
    int i = firstTab + step;
    while (i > 0 && i < getcount() - 1 && !list[static_cast<std::size_t>(i)].tab->enabled) i += step;
    firstTab = std::clamp(i, 0, std::max(0, getcount() - 1));
    redrawtabs();
}

std::string Ttabs::channelName() const { return channel->listening() ? channel->name() : std::string(); }

std::int32_t Ttabs::answerFrame(std::string_view frame) {
    const auto f = readTabFrame(frame);
    if (!f) return 0;
    if (f->word == TtabFrame::addTab) {
        add(f->caption);
        return getcount() - 1;
    }
    // Compared before narrowing to int: index 3000000000 becomes -1, for which gettab gives null.
    Ttab* tab = gettab(f->tabIndex < getcount() ? static_cast<int>(f->tabIndex) : -1);
    if (!tab || !plat::foreignWindowsHostable()) return 0;
    auto* host = new TtabHost(this, f->window);
    // The host needs its bounds first, because the foreign window takes its size from them.
    host->setBounds(1, tabHeight, width() - 2, height() - tabHeight);
    if (!plat::hostForeignWindow(*host, f->window)) {
        delete host;
        return 0;
    }
    // Only an earlier host is freed, as hosts of this kind are made here; a page of the owner's is
    // just unparented. It is read before setPage replaces it and deleted after, since setPage
    // still unparents it.
    auto* previous = dynamic_cast<TtabHost*>(tab->page());
    tab->setPage(host);
    delete previous;
    if (tab->selected) host->refresh();
    return 0;
}

// ---------------------------------------------------------------- TtabHost

TtabHost::TtabHost(TObject* aowner, std::uint64_t window) : TownedControl(aowner), w(window) {}

// Also run on each selection of the tab. The result is not used, so a window that can no longer be
// hosted does not stop the selection.
void TtabHost::refresh() { plat::hostForeignWindow(*this, w); }

// ---------------------------------------------------------------- TtabPage

TtabPage::TtabPage(TObject* aowner) : TownedControl(aowner), ftabs(new Ttabs(this)) {}

// An empty strip is hidden, and it is this method that shows it again once there are tabs.
void TtabPage::Resize() {
    plat::Control::Resize();
    if (ftabs->getcount() == 0) {
        ftabs->setVisible(false);
    } else {
        ftabs->setVisible(true);
        // The strip is moved up by its row: at height 20 its top is -21, so the row lies above the
        // control's edge and only the pages are seen.
        if (hidetabs)
            ftabs->SetBounds(0, -(ftabs->tabHeight + 1), width(), height() + ftabs->tabHeight - bottomMargin);
        else
            ftabs->SetBounds(0, 0, width(), height() - bottomMargin);
    }
    if (onResize) onResize(this);
}

void TtabPage::WndProc(plat::Message& message) {
    if (message.msg != Ttabs::rescaleMessage) return TownedControl::WndProc(message);
    // The children go first, because Resize uses the strip's tabHeight, which changes in its own
    // handling of the message.
    for (plat::Control* child : controls()) child->Perform(Ttabs::rescaleMessage, 0, 0);
    Resize();
}
