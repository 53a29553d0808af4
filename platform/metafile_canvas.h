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
#include <memory>

#include "platform/metafile.h"

namespace plat {

class Canvas;

class MetafileCanvas {
public:
    MetafileCanvas(int widthHundredthsMm, int heightHundredthsMm, double dpi);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    // The canvas, until finish.
    Canvas& canvas();
    // Its size in pixels.
    int width() const;
    int height() const;
    // Ends the drawing; the picture made. The canvas is gone: a second call gives an empty picture.
    Metafile finish();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace plat
