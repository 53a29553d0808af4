// Extraction of what lies inside a view's extent into a new drawing file.
#include "vector/i_Dra_extract.h"

#include <cmath>

#include "foundation/i_base_view.h"
#include "geometry/i_Geom_clip.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr double degreesToRadians = 0.017453292519943295;

// The box of the extraction: its centre, half sizes and the view's turn.
struct Textent {
    double cx = 0, cy = 0, halfWidth = 0, halfHeight = 0, rotation = 0;
    // The parts turned about the centre by the rotation (clockwise for a positive turn,
    // bearings measured from the y axis toward the x axis), or back by it.
    TpolyXyValues turned(TpolyXyView parts, double by) const {
        if (by == 0) return TpolyXyValues(parts);
        const double s = std::sin(by), c = std::cos(by);
        TpolyXyValues out(parts);
        for (Txyvalues& part : out)
            for (xyrec& v : part) {
                const double dx = v.x - cx, dy = v.y - cy;
                v = {cx + dx * c + dy * s, cy + dy * c - dx * s};
            }
        return out;
    }
    TpolyXyValues intoBox(TpolyXyView parts) const { return turned(parts, rotation); }
    TpolyXyValues outOfBox(TpolyXyView parts) const { return turned(parts, -rotation); }
};

Textent extentOf(const Tview& vw, const plat::Rect* t) {
    Textent e;
    const double mp = vw.mp();
    if (t) {
        vw.worldXY(e.cx, e.cy, (t->left + t->right) / 2.0, (t->top + t->bottom) / 2.0);
        e.halfWidth = (t->right - t->left) / 2.0 * mp;
        e.halfHeight = (t->bottom - t->top) / 2.0 * mp;
    } else {
        e.cx = vw.centrex;
        e.cy = vw.centrey;
        e.halfWidth = vw.width() / 2.0 * mp;
        e.halfHeight = vw.height() / 2.0 * mp;
    }
    e.rotation = vw.rotation * degreesToRadians;
    return e;
}

// A new object of the target, a copy of source with the parts given (none: its own).
void addCopy(TgobArray& target, const Tgob& source, const TpolyXyValues* parts) {
    Tgob& copy = *target.getItem(target.add());
    copy.assign(source);
    if (parts) copy.xy = *parts;
    copy.updateBounds();
}

}  // namespace

bool TgobExtract::saveTo(const std::string& filename, const Tview& vw, const plat::Rect* t) {
    TgobArray target;
    if (a.size() == 1 && a[0]->columns()) target.getColumns().assign(*a[0]->columns());
    for (const TgobArray* source : a) dobox(vw, *source, t, target);
    TwriteDra writer;
    const bool written = writer.write(target, filename);
    clear();
    return written;
}

void TgobExtract::dobox(const Tview& vw, const TgobArray& source, const plat::Rect* t, TgobArray& target) const {
    const Textent e = extentOf(vw, t);
    double hx = e.halfWidth, hy = e.halfHeight;
    if (e.rotation != 0) hx = hy = std::hypot(e.halfWidth, e.halfHeight);
    const double sx1 = e.cx - hx, sy1 = e.cy - hy, sx2 = e.cx + hx, sy2 = e.cy + hy;
    if (source.x2 < sx1 || source.x1 > sx2 || source.y2 < sy1 || source.y1 > sy2) return;
    const double left = e.cx - e.halfWidth, right = e.cx + e.halfWidth;
    const double bottom = e.cy - e.halfHeight, top = e.cy + e.halfHeight;
    Tclipper clipper;
    for (int i = 0; i < source.getcount(); ++i) {
        const Tgob& g = *source.getItem(i);
        if (g.x2 < sx1 || g.x1 > sx2 || g.y2 < sy1 || g.y1 > sy2) continue;
        switch (clipper.clipToBox(left, bottom, right, top, e.intoBox(g.xy), g.obType())) {
        case 4: addCopy(target, g, nullptr); break;
        case 1: {
            const TpolyXyValues box{{{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}}};
            const TpolyXyValues ring = e.outOfBox(box);
            addCopy(target, g, &ring);
            break;
        }
        case 3:
            for (const TpolyXyValues& piece : clipper.results) {
                const TpolyXyValues parts = e.outOfBox(piece);
                addCopy(target, g, &parts);
            }
            break;
        default: break;  // apart, or nothing the clipper can answer
        }
    }
}
