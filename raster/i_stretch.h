#pragma once
// The triangle warper (bitman.stretch): copies a triangle of one canvas onto a triangle of
// another with the affine map that takes source corner k to target corner k. Whole images
// are rubber-sheeted by warping a mesh of such triangles.
//
// Rules:
// - Coordinates are canvas pixels, y downwards. The target corners at the top and at the
//   left are moved out by one pixel, so triangles that share an edge leave no gap.
// - A target triangle wider or higher than 500 pixels is drawn as n x n smaller ones on
//   one level, n = (larger side) div 300 + 1.
// - A degenerate triangle (corners on one line, no width or no height) draws nothing.
// - The target is clipped to the triangle within its own clip, which is restored after.
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

class Tblend;
namespace plat {
class Canvas;
}

// Three corners in canvas pixels.
using Ttricorners = std::array<plat::Point, 3>;

class Tstretch : public TObject {
public:
    Tstretch();
    ~Tstretch() override;
    Tstretch(const Tstretch&) = delete;
    Tstretch& operator=(const Tstretch&) = delete;

    // The corners taken to the nearest integer (halves to even), then tri.
    void triD(const plat::Canvas& source, plat::Canvas& target, double sx1, double sy1, double sx2, double sy2,
              double sx3, double sy3, double tx1, double ty1, double tx2, double ty2, double tx3, double ty3);
    void tri(const plat::Canvas& source, plat::Canvas& target, int sx1, int sy1, int sx2, int sy2, int sx3, int sy3,
             int tx1, int ty1, int tx2, int ty2, int tx3, int ty3);

    // The pixel box of the target triangle last asked for, after the widening.
    std::int32_t xi = 0, yi = 0, wi = 0, hi = 0;
    std::unique_ptr<Tblend> b;  // performs the parallelogram transfer
    // Divisions per side of the last split triangle; 0 until one is split, 1 would switch
    // splitting off.
    std::int32_t steps = 0;

protected:
    // Draws one triangle below the splitting limit through the blender, clipped to the
    // target triangle.
    virtual void drawTriangle(const plat::Canvas& source, plat::Canvas& target, const Ttricorners& s,
                              const Ttricorners& t);

private:
    void warp(const plat::Canvas& source, plat::Canvas& target, const Ttricorners& s, Ttricorners t);
    // The triangle (target corners widened) as n x n smaller ones through warp.
    void split(const plat::Canvas& source, plat::Canvas& target, const Ttricorners& s, const Ttricorners& t);
};
