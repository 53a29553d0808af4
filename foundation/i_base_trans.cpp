/*
 * Keeps two independent stacks, one of world transforms and one of saved surface states. The
 * shorter move forms all end in the first one, which pushes the old transform and mode before
 * changing them, and clear pops them. The clip calls push through saveclip and unclip pops.
 */
#include "foundation/i_base_trans.h"

#include <cmath>

#include "foundation/i_base_round.h"
#include "foundation/i_base_trig.h"

Ttrans* tranman = nullptr;

namespace {

Txform toXform(const plat::Transform& t) {
    return {static_cast<float>(t.m11), static_cast<float>(t.m12), static_cast<float>(t.m21),
            static_cast<float>(t.m22), static_cast<float>(t.dx),  static_cast<float>(t.dy)};
}

plat::Transform toTransform(const Txform& x) { return {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }

}  // namespace

void Ttrans::move(plat::Canvas& canvas, double dx, double dy, double sing, double cosg, double multiplyX,
                  double multiplyY) {
    fcanvas = &canvas;
    XformRec saved;
    // Setting the mode also returns the old one, so a single call both switches and saves.
    saved.mode = canvas.setGraphicsMode(plat::Canvas::gmAdvanced);
    saved.form = toXform(canvas.worldTransform());
    a.push_back(saved);
    // With sing 1, cosg 0 and both factors 2, the point (1, 0) goes to (dx, dy + 2): scaled first,
    // then turned, then shifted.
    space = toXform({cosg * multiplyX, sing * multiplyX, -sing * multiplyY, cosg * multiplyY, dx, dy});
    canvas.modifyWorldTransform(toTransform(space));
    canvas.setStretchMode(plat::Canvas::smHalftone);
    lastx = roundEven(dx);
    lasty = roundEven(dy);
}

void Ttrans::move(plat::Canvas& canvas, double dx, double dy, double sing, double cosg, double multiply) {
    move(canvas, dx, dy, sing, cosg, multiply, multiply);
}

void Ttrans::move(plat::Canvas& canvas, double dx, double dy, double sing, double cosg) {
    move(canvas, dx, dy, sing, cosg, 1, 1);
}

void Ttrans::move(plat::Canvas& canvas, double dx, double dy, double rotation) {
    double sing = 0, cosg = 1;
    trig->sinCos(rotation, sing, cosg);
    move(canvas, dx, dy, sing, cosg, 1, 1);
}

bool Ttrans::clear() {
    // Clearing a nested move does not bring back the outer move's shift; both values are 0 until
    // the next move.
    lastx = 0;
    lasty = 0;
    if (a.empty()) return false;
    // The transform first: the compatible mode needs it back to what it was.
    fcanvas->setWorldTransform(toTransform(a.back().form));
    // The record holds no canvas, so nested moves have to be on the same one.
    fcanvas->setGraphicsMode(a.back().mode);
    a.pop_back();
    return true;
}

void Ttrans::saveclip(plat::Canvas& canvas) { dcr.push_back({&canvas, canvas.saveState()}); }

void Ttrans::clip(plat::Canvas& canvas, int x1, int y1, int x2, int y2) {
    saveclip(canvas);
    canvas.intersectClipRect({x1, y1, x2, y2});
}

bool Ttrans::clipToPath(plat::Canvas& canvas, bool outside) {
    saveclip(canvas);
    // With outside set the clipping stays as it is, but the state is still pushed, so the caller's
    // unclip has its match.
    if (outside || canvas.clipToPath()) return true;
    unclip();
    return false;
}

void Ttrans::unclip() {
    if (dcr.empty()) return;
    dcr.back().canvas->restoreState(dcr.back().saved);
    dcr.pop_back();
}
