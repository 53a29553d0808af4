#pragma once
// A canvas that records what is drawn on it as an enhanced metafile (EMF).
//
// The picture has a size in hundredths of a millimetre and a canvas of the resolution given
// (pixels an inch) over it; what the canvas draws is written in hundredths of a millimetre
// (an anisotropic mapping of the frame onto the canvas's pixels): shapes as polygons,
// polylines, rectangles and ellipses with their pens and brushes, text as text with its
// font and the advance of each character, pictures as 24-bit bitmaps (see-through pixels
// over white). Gradients and patterns other than hatches are written as their colour, and
// clipping is not recorded.
//
// A canvas made with a mapping instead draws in logical units, written as drawn: the mapping
// records come first (SETMAPMODE unless the mode is 0, then the window's extent and origin and
// the viewport's extent and origin) and take them onto the reference device's pixels, which
// cover the frame at the resolution. Its font sizes in points convert at the resolution of
// the logical units. With y upward, text aligned by its top hangs below the point and text
// aligned by its bottom stands above it, as the picture shows them.
#include <memory>

#include "platform/metafile.h"
#include "platform/rect.h"

namespace plat {

class Canvas;

// Logical units onto device pixels as GDI maps them, in the text, isotropic and anisotropic
// modes; mode 0 records no mode and keeps the device's own (text).
struct MetafileMapping {
    int mapMode = 0;
    Point windowExt{1, 1}, windowOrg;
    Point viewportExt{1, 1}, viewportOrg;
};

class MetafileCanvas {
public:
    MetafileCanvas(int widthHundredthsMm, int heightHundredthsMm, double dpi);
    MetafileCanvas(int widthHundredthsMm, int heightHundredthsMm, double dpi, const MetafileMapping& mapping);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    // The canvas, until finish.
    Canvas& canvas();
    // Its size in device pixels.
    int width() const;
    int height() const;
    // Ends the drawing; the picture made. The canvas is gone: a second call gives an empty picture.
    Metafile finish();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace plat
