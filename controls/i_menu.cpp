/*
 * Runs a scrolling menu as a modal borderless form, and a pop-up menu that signals its closing
 * through a helper window. PopUp fits the form to its items with layout and updateSize, then
 * ShowModal runs until finish sets a result. Painting goes to an off-screen bitmap, and the
 * drawing methods also store the title button and scroll bar boxes that the mouse handlers test,
 * so those follow what was last drawn. MouseMove turns a position into fover, an item index or a
 * negative code, and MouseUp turns fover into the result.
 */
#include "controls/i_menu.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/p_PopUpList.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/timer.h"

namespace {

constexpr TColor kBlack = 0, kWhite = 0xFFFFFF, kGrey = 0x808080, kDarkGrey = 0x404040;
constexpr TColor kMenu = 0xF0F0F0, kHighlight = 0xD77800, kHighlightText = 0xFFFFFF, kDialogBlue = 15386796;
constexpr int kEscape = 27;
constexpr int mrOk = 1, mrCancel = 2, mrButton = 6;

bool contains(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void edge(plat::Canvas& c, TColor first, TColor second, const plat::Rect& r) {
    c.setPenColour(first);
    c.polyline({{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}});
    c.setPenColour(second);
    c.polyline({{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
}

void centredText(plat::Canvas& c, int x, int top, int bottom, const std::string& text) {
    // Puts the text's middle on the band's middle: for 0 to 20 with ascent 12 and descent 3, the
    // top is 10 - 7 = 3.
    const plat::TextMetrics m = c.textMetrics();
    c.textOut(x, (top + bottom) / 2 - (m.ascent + m.descent) / 2, text);
}

}  // namespace

// ---------------------------------------------------------------- TQVmenu

TQVmenu::TQVmenu(plat::Control* aowner) : TqvDialogue(aowner), itemheight(os->gp(20)) {
    bm = std::make_unique<plat::Bitmap>(1, 1);
    setBorderless(true);
    setCursor(plat::Cursor::HandPoint);
    setBounds(boundsRect().left, boundsRect().top, os->gp(100), boundsRect().height());
}

TQVmenu::~TQVmenu() {
    setMouseCapture(false);
    bmCanvas.reset();
}

int TQVmenu::add(const std::string& caption, int id) {
    Tos::addListID(&items, caption, id);
    return 0;
}

plat::Canvas& TQVmenu::canvas() {
    // Made on first use and dropped when the bitmap is resized, so a reference from here must not
    // be kept across layout or draw.
    if (!bmCanvas) bmCanvas = std::make_unique<plat::Canvas>(*bm);
    return *bmCanvas;
}

int TQVmenu::scrollWidth() const { return os->gp(17); }

int TQVmenu::rowsShown() const {
    const int rows = maxcount > 0 ? std::min(items.count(), maxcount) : items.count();
    return std::min(rows, std::max(0, items.count() - topIndex));
}

void TQVmenu::Resize() {
    TqvDialogue::Resize();
    layout();
}

void TQVmenu::layout() {
    // setBounds below can bring on Resize, which calls layout again; the flag stops that inner
    // call.
    if (laying) return;
    const TscopedValue<bool> busy(laying, true);
    h0 = !caption().empty() || !buttonCaption.empty() ? os->gp(20) : 0;
    if (items.empty()) return;
    plat::Canvas& c = canvas();
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize());
    int w = 50;
    for (int i = 0; i < items.count(); ++i) {
        fitemindex = i;
        int iw = c.textWidth(items[i]) + 8, ih = itemheight;
        if (onMeasureItem) {
            onMeasureItem(this, c, iw, ih);
            // Rows share one height, so the tallest measured item sets it; layout never lowers it
            // again.
            itemheight = std::max(itemheight, ih);
        }
        w = std::max(w, iw);
    }
    const int n = maxcount > 0 ? std::min(items.count(), maxcount) : items.count();
    const plat::Rect b = boundsRect();
    // The extra 2 pixels are for the border: three rows of 20 under a title of 20 give 3 * 20 + 20
    // + 2 = 82.
    setBounds(b.left, b.top, w + 2, n * itemheight + h0 + 2);
    // The canvas draws on the bitmap and must go before the bitmap changes size; c is not valid
    // after this line.
    bmCanvas.reset();
    bm->setSize(width(), height());
    updateSize();
}

void TQVmenu::updateSize() {
    const int sw = scrollWidth();
    sbRect = {width() - sw - 1, h0 + 1, width() - 1, height()};
    fwidth = width() - sw;
    sbMax = items.count();
    sbPos = 0;
    topIndex = 0;
    const int room = height() - h0 - 2;
    // The bar appears when the rows do not fit, and takes its width from them instead of widening
    // the form. With 50 items and a page of 8, vstep is (50 - 8) / 10 = 4.
    if (room < items.count() * itemheight) {
        sbPage = room / itemheight;
        vstep = std::max(1, (items.count() - sbPage) / 10);
        showscroll = true;
    } else {
        sbPage = items.count();
        vstep = -1;
        fwidth = width();
        showscroll = false;
    }
}

void TQVmenu::scroll(int position) {
    // The last position still fills a page: 50 items and a page of 8 stop at 42. The inner max
    // keeps the upper bound from falling below 0, which std::clamp does not allow.
    const int p = std::clamp(position, 0, std::max(0, items.count() - sbPage));
    if (p == sbPos) return;
    sbPos = p;
    topIndex = std::clamp(p, 0, std::max(0, sbMax - sbPage));
    invalidate();
}

void TQVmenu::Paint(plat::Canvas& screen) {
    draw();
    screen.copyRect(clientRect(), *bm, clientRect(), plat::Canvas::srcCopy);
}

void TQVmenu::draw() {
    if (bm->width() != width() || bm->height() != height()) {
        bmCanvas.reset();
        bm->setSize(std::max(1, width()), std::max(1, height()));
    }
    plat::Canvas& c = canvas();
    c.setFontName(os->fontname());
    c.setFontSize(os->fontsize());
    drawFrame(c);
    drawTitle(c);
    drawRows(c);
    if (showscroll) drawScrollBar(c);
}

void TQVmenu::drawFrame(plat::Canvas& c) {
    const int w = width(), h = height();
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setPen(plat::Pen{});
    c.setPenWidth(1);
    c.setPenColour(kDarkGrey);
    c.setBrushColour(kMenu);
    c.rectangle({0, 0, w, h});
    edge(c, kWhite, kGrey, {1, 1, w - 2, h - 2});
    c.setPenColour(kGrey);
    c.polyline({{0, h - 1}, {0, 0}, {w, 0}});
}

void TQVmenu::drawTitle(plat::Canvas& c) {
    if (caption().empty()) return;
    const TColor band = Tos::FadeColour(kDialogBlue, kBlack, 30);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(band);
    c.fillRect({3, 3, width() - 4, h0 + 3});
    c.setBrushStyle(plat::BrushStyle::Clear);
    c.setFontColour(kWhite);
    centredText(c, 7, 3, h0 + 3, caption());
    // Emptied first, so that a title without a button leaves no old box for MouseMove to hit.
    buttonBox = {};
    if (buttonCaption.empty() || !onButton) return;
    buttonBox = {width() - c.textWidth(buttonCaption) - 13, 5, width() - 6, h0 + 1};
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(Tos::FadeColour(band, kWhite, 25));
    c.rectangle(buttonBox);
    c.setBrushStyle(plat::BrushStyle::Clear);
    centredText(c, buttonBox.left + 4, buttonBox.top, buttonBox.bottom, buttonCaption);
}

void TQVmenu::drawRows(plat::Canvas& c) {
    for (int n = 0; n < rowsShown(); ++n) {
        const int index = topIndex + n;
        const bool over = index == fover;
        plat::Rect r{1, itemheight * n + h0 + 1, fwidth - 1, itemheight * (n + 1) + h0 + 1};
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(over ? kHighlight : kMenu);
        c.fillRect(r);
        c.setFontColour(over ? kHighlightText : kBlack);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        // onDrawItem reads itemindex(), so painting changes fitemindex; MouseUp sets it anew from
        // fover.
        fitemindex = index;
        c.setBrushStyle(plat::BrushStyle::Clear);
        if (onDrawItem)
            onDrawItem(this, c, r, over);
        else
            centredText(c, r.left + 4, r.top, r.bottom, items[index]);
    }
}

void TQVmenu::drawScrollBar(plat::Canvas& c) {
    const plat::Rect& t = sbRect;
    const int w = t.width();
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setPenColour(kBlack);
    c.setBrushColour(kWhite);
    c.rectangle(t);
    upT = {t.left, t.top, t.right, t.top + w};
    downT = {t.left, t.bottom - w, t.right, t.bottom};
    c.rectangle(upT);
    c.rectangle(downT);
    plat::Font webdings;
    webdings.name = "Webdings";
    c.setFont(webdings);
    c.setFontSize(os->fontsize(11));
    c.setFontColour(kBlack);
    c.setBrushStyle(plat::BrushStyle::Clear);
    const int cx = (t.left + t.right) / 2 + 1;
    for (const auto& [ch, y] : {std::pair{"5", t.top + w / 2}, std::pair{"6", t.bottom - w / 2 - 3}})
        c.textOut(cx - c.textWidth(ch) / 2, y - (c.textMetrics().ascent + c.textMetrics().descent) / 2, ch);
    const int track = t.height() - 2 * w;
    // At least 1, because the drag loops in MouseMove advance by dy and would not end with 0.
    dy = std::max(1, track / items.count());
    // The remainder of the division lengthens the thumb so that it can reach the track's end: 127
    // pixels for 50 items give dy 2 and remainder 27, and at topIndex 42 with 8 rows the thumb
    // ends at 50 * 2 + 27 = 127.
    pageT = {t.left + 1, topIndex * dy + w + t.top, t.right - 1,
             (topIndex + rowsShown()) * dy + w + t.top + track % items.count()};
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setPenColour(kGrey);
    c.setBrushColour(dlgColour);
    c.rectangle(pageT);
}

void TQVmenu::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvDialogue::MouseMove(shift, x, y);
    // A full dy of travel scrolls one item and moves downy along, so leftover pixels count towards
    // the next step: with dy 3, a move of 8 scrolls twice and leaves 2. Returning early keeps
    // fover as it was when the drag began, which MouseUp relies on.
    if (dragging) {
        while (y - downy >= dy) {
            scroll(sbPos + 1);
            downy += dy;
        }
        while (downy - y >= dy) {
            scroll(sbPos - 1);
            downy -= dy;
        }
        return;
    }
    const int before = fover;
    inside = contains(clientRect(), x, y);
    fover = overNothing;
    if (inside && y >= h0 + 1) {
        setCursor(plat::Cursor::HandPoint);
        // Reverses the row boxes of drawRows: with h0 20 and rows of 20, y 65 gives 44 / 20 = 2,
        // the third row shown, and topIndex makes that an item index.
        fover = showscroll && x > fwidth ? overScrollBar : (y - h0 - 1) / itemheight + topIndex;
    } else if (inside && onButton && contains(buttonBox, x, y)) {
        fover = overButton;
        setCursor(plat::Cursor::Help);
    }
    if (fover != before) invalidate();
}

void TQVmenu::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvDialogue::MouseDown(button, shift, x, y);
    dragging = showscroll && contains(pageT, x, y);
    downy = y;
}

void TQVmenu::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvDialogue::MouseUp(button, shift, x, y);
    // The capture also delivers releases outside the menu; they cancel it, even at the end of a
    // drag.
    if (!contains(clientRect(), x, y)) return finish(mrCancel);
    MouseMove(shift, x, y);
    fitemindex = fover;
    if (fover == overScrollBar) {
        if (!dragging) clickScrollBar(y);
        dragging = false;
        // Using the scroll bar keeps the menu open, and it needs the capture so that a later
        // release outside still arrives.
        setMouseCapture(true);
        return;
    }
    // The bottom border pixel lies past the rows: with three rows of 20 and no title, y 61 gives
    // (61 - 1) / 20 = 3, one past the last item.
    if (fover >= items.count()) fitemindex = fover = overNothing;
    finish(fover >= 0 ? mrOk : fover == overButton ? mrButton : mrCancel);
}

