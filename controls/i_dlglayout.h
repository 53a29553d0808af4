#pragma once
// The arithmetic of the page-dialog host, apart from its windows: where the form goes and
// how wide its client area is for a page, and where the row of buttons sits.
#include <vector>

#include "platform/rect.h"

// The centred place of a page on the screen: left a half, top a third of what is left over.
plat::Point centredOnScreen(int screenWidth, int screenHeight, int pageWidth, int pageHeight);

// The page width the host gives a page: its own, at least minwidth.
int hostedPageWidth(int pageWidth, int minwidth);

// The outer box moved up and left so that its bottom and right edges stay inside the work
// area; its left and top are not held inside.
plat::Rect keptInWorkArea(plat::Rect outer, const plat::Rect& workArea);

// One button of the row: its caption and width, and whether it is visible.
struct TrowButton {
    bool hasCaption = false;
    bool visible = true;
    int width = 0;
    int left = 0;
};

// Lays the row out in a client area clientWidth wide, with gap the scaled gp(4): OK at the
// right edge, Cancel left of it (or at the edge when OK is hidden), keeping their
// visibility; then from the left No, Yes and Retry, each shown only when it has a caption.
void layoutButtonRow(int clientWidth, int gap, TrowButton& ok, TrowButton& cancel,
                     const std::vector<TrowButton*>& fromLeft);
