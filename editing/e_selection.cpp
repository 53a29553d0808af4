/*
 * Edits objects through a list of pointers to them, while the objects stay in their arrays, and
 * writes their state to match what is being done to them. Paste, rotation and move rest on two
 * shared points, the down point and the copy point, which must be set beforehand. A rotation or
 * move takes two calls: true marks the objects, false applies the change to their vertices.
 */
#include "editing/e_selection.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The position of the object in its array; -1 when it has none.
int positionOf(const Tgob& g) { return g.g ? g.g->IndexOf(&g) : -1; }

}  // namespace

void Tselection::clear() {
    setMode(0);
    a.clear();
}

void Tselection::clear(int index) {
    if (index < 0 || index >= getcount()) return;
    if (getcount() == 1) {
        clear();
        return;
    }
    a[static_cast<std::size_t>(index)]->state = 0;
    a.erase(a.begin() + index);
}

void Tselection::clearAllButOne() {
    if (getcount() < 2) return;
    for (std::size_t i = 1; i < a.size(); ++i) a[i]->state = 0;
    a.resize(1);
}

int Tselection::add(Tgob* g) {
    a.push_back(g);
    return getcount() - 1;
}

void Tselection::setStates(std::int32_t state) {
    for (Tgob* g : a) g->state = state;
}

void Tselection::setMode(int mode) {
    fCopyMode = mode;
    switch (mode) {
        case 0: setStates(0); break;
        // Falls through so that a cut, like a copy, keeps the press point from which Paste
        // measures its shift.
        case 2: setStates(-1); [[fallthrough]];
        case 1:
            copyx = downx;
            copyy = downy;
            break;
        default: break;
    }
}

void Tselection::Delete() {
    // The arrays are read while every object lives; an object listed twice goes once.
    std::vector<std::pair<TgobArray*, const Tgob*>> doomed;
    for (const Tgob* g : a) doomed.emplace_back(g->g, g);
    for (const auto& [array, g] : doomed) {
        // Looked up at its turn, since each deletion can move the positions after it.
        const int position = array ? array->IndexOf(g) : -1;
        if (position >= 0) array->Delete(position);
    }
    // Not clear(), which would write state 0 into objects just deleted.
    a.clear();
    fCopyMode = 0;
}

void Tselection::shift(Tgob& g, double dx, double dy) {
    for (Txyvalues& ring : g.xy)
        for (xyrec& p : ring) {
            p.x += dx;
            p.y += dy;
        }
    g.updateBounds(true);
}

void Tselection::Paste() {
    const double dx = downx - copyx, dy = downy - copyy;
    if (fCopyMode == 1) {
        for (Tgob*& source : a) {
            TgobArray* array = source->g;
            if (!array) continue;
            Tgob* copy = array->getItem(array->add());
            copy->assign(*source);
            shift(*copy, dx, dy);
            copy->state = 3;
            source->state = 0;
            // The list now points at the copy, so a repeated Paste with dx still 10 puts the next
            // copy 20 from the first source.
            source = copy;
        }
    } else if (fCopyMode == 2) {
        for (Tgob* g : a) {
            shift(*g, dx, dy);
            g->state = 3;
        }
    }
}

void Tselection::Swap() {
    if (getcount() < 2 || !a[0]->g || a[0]->g != a[1]->g) return;
    a[0]->g->Exchange(positionOf(*a[0]), positionOf(*a[1]));
}

// The last entry handled ends furthest back: with A and B listed, B lies behind A.
void Tselection::sendToBack() {
    for (Tgob* g : a)
        if (g->g) g->g->SendToBack(positionOf(*g));
}

// Goes backwards so that the first entry is raised last, and A again ends over B.
void Tselection::bringToFront() {
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        if ((*it)->g) (*it)->g->Bringtotop(positionOf(**it));
}