void TQVmenu::clickScrollBar(int y) {
    // Arrows move one item, the track beside the thumb moves vstep, and a click on the thumb
    // itself changes nothing.
    if (y < upT.bottom)
        scroll(sbPos - 1);
    else if (y >= downT.top)
        scroll(sbPos + 1);
    else if (y < pageT.top)
        scroll(sbPos - vstep);
    else if (y >= pageT.bottom)
        scroll(sbPos + vstep);
}

bool TQVmenu::MouseWheel(plat::ShiftState shift, int delta, int x, int y) {
    TqvDialogue::MouseWheel(shift, delta, x, y);
    if (!showscroll) return false;
    scroll(std::min(sbMax, delta <= 0 ? sbPos + vstep : sbPos - vstep));
    return true;
}

void TQVmenu::KeyDown(int& key, plat::ShiftState shift) {
    if (key == kEscape) return finish(mrCancel);
    TqvDialogue::KeyDown(key, shift);
}

void TQVmenu::finish(int result) {
    setMouseCapture(false);
    if (result == mrCancel) fitemindex = -1;
    setModalResult(result);
}

bool TQVmenu::PopUp(int x, int y) {
    // Noted before ShowModal, since the menu then becomes the active form itself.
    plat::Control* focused = plat::Application::activeForm();
    const plat::Control* main = plat::Application::mainForm();
    winT = main ? main->boundsRect() : plat::screenRect();
    if (maxHeight == 0 && maxcount == 0) maxcount = 8;
    if (items.count() < maxcount) maxcount = items.count();
    const int rows = maxcount == 0 ? items.count() : maxcount;
    // Moves the menu up when it would end below the main window, but not past that window's top:
    // with a bottom of 600, eight rows of 20 and no title, y is at most 600 - 160 - 2 = 438.
    y = std::max(std::min(y, winT.bottom - rows * itemheight - h0 - 2), winT.top);
    setBounds(x, y, width(), height());
    layout();
    plat::Timer::singleShot(0, [this] { setMouseCapture(true); });  // once the modal loop shows it
    const int result = ShowModal();
    setMouseCapture(false);
    // Focus returns before onButton runs, so the handler can move it again. A button click still
    // makes PopUp return false.
    if (focused) focused->setFocus();
    if (result == mrOk) return true;
    if (result == mrButton && onButton) onButton(this);
    return false;
}

