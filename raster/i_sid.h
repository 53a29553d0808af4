#pragma once
// The drawing MrSID reader: puts the decoded scene of a view into the part of a canvas
// rectangle that the image covers, fitted by os.BitmapToBox; the rest of the rectangle
// keeps the canvas's pixels. A one-band image draws in grey.
#include <string>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "raster/i_sid_image.h"

namespace plat {
class Canvas;
}

class Tsid : public TsidImage {
public:
    using TsidImage::TsidImage;

    // Decodes the scene that box shows around (centrex, centrey) at mp world units a canvas
    // pixel and draws it; false, the canvas untouched, when there is none.
    bool draw(plat::Canvas& canvas, const plat::Rect& box, double centrex, double centrey, double mp);
    // draw on the whole of the bitmap.
    bool DrawToBMP(plat::Bitmap& target, double centrex, double centrey, double mp);

    plat::Bitmap bm;  // the decoded scene, 24-bit

private:
    void takeScene(int cols, int rows);
};
