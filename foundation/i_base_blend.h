#pragma once
// Bitmap compositing (os.blend): tints, percentage blends through masks, textures, masked
// drawing, palettes and block transfers split into strips. Percentages are the opacity
// of what is laid on top; masks are black-and-white bitmaps, white being a 1 bit.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/i_base_trans.h"
#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region_polygon.h"

// A 256-entry palette of colours.
using Tpalette = std::array<TColor, 256>;
// Draws on the canvas it is given.
using TcanvasEvent = std::function<void(plat::Canvas& canvas)>;

// Target columns [first, first + count) of a split transfer and the source columns
// [sourceFirst, sourceFirst + sourceCount) mapped onto them.
struct Tstrip {
    int first, count, sourceFirst, sourceCount;
    bool operator==(const Tstrip&) const = default;
};

class Tblend : public TObject {
public:
    Tblend();

    plat::Bitmap tempmask;             // work mask
    plat::Bitmap* customBM = nullptr;  // when set, colour tints lay this bitmap instead

    // --- transfers; each hands the platform at most maxsize pixels a call ---
    // The strips of a transfer width x height from swidth source columns; none for an
    // empty transfer.
    std::vector<Tstrip> strips(int width, int height, int swidth) const;
    bool BitBlt(plat::Canvas& target, int left, int top, int width, int height, const plat::Canvas& source,
                int sourcex, int sourcey, std::uint32_t copymode);
    void CopyRect(plat::Canvas& target, const plat::Canvas& source, const plat::Rect& targetBox, int sourcex,
                  int sourcey);
    // Halftone when shrinking, colour-on-colour otherwise.
    bool StretchBlt(plat::Canvas& target, int left, int top, int width, int height, const plat::Canvas& source,
                    int sleft, int stop, int swidth, int sheight, std::uint32_t copymode);
    bool StretchBlt(plat::Canvas& target, int left, int top, int width, int height, const plat::Canvas& source,
                    int sleft, int stop, int swidth, int sheight, std::uint32_t copymode, int stretchMode);
    // The foreground operation where the mask is 1, the background one where it is 0.
    bool MaskBlt(plat::Canvas& target, int left, int top, int width, int height, const plat::Canvas& source,
                 int sourcex, int sourcey, const plat::Bitmap& MonoMask, int maskx, int masky,
                 std::uint32_t foreground, std::uint32_t background);
    // Maps the source rectangle onto the parallelogram whose first three corners are
    // targetPg (top-left, top-right, bottom-left of the source); with a mask only where it
    // is 1, the mask read from (maskx, masky) for the source's top-left.
    bool PlgBlt(plat::Canvas& target, const std::array<plat::Point, 3>& targetPg, const plat::Canvas& source,
                int sleft, int stop, int swidth, int sheight, const plat::Bitmap* MonoMask = nullptr, int maskx = 0,
                int masky = 0);

    // Lays 32-bit premultiplied source pixels over the target by their own alpha.
    bool Blend32(plat::Canvas& tdc, int tLeft, int tTop, int twidth, int theight, const plat::Canvas& sdc,
                 int sleft, int sTop, int swidth, int sheight);

    // --- percentage blends ---
    bool PercentBlend(plat::Canvas& tdc, int tLeft, int tTop, int twidth, int theight, const plat::Canvas& sdc,
                      int sleft, int sTop, int swidth, int sheight, int percent);
    bool PercentBlend(plat::Canvas& target, const plat::Canvas& source, int width, int height, int percent);
    bool PercentBlend(plat::Canvas& target, const plat::Canvas& source, const plat::Rect& box, int percent);
    bool PercentBlend(plat::Canvas& target, plat::Bitmap& source, int x, int y, int percent);
    bool PercentBlend(plat::Canvas& target, plat::Bitmap& source, int x, int y, int width, int height,
                      int percent);
    // Masked: by default the blend shows where the mask is 1, with invertMask where it is 0.
    bool PercentBlend(plat::Canvas& target, const plat::Canvas& source, int width, int height, int percent,
                      const plat::Bitmap* mask, bool invertMask = false);
    bool PercentBlend(plat::Canvas& target, const plat::Canvas& source, const plat::Rect& box, int percent,
                      const plat::Bitmap* mask, bool invertMask, bool grayscale = false);
    // (maskOffsetX, maskOffsetY) is the place in source and mask of the box's top-left.
    bool PercentBlend(plat::Canvas& target, const plat::Canvas& source, const plat::Rect& box, int percent,
                      int maskOffsetX, int maskOffsetY, const plat::Bitmap* mask, bool invertMask, bool grayscale);
    bool PercentBlend(plat::Canvas& target, plat::Bitmap& source, int x, int y, int percent,
                      const plat::Bitmap* mask, bool invertMask);
    bool PercentBlend(plat::Canvas& target, plat::Bitmap& source, int x, int y, int width, int height,
                      int percent, const plat::Bitmap* mask, bool invertMask);
    // Lays what onDraw draws over (0, 0, width, height) of the target.
    bool PercentBlend(plat::Canvas& target, int width, int height, int percent, const TcanvasEvent& onDraw);