bool TQVmenu::PopUp(const plat::Control& but) {
    const plat::Rect b = but.boundsRect();
    // The bounds are relative to the parent, so the parent converts them; without one they are
    // taken as screen positions.
    const plat::Point p = but.parent() ? but.parent()->clientToScreen({b.left, b.bottom}) : plat::Point{b.left, b.bottom};
    return PopUp(p.x, p.y);
}

// ---------------------------------------------------------------- TPopUpMenu

TpopUpMenuWin::TpopUpMenuWin() : TownedControl(nullptr, Unparented{}) {}

void TpopUpMenuWin::WndProc(plat::Message& message) {
    if (message.msg != p_PopUpList::cm_PopupClosed) return TownedControl::WndProc(message);
    if (onClose) os->delay(50, onClose);
    TpopUpMenuWin* self = this;
    os->unassign(self, 0);
}

TPopUpMenu::~TPopUpMenu() { forgetDummy(); }

// A window the pop-up list was never told about stays ours to free.
void TPopUpMenu::forgetDummy() {
    if (dummy && p_PopUpList::win == dummy) {
        // Cleared before the delete so that the shared pointer is not left on freed memory.
        p_PopUpList::win = nullptr;
        delete dummy;
    }
    dummy = nullptr;
}

void TPopUpMenu::Popup(int X, int Y) {
    static int latest = 0;
    forgetDummy();
    dummy = new TpopUpMenuWin();
    dummy->onClose = onClose;
    p_PopUpList::win = dummy;
    menuOpen = true;
    // The counter is shared by the menus of this class. If a second one opens within 100 ms,
    // latest becomes 2 and the first delayed call, holding 1, leaves menuOpen set. The lambda
    // holds no pointer to the menu, which may be gone by then.
    const int mine = ++latest;
    popup(X, Y);
    os->delay(100, [mine](TObject*) {
        if (mine == latest) menuOpen = false;
    });
}
