#pragma once
// The band bar of the range editor, without widgets (TrangeBar): where the bar and each band
// edge lie on the page, what the pointer is over, and dragging a band's lower edge or the
// bar's top edge, with the 400 ms steps that extend the range while the pointer is held
// beyond the bar.
//
// Rules:
// - Positions are page pixels, design pixels scaled by gp (the form sets it: Tos::gp); the bar's picture is drawn at leftx, so its rows are the
//   page's. The rows of the band edges (Tbandrec::y) are placed by placeBands, which every
//   drawing runs, and hits read the rows last placed.
// - A drag keeps the pointer between the strip's limits (3 px clear of the neighbours); the
//   form confines the pointer where it can and the moves are clamped alike, so the values
//   agree either way.
// - Values under the pointer are rounded to the range's snap during a drag; a string range
//   has no bar and ignores presses.
#include <functional>

#include "platform/rect.h"
#include "style_ui/p_rangeBands.h"

class TrangeBar {
public:
    static constexpr int topEdge = 999, none = -1;

    explicit TrangeBar(TrangeBands& bands) : bands(bands) {}

    // The page's size: leftx, the box, and the rows of the bands.
    void layout(int pageWidth, int pageHeight);
    int leftx() const { return fleftx; }
    const plat::Rect& box() const { return fbox; }
    int pageHeight() const { return fheight; }
    // A range of numbers and a box of positive height.
    bool hasBar() const;
    // Value units a pixel.
    double mp() const { return fmp; }
    int row(double value) const;
    // Each band's y := the row of its minimum.
    void placeBands();
    // The band's rectangle inside the box: from the next edge (the top value for the last)
    // down to its own.
    plat::Rect bandRect(int index) const;
    // Fewer than 20 bands are all labelled; else only the selected one.
    bool labelled(int index) const;

    // --- the pointer ---
    void move(int x, int y);
    // Starts a drag on the edge under the pointer; false when there is none.
    bool down();
    // Forgets the edge under the pointer, and drops a drag that could not be set up: nothing
    // applied or written.
    void cancel();
    // The strip the pointer is kept in while dragging.
    plat::Rect confine() const { return fconfine; }
    // A step of the timer while dragging; what the edits show.
    TbandEdits tick();
    // Ends a drag (values applied) or selects the band clicked; what the edits show.
    TbandEdits up(int x, int y);
    // The band under a row: band A below it, the last band above the last edge.
    int bandAt(int y) const;

    int hit() const { return fhit; }
    bool dragging() const { return fdragging; }
    bool timerOn() const { return ftimer; }
    int tag() const { return ftag; }
    int dragy() const { return fdragy; }
    double dy() const { return fdy; }

    std::function<int(int)> gp = [](int pixels) { return pixels; };

private:
    TrangeBands& bands;
    int fleftx = 0, fheight = 0;
    plat::Rect fbox;
    plat::Rect fconfine;
    double fmp = 0;
    int fhit = none;
    bool fdragging = false, ftimer = false;
    int ftag = 0, fdragy = 0;
    double fdy = 0;
};