    // --- tints ---
    // A negative colour fades the box to grey, paler with a higher percent.
    void Tint(plat::Canvas& canvas, plat::Rect box, TColor colour, int percent);
    // The tint shows where the mask is 0, with invertmask where it is 1; the mask is read
    // from maskBox's top-left when given, else from the box's.
    void Tint(plat::Canvas& canvas, const plat::Rect& box, TColor colour, int percent, const plat::Bitmap* mask,
              bool invertmask, const plat::Rect* maskBox = nullptr);
    // (0, 0, width, height) through the mask from (0, 0): the tint shows where the mask is
    // 1, with invertmask where it is 0.
    void Tint(plat::Canvas& canvas, int width, int height, TColor colour, int percent, const plat::Bitmap* mask,
              bool invertmask = false);
    // Tints inside the polygon (a in canvas pixels, polys the points of each ring) within
    // the box; needs more than 3 points.
    void Tint(plat::Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
              const std::vector<int>& polys, TColor colour, int percent);
    // As above with an edge band edgewidth div 2 pixels wide inside the outline, fading
    // from the edge colour into the fill when graded; a negative colour fills nothing.
    void Tint(plat::Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
              const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth, bool graded,
              int percent);
    // The tint with the edge band above within the clip to the polygon's closed path that
    // clipToPath sets (on the canvas's own clip), the clip then removed as removeClip removes it.
    void PathClippedTint(plat::Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                         const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth,
                         bool graded, int percent);

    // --- polygons over (0, 0, width, height) ---
    // A soft band of the colour, bandwidth pixels wide, inside the outline; strongest at
    // the outline when drawn in several steps.
    void FeatherEdge(plat::Canvas& canvas, int width, int height, const std::vector<plat::Point>& a,
                     std::vector<int> polys, TColor colour, int bandwidth, int percent, int steps);
    // What onWantDraw draws shows inside the polygon at percent opacity.
    void MaskPolygon(plat::Canvas& canvas, int width, int height, const std::vector<plat::Point>& a,
                     const std::vector<int>& polys, int percent, const TcanvasEvent& onWantDraw);

    // --- masks and textures ---
    // Paints colour (as the brush) into the box where mono, in canvas coordinates, is 0.
    void MonoAsColour(plat::Canvas& canvas, const plat::Rect& box, TColor colour, const plat::Bitmap& mono);
    // Draws bm from its top-left into the box where the mask is 0.
    bool MaskDraw(plat::Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm, const plat::Bitmap& mask);
    // Draws bm with the colour transparent.
    bool ColourMaskDraw(plat::Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm, TColor colour);
    bool WhiteMaskDraw(plat::Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm);
    // Draws the non-white pixels of bm, copied or, asMerge, ANDed with the brush.
    bool WhiteMaskDraw(plat::Canvas& canvas, const plat::Rect& box, plat::Bitmap& bm, bool asMerge);
    // Moves the pixels of the rectangle toward the colour by the grey values of graybm.
    void Texture(plat::Bitmap& target24, const plat::Bitmap& graybm, TColor colour, int opacity, int x, int y,
                 int width, int height);
    void Texture(plat::Canvas& target, const plat::Bitmap& graybm, TColor colour, int opacity, int x, int y,
                 int width, int height);

