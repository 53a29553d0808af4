#pragma once
// Canvas transforms and the clip stack (global tranman). Drawing code draws a shape
// around (0, 0) and move places it; every move pairs with one clear, and every clip,
// clipToPath or saveclip with one unclip, last in first out.
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/canvas.h"

// A world transform as the surface keeps it, with 32-bit float elements.
struct Txform {
    float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
    bool operator==(const Txform&) const = default;
};

// A saved world transform and the graphics mode the surface had before the move.
struct XformRec {
    Txform form;
    int mode = plat::Canvas::gmCompatible;
};

// A surface and the identifier of its saved state.
struct dcRec {
    plat::Canvas* canvas = nullptr;
    int saved = 0;
};

class Ttrans : public TObject {
public:
    int lastx = 0, lasty = 0;  // the shift of the latest move in whole pixels; 0 after clear

    // Pushes the surface's transform and places on it a coordinate system turned by the
    // angle of sing and cosg, scaled and shifted by (dx, dy); nested moves compose.
    void move(plat::Canvas& canvas, double dx, double dy, double sing, double cosg, double multiplyX,
              double multiplyY);
    void move(plat::Canvas& canvas, double dx, double dy, double sing, double cosg, double multiply);
    void move(plat::Canvas& canvas, double dx, double dy, double sing, double cosg);
    void move(plat::Canvas& canvas, double dx, double dy, double rotation);  // radians
    // Restores the transform and mode before the latest move; false when none is pushed.
    bool clear();

    // Push the surface's state; clip then narrows clipping to the rectangle (device
    // pixels, right and bottom excluded), clipToPath to the surface's closed path unless
    // outside. clipToPath returns false, the stack unchanged, without a closed path.
    void clip(plat::Canvas& canvas, int x1, int y1, int x2, int y2);
    bool clipToPath(plat::Canvas& canvas, bool outside = false);
    void saveclip(plat::Canvas& canvas);
    // Restores the latest pushed state; nothing when none is pushed.
    void unclip();

private:
    plat::Canvas* fcanvas = nullptr;
    Txform space;
    std::vector<XformRec> a;
    std::vector<dcRec> dcr;
};

extern Ttrans* tranman;
