/*
 * Scrolls by moving the child controls themselves. UpdateSize records each child's top, and scroll
 * computes positions from those records, so repeated moves do not add up errors. The wheel only
 * sets the bar's position; the bar's event then calls scroll. topList runs parallel to controls(),
 * with an unused slot for the bar, so UpdateSize must run again when children are added, removed
 * or reordered.
 */
#include "controls/i_vscroll.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"

TVscrollControl::TVscrollControl(plat::Control* aowner) : TqvControl(aowner), vscroll(new plat::ScrollBar(this)) {
    withBackground = true;
    vscroll->onScroll = [this](plat::ScrollBar*, int position) { scroll(position); };
}

void TVscrollControl::UpdateSize() {
    const int w = plat::ScrollBar::systemWidth();
    fwidth = width() - w;
    vscroll->setEnabled(false);
    vscroll->setBounds(width() - w, 0, w, height());
    topList.assign(controls().size(), 0);
    int bottom = 0;
    for (std::size_t i = 0; i < controls().size(); ++i) {
        plat::Control* child = controls()[i];
        if (child == vscroll) continue;
        topList[i] = child->boundsRect().top;
        // Children of this type get their wheel and enter handlers replaced on each run; other
        // children keep theirs.
        if (dynamic_cast<TqvControl*>(child)) {
            child->onMouseWheel = [this](TObject*, plat::ShiftState, int delta, int, int, bool& handled) {
                wheel(delta);
                handled = true;
            };
            child->onMouseEnter = [](TObject*) {};
        }
        bottom = std::max(bottom, child->boundsRect().bottom);
    }
    const int h = bottom + bottomMargin;
    if (height() < h) {
        vscroll->setRange(h, height());
        vscroll->setPosition(0);
        vscroll->setEnabled(true);
        // A wheel step is a twentieth of the hidden height, at least 1: content of 700 in a height
        // of 300 gives 400 / 20 = 20 pixels.
        vstep = std::max(1, (h - height()) / 20);
        vscroll->setVisible(true);
    } else {
        vscroll->setVisible(false);
        vscroll->setPosition(0);
        fwidth = width();
    }
}

void TVscrollControl::SetBounds(int left, int top, int width, int height) {
    setBounds(left, top, width, height);
    UpdateSize();
}

void TVscrollControl::scroll(int position) {
    // With a maximum of 700 and a page of 300, positions past 400 are held at 400, where the
    // content's end meets the lower edge.
    const int p = std::min(position, vscroll->maximum() - vscroll->pageSize());
    // Paint returns at once while this is set, so half-moved children are not painted over; the
    // invalidate below asks for the full repaint.
    moving = true;
    for (std::size_t i = 0; i < controls().size() && i < topList.size(); ++i) {
        plat::Control* child = controls()[i];
        if (child == vscroll) continue;
        const plat::Rect b = child->boundsRect();
        child->setBounds(b.left, topList[i] - p, b.width(), b.height());
    }
    moving = false;
    invalidate();
    setFocus();
}

void TVscrollControl::wheel(int delta) {
    if (!vscroll->enabled()) return;
    // A delta of 1 or more goes up, anything lower goes down. The limit here is the bar's maximum;
    // scroll holds back the last page.
    const int p = std::min(vscroll->maximum(), vscroll->position() + (delta < 1 ? vstep : -vstep));
    vscroll->setPosition(std::max(0, p));  // the bar's scroll event moves the children
}

bool TVscrollControl::MouseWheel(plat::ShiftState shift, int delta, int x, int y) {
    TqvControl::MouseWheel(shift, delta, x, y);
    wheel(delta);
    return true;
}

void TVscrollControl::Paint(plat::Canvas& canvas) {
    if (moving) return;
    TqvControl::Paint(canvas);
    if (onPaint) onPaint(this);
}