    // --- palettes and masks ---
    Tpalette graypalette() const;
    // Runs from the black colour at 0 to white at 255.
    Tpalette tintPalette(int BlackRed, int BlackGreen, int BlackBlue) const;
    // monoBm becomes white where colourBm has the colour, black elsewhere.
    void ColourToMono(const plat::Bitmap& colourBm, plat::Bitmap& monoBm, TColor colour) const;
    // The rectangles whose union is the area of the 1 (white) pixels, one per run in a
    // row; overlapping makes each one pixel wider and higher. Empty when there are none.
    std::vector<plat::Rect> MaskToRgn(const plat::Bitmap& mono, bool overlapping) const;

private:
    // The blend function: constant alpha, and whether the source's own premultiplied alpha counts.
    bool AlphaBlend(plat::Canvas& tDC, int tleft, int ttop, int twidth, int theight, const plat::Canvas& sdc,
                    int sleft, int stop, int swidth, int sheight, int alpha, bool sourceAlpha);
    bool maskedCore(plat::Canvas& target, const plat::Canvas& source, const plat::Rect& box, int percent, int mx,
                    int my, const plat::Bitmap& mask, bool invertMask, bool grayscale);
    void greyFade(plat::Canvas& canvas, const plat::Rect& box, int percent) const;
    // The tint through the mask (read from (mx, my)) drawn by way of work, a canvas on a
    // bitmap of at least the box's size.
    void maskedTint(plat::Canvas& canvas, plat::Canvas& work, const plat::Rect& box, TColor colour, int percent,
                    const plat::Bitmap& mask, bool invertmask, int mx, int my);
    void polygonTint(plat::Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                     const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth, bool graded,
                     int percent);
    // polyMask over the box t and a pixel round it, two on the far sides (a box may end at its
    // last pixel, not after it): the polygon in black on white, which keeps the fill inside its
    // own pixels.
    const plat::Bitmap& polygonMaskOver(const plat::Rect& t, const std::vector<plat::Point>& a,
                                        const std::vector<int>& polys);
    // polyBand over t: the colour (the canvas's pixels for a negative one) with the edge band of
    // e pixels stroked along the rings, graded into the colour when asked.
    plat::Canvas& bandOver(plat::Canvas& canvas, const plat::Rect& t, const std::vector<plat::Point>& a,
                           const std::vector<int>& polys, TColor colour, TColor edgecolour, int e, bool graded);
    // PathClippedTint of a band on a colour straight into the canvas's 32-bit pixels, over the
    // spans of the polygon's own region; false, nothing drawn, for a tint without a band or
    // fill, a canvas that lends no opaque 32-bit pixels, or rings beyond the spans' reach.
    bool directBandTint(plat::Canvas& canvas, const plat::Rect& box, const std::vector<plat::Point>& a,
                        const std::vector<int>& polys, TColor colour, TColor edgecolour, int edgewidth, bool graded,
                        int percent);
    // temp becomes a copy of the canvas's (0, 0, width, height), tempmask the polygon in
    // black on white.
    void preparePolygonMask(plat::Canvas& canvas, int width, int height, const std::vector<plat::Point>& a,
                            const std::vector<int>& polys);

    plat::Bitmap tiny{200, 200};
    TColor tinyColour = -1;                  // what tiny is filled with
    std::unique_ptr<plat::Canvas> tinyCanvas;  // on tiny: the source of colour tints
    plat::Bitmap temp;
    plat::Bitmap tempGray;
    // A bitmap that only grows, with a canvas on it kept while its size stays: the polygon
    // tint's mask, band and work surface, reused from polygon to polygon.
    struct Scratch {
        plat::Bitmap bitmap;
        std::unique_ptr<plat::Canvas> canvas;
    };
    // The scratch's canvas over at least width x height, in the state of a fresh canvas.
    static plat::Canvas& scratchCanvas(Scratch& scratch, int width, int height);
    Scratch polyMask, polyBand, polyWork;
    plat::PathRegionSpans regionSpans;  // the region of the polygon tinted straight into the pixels
    const plat::Canvas* customSource = nullptr;  // when set, colour tints lay its pixels instead
    std::vector<plat::Point> maskPoints;  // the polygon moved into tempmask
    Ttrans trans;
    std::uint32_t maxsize = 5000000;
};
