/*
 * Works out dialog and button positions as plain integers, without touching a window.
 */
#include "controls/i_dlglayout.h"

#include <algorithm>

// A 400 by 300 page on a 1920 by 1080 screen goes to (760, 260).
plat::Point centredOnScreen(int screenWidth, int screenHeight, int pageWidth, int pageHeight) {
    return {(screenWidth - pageWidth) / 2, (screenHeight - pageHeight) / 3};
}

int hostedPageWidth(int pageWidth, int minwidth) { return std::max(pageWidth, minwidth); }

plat::Rect keptInWorkArea(plat::Rect outer, const plat::Rect& workArea) {
    // Taken first, because moving one edge below would change what outer reports.
    const int width = outer.width(), height = outer.height();
    if (outer.bottom > workArea.bottom) outer.top = workArea.bottom - height;
    if (outer.right > workArea.right) outer.left = workArea.right - width;
    return {outer.left, outer.top, outer.left + width, outer.top + height};
}

void layoutButtonRow(int clientWidth, int gap, TrowButton& ok, TrowButton& cancel,
                     const std::vector<TrowButton*>& fromLeft) {
    ok.left = clientWidth - ok.width - gap;
    // With width 300, gap 4 and both buttons 60 wide, OK sits at 236 and Cancel at 172.
    cancel.left = ok.visible ? ok.left - gap - cancel.width : clientWidth - cancel.width - gap;
    int x = gap;
    for (TrowButton* b : fromLeft) {
        b->visible = b->hasCaption;
        if (!b->hasCaption) continue;
        b->left = x;
        x += b->width + gap;
    }
}