void Tselection::importSel(TgobArray& g) {
    // The states are read before clear puts the listed objects back to 0.
    std::vector<Tgob*> selected;
    for (int i = 0; i < g.getcount(); ++i)
        if (g.getItem(i)->state == 3) selected.push_back(g.getItem(i));
    clear();
    for (Tgob* ob : selected) {
        ob->state = 3;
        add(ob);
    }
}

void Tselection::saveTo(TgobArray& g) const {
    for (const Tgob* ob : a) g.getItem(g.add())->assign(*ob);
    g.updateBounds();
}

void Tselection::Replace(TgobArray& g, bool selectionOnly) {
    TgobArray* edited = owner ? owner->g : nullptr;
    if (!edited) return;
    if (getcount() != g.getcount() || selectionOnly) {
        Delete();
        // Read after Delete: with 10 objects, 3 of them selected, first is 7 and the appended ones
        // start there.
        const int first = edited->getcount();
        edited->append(g, false, selectionOnly);
        for (int i = first; i < edited->getcount(); ++i) {
            edited->getItem(i)->state = 3;
            add(edited->getItem(i));
        }
    } else {
        // Equal counts pair by index, so the objects keep their places in the array.
        for (int i = 0; i < getcount(); ++i) a[static_cast<std::size_t>(i)]->assign(*g.getItem(i));
    }
    edited->updateBounds();
}

xyrec Tselection::rotated(const xyrec& p) const {
    const double dx = p.x - copyx, dy = p.y - copyy;
    const double r = std::hypot(dx, dy);
    // An offset of (0, 1) has bearing 0; turned by pi/2 it becomes (1, 0).
    const double bearing = std::atan2(dx, dy) + frotation;
    return {copyx + r * std::sin(bearing), copyy + r * std::cos(bearing)};
}

void Tselection::setRotate(bool value) {
    frotating = value;
    if (value) {
        setStates(1);
        return;
    }
    // A rotation finished before it took an angle turns nothing.
    if (frotation < -kPi) frotation = 0;
    // A lone object of type 1 keeps its vertices and turns its text: pi/2 adds 90 degrees. Among
    // several it turns by its vertices.
    if (getcount() == 1 && a[0]->obType() == 1) {
        a[0]->setTextrotation(a[0]->textrotation() + frotation * 180.0 / kPi);
    } else if (frotation != 0) {
        for (Tgob* g : a) {
            for (Txyvalues& ring : g->xy)
                for (xyrec& p : ring) p = rotated(p);
            g->updateBounds(true);
        }
    }
    setStates(3);
}

void Tselection::setMoving(bool value) {
    fmoving = value;
    if (value) {
        setStates(1);
        return;
    }
    // Three pixels in world units, 1.5 at mp 0.5. Without a view it is 0, and the strict
    // comparison then lets every move through.
    const double small = 3 * (owner && owner->fview ? owner->fview->mp() : 0.0);
    if (std::fabs(downx - copyx) < small && std::fabs(downy - copyy) < small) {
        setStates(3);
        editSound(TeditSound::snap, 50);
        return;
    }
    // The reverse of Paste's offset: here the objects go from the down point to the copy point.
    const double dx = copyx - downx, dy = copyy - downy;
    for (Tgob* g : a) {
        for (Txyvalues& ring : g->xy)
            for (xyrec& p : ring) {
                p.x += dx;
                p.y += dy;
            }
        g->x1 += dx;
        g->x2 += dx;
        g->y1 += dy;
        g->y2 += dy;
        g->forgetSeed();
        g->state = 3;
    }
}

void Tselection::setRotation(double value) {
    // 0.5 rad is 28.65 degrees; times 4 and rounded that is 115, so 28.75 degrees.
    const double degrees = std::round(value * 180.0 / kPi * 4.0) / 4.0;
    frotation = degrees * kPi / 180.0;
}

void Tselection::DrawRotation(Tview& view) const {
    if (owner && owner->painter) owner->painter->drawRotation(*this, view);
}

void Tselection::DrawMoving(Tview& view) const {
    if (owner && owner->painter) owner->painter->drawMoving(*this, view);
}
