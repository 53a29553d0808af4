/*
 * Sorts presses on a panel's top strip into closing and dragging, and moves the panel by the
 * mouse's offset from the pressed point.
 */
#include "app/m_titleDrag.h"

#include "platform/control.h"

TtitleDrag::Press TtitleDrag::press(plat::Control& panel, int h0, int x, int y) {
    if (y >= h0) return Press::outside;
    if (x >= panel.width() - h0) return Press::close;
    dragging_ = true;
    downx_ = x;
    downy_ = y;
    panel.setMouseCapture(true);
    return Press::drag;
}

bool TtitleDrag::move(plat::Control& panel, int x, int y) const {
    if (!dragging_) return false;
    const plat::Rect b = panel.boundsRect();
    // x and y are relative to the panel, so the pressed point stays under the mouse and downx_ and
    // downy_ need no update.
    panel.setBounds(b.left + x - downx_, b.top + y - downy_, b.width(), b.height());
    return true;
}

void TtitleDrag::release(plat::Control& panel) {
    if (!dragging_) return;
    dragging_ = false;
    panel.setMouseCapture(false);
}
