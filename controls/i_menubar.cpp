/*
 * Draws a flat menu bar with its buttons and opens copies of the main menu's sub-menus as pop-ups.
 * setMenu makes the buttons; a click leads to openMenu, which builds the copies with copyOf and
 * waits while the pop-up runs. Meanwhile the timer calls watchMouse, which notes another button
 * under the mouse in pending and closes the pop-up, and openMenu then opens that button's menu. A
 * chosen copy finds its source item through tag, so the main menu's items must outlive the buttons
 * and the open pop-up.
 */
#include "controls/i_menubar.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kGrey = 0x808080, kBlue = 0xFF0000, kHover = 0xDCDCDC;
constexpr TColor kMenu = 0xF0F0F0;
constexpr int kItemHeight = 20;

TColor barColour() { return Tos::FadeColour(kMenu, kWhite, 20); }

std::string withoutAmpersands(const std::string& caption) { return replaceAll(caption, "&", ""); }

// Bytes of the UTF-8 character that starts with the lead byte.
std::size_t charLength(unsigned char lead) {
    // Tested from the highest value down, because a lead byte of 0xF0 would also pass the lower
    // tests. A byte of 0xC3 gives 2.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Underlines the letter after the caption's "&" on the line y, the text starting at x.
void underlineAccelerator(plat::Canvas& c, const std::string& caption, int x, int y, TColor colour) {
    // A caption without "&", or with it at the very end, gets no line. For "E&xit" the line runs
    // from the width of "E" to the width of "Ex", which fits the text drawn without the ampersand.
    const std::size_t k = caption.find('&');
    if (k == std::string::npos || k + 1 >= caption.size()) return;
    const std::string before = caption.substr(0, k);
    const std::string letter = caption.substr(k + 1, charLength(static_cast<unsigned char>(caption[k + 1])));
    c.setPenColour(colour);
    c.setPenWidth(1);
    c.polyline({{x + c.textWidth(before), y}, {x + c.textWidth(before + letter), y}});
}

void programFont(plat::Canvas& c) {
    // Starting from a default font drops styles the canvas may still carry, and replaces its font
    // colour too, so callers set the colour afterwards.
    c.setFont(plat::Font{});
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize());
}

// Half the visual height of the program font, rounded, + 1: the underline's offset below the middle.
int underlineOffset() {
    plat::Bitmap scratch(1, 1);
    plat::Canvas c(scratch);
    programFont(c);
    // With ascent 12, descent 3 and internal leading 2 the result is 13 / 2 = 6.5, rounded to 7,
    // plus 1 = 8.
    const plat::TextMetrics m = c.textMetrics();
    return static_cast<int>(std::lround((m.ascent + m.descent - m.internalLeading) / 2.0)) + 1;
}

int textTop(plat::Canvas& c, int top, int bottom) {
    const plat::TextMetrics m = c.textMetrics();
    return (top + bottom) / 2 - (m.ascent + m.descent) / 2;
}

}  // namespace

// ---------------------------------------------------------------- TQVmenuButton

TQVmenuButton::TQVmenuButton(plat::Control* aowner) : TqvControl(aowner), yu(underlineOffset()) {
    bm = std::make_unique<plat::Bitmap>(1, os->gp(18));
    setBounds(0, 0, bm->width(), bm->height());
}

TQVmenuButton::~TQVmenuButton() = default;

void TQVmenuButton::setcap(const std::string& value) {
    fcap = value;
    int w = 0;
    {
        // The inner block ends the canvas's life before the bitmap it draws on is resized.
        plat::Canvas c(*bm);
        programFont(c);
        w = c.textWidth(withoutAmpersands(fcap)) + os->gp(8);
    }
    bm->setSize(w, bm->height());
    const plat::Rect b = boundsRect();
    setBounds(b.left, b.top, w, b.height());
    redraw();
}

void TQVmenuButton::setdown(bool value) {
    // Stores the state without drawing it; callers follow with redraw to show it.
    fdown = value;
}

