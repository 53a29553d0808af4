#pragma once
// The small steps the symbol renderer's units share: rounding held to the pixel range, the
// test of a drawable size, a transform push popped on every way out, ellipses on turned
// canvases, and the colours and pen of one element.
#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

class Telement;
class Tsymbol;
namespace plat {
class Canvas;
}

namespace symbolRendering {

// Rounded, halves to even, and held to +-2^24: no coordinate further out draws differently.
int nearest(double v);
// A size worth drawing: a number above 0 and not beyond kMaxSize pixels.
constexpr double kMaxSize = 100000;
bool drawableSize(double size);

// Pops the transform of a move when it goes out of scope, after pushed() said there is one.
class Tpushed {
public:
    explicit Tpushed(Ttrans& trans) : trans_(trans) {}
    ~Tpushed() {
        if (pushed_) trans_.clear();
    }
    Tpushed(const Tpushed&) = delete;
    Tpushed& operator=(const Tpushed&) = delete;
    void pushed() { pushed_ = true; }

private:
    Ttrans& trans_;
    bool pushed_ = false;
};

// The ellipse in the box with the canvas's pen and brush: smoothed by os on an unturned
// canvas, drawn through the world transform otherwise.
void ellipse(plat::Canvas& canvas, const plat::Rect& box);

// The colours of one element drawn in colour (negative: the owning symbol's, else black).
struct TelementColours {
    TColor pen, brush, text, nested;
};
TelementColours elementColours(const Telement& element, TColor colour, bool preview);
// Solid of width nearest(size) in symbol units; below one unit a 1-pixel pen when size is
// above 0, else none.
void setElementPen(plat::Canvas& canvas, double size, TColor colour);

// Everything of the symbol the renderer reads, elements copied.
void copySymbol(const Tsymbol& from, Tsymbol& to);

}  // namespace symbolRendering
