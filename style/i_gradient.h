#pragma once
// Colour gradients in boxes and triangles (Tgradient), drawn through the canvas and so cut
// by its clip region. The records are those of the classic gradient-fill call: vertices
// with 16-bit channels (the 8-bit value in the high byte) and meshes of vertex indexes.
#include <cstdint>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
}

struct TRIVERTEX {
    std::int32_t x = 0, y = 0;
    std::uint16_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct GRADIENT_TRIANGLE {
    std::uint32_t vertex1 = 0, vertex2 = 0, vertex3 = 0;
};

struct GRADIENT_RECT {
    std::uint32_t upperLeft = 0, lowerRight = 0;
};

constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1, GRADIENT_FILL_TRIANGLE = 2;

class Tgradient : public TObject {
public:
    // The fill routine: mesh points to meshCount GRADIENT_RECTs (modes 0, 1) or
    // GRADIENT_TRIANGLEs (mode 2); non-zero when it drew.
    using FillRoutine = int (*)(plat::Canvas& canvas, const TRIVERTEX* vertices, std::uint32_t vertexCount,
                                const void* mesh, std::uint32_t meshCount, std::uint32_t mode);

    Tgradient();

    // Calls pt; 0 when there is none or it raises.
    int GradientFill(plat::Canvas& canvas, const TRIVERTEX* vertices, std::uint32_t vertexCount, const void* mesh,
                     std::uint32_t meshCount, std::uint32_t mode);
    // colourTop at the top edge to colourBottom at the bottom; nothing unless top < bottom.
    void gradBox(plat::Canvas& canvas, const plat::Rect& box, TColor colourTop, TColor colourBottom);
    void gradBoxH(plat::Canvas& canvas, const plat::Rect& box, TColor colourLeft, TColor colourRight);
    // A colour at each corner, blended across; no fill when the routine fails.
    void GradientTriangle(plat::Canvas& canvas, int x1, int y1, TColor c1, int x2, int y2, TColor c2, int x3, int y3,
                          TColor c3);

    // The vertex of a colour value: each 8-bit channel × 256, alpha 0xFF00.
    static TRIVERTEX vertex(int x, int y, TColor c);

    FillRoutine pt;  // the fill routine; none gives boxes the mixed colour and triangles nothing
    std::vector<TRIVERTEX> corners;
    std::vector<GRADIENT_TRIANGLE> tri;

private:
    void box(plat::Canvas& canvas, const plat::Rect& box, TColor first, TColor second, std::uint32_t mode);
};

// The drawing routine behind Tgradient::pt.
int gradientFill(plat::Canvas& canvas, const TRIVERTEX* vertices, std::uint32_t vertexCount, const void* mesh,
                 std::uint32_t meshCount, std::uint32_t mode);