void TQVmenuButton::redraw() {
    {
        plat::Canvas c(*bm);
        // A pressed button moves its text 1 pixel right and down, through s.
        const int w = bm->width(), h = bm->height(), s = fdown ? 1 : 0;
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(fover ? kHover : barColour());
        c.fillRect({0, 0, w, h});
        programFont(c);
        c.setFontColour(fdown || fover ? kBlue : kBlack);
        c.setBrushStyle(plat::BrushStyle::Clear);
        c.textOut(4 + s, textTop(c, s, h + s), withoutAmpersands(fcap));
        underlineAccelerator(c, fcap, 4, h / 2 + yu, kGrey);
        if (fdown || fover) {
            // Light above and dark below looks raised; swapping the two looks pressed.
            c.setPenColour(fdown ? kGrey : kWhite);
            c.polyline({{0, h}, {0, 0}, {w - 1, 0}});
            c.setPenColour(fdown ? kWhite : kGrey);
            c.polyline({{w - 1, 0}, {w - 1, h - 1}, {0, h - 1}});
        }
    }
    invalidate();
}

void TQVmenuButton::Paint(plat::Canvas& canvas) {
    canvas.copyRect(clientRect(), *bm, clientRect(), plat::Canvas::srcCopy);
}

void TQVmenuButton::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    // One redraw on entry is enough; MouseLeave clears the flag for the next entry.
    if (fover) return;
    fover = true;
    redraw();
}

void TQVmenuButton::MouseLeave() {
    TqvControl::MouseLeave();
    fover = false;
    redraw();
}

// ---------------------------------------------------------------- TQVmenuBar

TQVmenuBar::TQVmenuBar(plat::Control* aowner) : TqvControl(aowner), yu(underlineOffset()) {
    setColour(barColour());
    timer.setEnabled(false);
    timer.setInterval(50);
    timer.onTimer = [this](plat::Object*) { watchMouse(); };
}

TQVmenuBar::~TQVmenuBar() = default;

void TQVmenuBar::setMenu(plat::MainMenu* value) {
    fmenu = value;
    if (!fmenu) return;
    fmenu->ownerDraw = true;
    // With gaps of 2 and buttons 40 and 50 wide, the buttons start at 2 and 44 and the bar becomes
    // 96 wide.
    int x = os->gp(2);
    for (const auto& item : fmenu->items()) {
        if (!item->visible) continue;
        auto* button = new TQVmenuButton(this);
        button->setcap(item->caption);
        button->onClick = [this, button](plat::Object*) { openMenu(*button); };
        button->setBounds(x, 1, button->width(), button->height());
        button->mi = item.get();
        a.push_back(button);
        x += button->width() + os->gp(2);
    }
    const plat::Rect b = boundsRect();
    setBounds(b.left, b.top, x, b.height());
}

void TQVmenuBar::closemenu() {
    // This just asks the pop-up to end; openMenu, still waiting in popup, frees it.
    if (m) m->close();
}

void TQVmenuBar::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
}

plat::Rect TQVmenuBar::screenBounds(const TQVmenuButton& button) const {
    const plat::Rect b = button.boundsRect();
    const plat::Point topLeft = clientToScreen({b.left, b.top});
    return {topLeft.x, topLeft.y, topLeft.x + b.width(), topLeft.y + b.height()};
}

void TQVmenuBar::openMenu(TQVmenuButton& button) {
    but = &button;
    menuBox = screenBounds(button);
    // Runs before the copies are made, so changes the handler makes to the sub-items show up in
    // this drop-down.
    if (onPopulate) onPopulate(button.mi);
    button.setdown(true);
    button.redraw();
    m = std::make_unique<plat::PopupMenu>();
    m->ownerDraw = fmenu->ownerDraw;
    for (const auto& item : button.mi->items())
        if (item->visible) m->add(copyOf(*item));
    timer.setEnabled(true);
    m->popup(menuBox.left, menuBox.bottom);
    timer.setEnabled(false);
    // The copies stay alive while waiting events run, because a click handled here still reads its
    // copy's tag.
    plat::Application::processEvents(0);
    os->delay(20);
    m.reset();
    button.setdown(false);
    button.redraw();
    // Set by watchMouse while this menu was open. It is cleared first, or the next click on this
    // button would switch again. The next menu opens from inside this call, after the old pop-up
    // is gone.
    if (TQVmenuButton* next = button.pending) {
        button.pending = nullptr;
        openMenu(*next);
    }
}

