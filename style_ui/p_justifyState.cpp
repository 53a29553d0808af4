// The justification editor's lists, hot spots and writes.
#include "style_ui/p_justifyState.h"

#include <cstdlib>

#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_fontEditState.h"
#include "style_ui/p_propEdit.h"

namespace {

// Turns pointer positions and list choices into justification keywords written through the
// property editor. The pointer path needs setExtent first, then hover, which leaves a horizontal
// and a vertical code in hjust and vjust, then click, which maps those codes back to list indices
// and goes through the same choose methods as the lists. Reading goes the other way, from the
// stored codes to the ring's position.
constexpr int kNear = 3;

std::vector<TcodeItem> itemsOf(std::initializer_list<int> codes) {
    std::vector<TcodeItem> out;
    for (int code : codes) out.push_back({code, styleman->JustifyName(code)});
    return out;
}

bool near(int a, int b) { return std::abs(a - b) <= kNear; }

}  // namespace

TjustifyState::TjustifyState(TpropEdit& ed) : ed(ed), fh(itemsOf({1, 0, 2})), fv(itemsOf({500, 0, 100})) {}

const TFontData& TjustifyState::font() const { return textPartOf(fsd, fallback); }

void TjustifyState::chooseH(int index) {
    if (index >= 0 && index < static_cast<int>(fh.size()))
        ed.setProperty("text.hjustify", fh[static_cast<std::size_t>(index)].keyword);
}

void TjustifyState::chooseV(int index) {
    if (index >= 0 && index < static_cast<int>(fv.size()))
        ed.setProperty("text.vjustify", fv[static_cast<std::size_t>(index)].keyword);
}

void TjustifyState::setExtent(const plat::Rect& extent, plat::Point at) {
    ex = extent;
    anchor = at;
}

// The first match wins, so on a very narrow extent left beats right and middle. With left 10 and
// right 110, x = 62 is 2 from the middle 60 and gives 0, while x = 30 leaves hjust at -1.
bool TjustifyState::hover(int x, int y) {
    hjust = vjust = -1;
    if (near(x, ex.left))
        hjust = 1;
    else if (near(x, ex.right))
        hjust = 2;
    else if (near(x, (ex.left + ex.right) / 2))
        hjust = 0;
    if (near(y, ex.top))
        vjust = 500;
    else if (near(y, ex.bottom))
        vjust = 100;
    else if (near(y, (ex.top + ex.bottom) / 2))
        vjust = 0;
    return onHotSpot();
}

bool TjustifyState::click() {
    if (!onHotSpot()) return false;
    chooseH(indexOfCode(fh, hjust));
    chooseV(indexOfCode(fv, vjust));
    return true;
}

plat::Point TjustifyState::ringAt() const {
    const TFontData& f = font();
    int x = 0;
    if (f.hJustify == 0)
        x = anchor.x;
    else if (f.hJustify == 1 || f.hJustify == 1000)
        x = ex.left;
    else if (f.hJustify == 2)
        x = ex.right;
    int y = anchor.y;
    if (f.vjustify == 100)
        y = ex.bottom;
    else if (f.vjustify == 500)
        y = ex.top;
    return {x, y};
}
