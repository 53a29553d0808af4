#pragma once
// Tmask: one map layer's mask. Inside the polygons of another drawing the layer can be faded
// toward white, turned grey or blanked; outside them faded toward what lies beneath, turned
// grey or hidden. The mask holds the polygon file (a Tfile), the inside and outside settings,
// the mask raster of the current view and, for a vector layer, a one-bit map of the pixels
// the layer itself painted.
//
// What the map's draw loop does per masked layer, in this order: it asks inForce; sets width
// and height to the right and bottom of the drawing box and rasterises the mask's polygons
// (makeMaskRaster); for a vector layer draws the layer alone on white into the renderer's
// base bitmap and calls makeVecMask; then copies the view's pixels of the box into the base
// bitmap, draws the layer over them and calls apply(base bitmap, view bitmap, box left, box
// top, layer opacity).
//
// Rules:
// - Pixels are 24-bit, blue, green, red; rows are read through scanLine.
// - apply blends width x height pixels, clipped to the source, to the target (which may be
//   placed partly outside it) and to the mask raster's box; a vector layer's pixels outside
//   its one-bit map count as unpainted and are left alone.
// - Inside: the tint fades the layer toward white (0 paints white); outside: toward the target
//   (0 leaves it). Then the layer's opacity blends toward the target, then grey (the mean of
//   the three channels) when asked. Tints and opacity are whole percents taken within
//   0 .. 100; each channel is computed exactly and rounded once, halves to even.
// - A missing source or target (or one of another pixel format) is reported through the
//   reporting seam ("mask source missing", "mask target missing") and nothing is drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "style/i_style_rgnmake.h"

class Tfile;
class TgobArray;
class Tview;

class Tmask : public TqvObject {
public:
    Tmask();
    ~Tmask() override;
    Tmask(const Tmask&) = delete;
    Tmask& operator=(const Tmask&) = delete;

    // Sets fname and loads the polygon file into a new f; an empty name leaves no file.
    void setname(const std::string& value);
    // Reloads the polygon file after it changed on disk; nothing without one.
    void update();
    // Whether the mask changes the layer: a file named and a grey or a tint below 100.
    bool inForce() const;
    // Starts maskRaster over width x height and paints every polygon of the drawing (the
    // mask file's, in the view's coordinate system) into it; other objects are ignored.
    void makeMaskRaster(Tview& view, const TgobArray& drawing);
    // vecMask from the renderer's base bitmap, into which the layer was just drawn on white.
    void makeVecMask();
    // The same from the given bitmap: a bit set for every pixel that is not pure white; a
    // pixel outside the bitmap reads as black.
    void makeVecMask(const plat::Bitmap& base);
    // Blends the mask's width x height pixels of source, from its top-left, into target at
    // targetx, targety, with the layer's opacity in percent.
    void apply(const plat::Bitmap* source, plat::Bitmap* target, int targetx, int targety, int opacity);

    std::string fname;       // the polygon file; empty: no mask
    TMaskMake maskRaster;    // the mask raster of the current view
    plat::Bitmap vecMask;    // 1 bit a pixel: the pixels a vector layer painted
    std::unique_ptr<Tfile> f;
    std::int32_t width = 0, height = 0;  // the area masked in the current draw
    bool isVector = false;
    bool insideGrayscale = false;
    std::int32_t insideTint = 100;   // percent
    bool outsideGrayscale = false;
    std::int32_t outsideTint = 100;  // percent
};
