// The text object page's values, the baseline turned by a rotation, and the copy to the
// other selected texts of the layer.
#include "style_ui/p_textObjectState.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Edits one text object in place and spreads the result to others. Loading an object may first
// bring its stored rotation into line with its points; the index and text getters then read
// straight from the object, so nothing is cached. Each edit checks its input before touching the
// object, writes to the object, and ends in the shared copying step, which reads the values back
// from it.
constexpr int kTextObject = 20, kSelected = 3;
constexpr double kMaxTurn = 360;

// The baseline's two points; false for fewer.
bool baseline(Tgob& g, xyrec*& p0, xyrec*& p1) {
    // The pointers lead into the object's own first point list, so writing through them moves the
    // text; they hold only while that list is not resized.
    if (g.xy.empty() || g.xy.front().size() < 2) return false;
    p0 = &g.xy.front()[0];
    p1 = &g.xy.front()[1];
    return true;
}

std::vector<TcodeItem> itemsOf(std::initializer_list<std::pair<int, const char*>> rows) {
    std::vector<TcodeItem> out;
    for (const auto& [code, keyword] : rows) out.push_back({code, keyword});
    return out;
}

}  // namespace

TtextObjectState::TtextObjectState()
    : fh(itemsOf({{1, "left"}, {0, "centre"}, {2, "right"}, {kStretched, "stretched"}})),
      fv(itemsOf({{500, "top"}, {0, "centre"}, {100, "bottom"}})) {}

void TtextObjectState::setG(Tgob* value) {
    fg = value;
    xyrec *p0 = nullptr, *p1 = nullptr;
    if (!fg || fg->hjustify() == kStretched || !baseline(*fg, p0, p1)) return;
    // For coincident points atan2(0, 0) gives 0, which would overwrite the stored rotation.
    if (p0->x == p1->x && p0->y == p1->y) return;  // no direction
    fg->setTextrotation(std::atan2(p0->y - p1->y, p1->x - p0->x) * 180 / M_PI);
}

int TtextObjectState::hIndex() const { return fg ? indexOfCode(fh, fg->hjustify()) : -1; }
int TtextObjectState::vIndex() const { return fg ? indexOfCode(fv, fg->vjustify()) : -1; }

std::string TtextObjectState::heightShown() const {
    return fg ? units->LengthStrEx(fg->textheight(), 2, false) : std::string();
}

std::string TtextObjectState::rotationShown() const { return fg ? os->DoubleToString(fg->textrotation(), 2) : std::string(); }

bool TtextObjectState::rotationEnabled() const { return fg && fg->hjustify() != kStretched; }

bool TtextObjectState::chooseH(int index) {
    if (!fg || index < 0 || index >= static_cast<int>(fh.size())) return false;
    // The list position is not the code: position 0 stands for code 1, "left".
    fg->setHjustify(fh[static_cast<std::size_t>(index)].code);
    propagate();
    return true;
}

bool TtextObjectState::chooseV(int index) {
    if (!fg || index < 0 || index >= static_cast<int>(fv.size())) return false;
    fg->setVjustify(fv[static_cast<std::size_t>(index)].code);
    propagate();
    return true;
}

bool TtextObjectState::setHeight(const std::string& text) {
    double typed = 0;
    // Written as !(typed > 0) so that NaN fails too; infinity needs the separate check.
    if (!fg || !os->StrToDouble(text, typed) || !(typed > 0) || !std::isfinite(typed)) return false;
    fg->setTextheight(units->LinearValue(text));
    if (onHeight) onHeight(fg->textheight());
    propagate();
    return true;
}

bool TtextObjectState::setRotation(const std::string& text) {
    double r = 0;
    if (!fg || !os->StrToDouble(text, r) || !(r >= -kMaxTurn && r <= kMaxTurn)) return false;
    fg->setTextrotation(r);
    xyrec *p0 = nullptr, *p1 = nullptr;
    if (baseline(*fg, p0, p1)) {
        const double d = std::hypot(p1->x - p0->x, p1->y - p0->y), a = r * M_PI / 180;
        // Inverse of the angle in setG. From (0, 0) to (10, 0) with r = 90, d is 10 and the second
        // point lands at about (0, -10), which setG reads back as 90.
        p1->x = p0->x + d * std::cos(a);
        p1->y = p0->y - d * std::sin(a);
        fg->updateBounds(false);
    }
    propagate();
    return true;
}

// Copies all four values whichever one changed, so a new justification also hands on height and
// rotation.
void TtextObjectState::propagate() {
    if (!fga) return;
    for (int i = 0; i < fga->getcount(); ++i) {
        Tgob* g = fga->getItem(i);
        if (!g || g == fg || g->obType() != kTextObject || g->state != kSelected) continue;
        g->setHjustify(fg->hjustify());
        g->setVjustify(fg->vjustify());
        g->setTextheight(fg->textheight());
        g->setTextrotation(fg->textrotation());
    }
}