std::unique_ptr<plat::MenuItem> TQVmenuBar::copyOf(plat::MenuItem& source) {
    // This changes the main menu's own item, not the copy.
    if (source.hasVisibleItems()) source.onClick = {};  // a parent is never clicked itself
    auto copy = std::make_unique<plat::MenuItem>(source.caption);
    copy->onClick = [this](plat::Object* sender) { chosen(sender); };
    copy->tag = &source;
    copy->checked = source.checked;
    copy->enabled = source.enabled;
    copy->shortcut = source.shortcut;
    copy->helpContext = source.helpContext;
    copy->hint = source.hint;
    // Items that draw themselves keep their handlers, and separators get whatever the source has,
    // even none; the rest are drawn and measured by the bar.
    if (source.onDrawItem || source.caption == "-") {
        copy->onDrawItem = source.onDrawItem;
        copy->onMeasureItem = source.onMeasureItem;
    } else {
        copy->onDrawItem = [this](plat::Object* s, plat::Canvas& c, const plat::Rect& r, bool selected) {
            drawItem(s, c, r, selected);
        };
        copy->onMeasureItem = [this](plat::Object* s, plat::Canvas& c, int& w, int& h) { measureItem(s, c, w, h); };
    }
    copy->onAdvancedDrawItem = source.onAdvancedDrawItem;
    for (const auto& sub : source.items())
        if (sub->visible) copy->add(copyOf(*sub));
    return copy;
}

void TQVmenuBar::chosen(plat::Object* sender) {
    timer.setEnabled(false);  // the menu has closed: no other one opens from here
    plat::MenuItem* source = static_cast<plat::MenuItem*>(sender)->tag;
    if (!source || !source->onClick) return;
    // Raises the button and lets it repaint before the handler runs, which may take long. The
    // source pointer was read beforehand, so the copy is not needed after this.
    if (but && but->down()) {
        but->setdown(false);
        but->redraw();
        plat::Application::processEvents(0);
    }
    source->onClick(source);
}

void TQVmenuBar::watchMouse() {
    const plat::Point p = plat::Application::cursorPos();
    for (TQVmenuButton* button : a) {
        const plat::Rect b = screenBounds(*button);
        const bool under = p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom;
        // The pressed button owns the open menu and is skipped. For another one, pending must be
        // set before the menu closes, since openMenu looks at it once popup has returned.
        if (!under || button->down()) continue;
        if (but) but->pending = button;
        closemenu();
        return;
    }
}

void TQVmenuBar::measureItem(plat::Object* sender, plat::Canvas& c, int& width, int& height) {
    const auto& item = *static_cast<plat::MenuItem*>(sender);
    programFont(c);
    // A caption 60 wide with a shortcut 30 wide gives 60 + 8 + 30 + 4 = 102.
    width = c.textWidth(withoutAmpersands(item.caption)) + 8;
    if (!item.shortcut.empty()) width += c.textWidth(item.shortcut) + 4;
    height = kItemHeight;
}

void TQVmenuBar::drawItem(plat::Object* sender, plat::Canvas& c, const plat::Rect& rect, bool selected) {
    const auto& item = *static_cast<plat::MenuItem*>(sender);
    c.setBrushStyle(plat::BrushStyle::Solid);
    // No brush colour is set here, so the fill uses the one the canvas arrives with. The font
    // colour is likewise taken from the canvas, and must be read before programFont replaces the
    // font.
    c.fillRect(rect);
    const int fontColour = c.fontColour();
    programFont(c);
    c.setFontColour(fontColour);
    c.setBrushStyle(plat::BrushStyle::Clear);
    c.textOut(rect.left + 4, textTop(c, rect.top, rect.bottom), withoutAmpersands(item.caption));
    // A selected item's line takes the text colour, so that it stands out from the background as
    // the text does.
    underlineAccelerator(c, item.caption, rect.left + 4, (rect.top + rect.bottom) / 2 + yu,
                         selected ? fontColour : kGrey);
}
