#pragma once
// The drawing ECW and JPEG 2000 reader: renders any pixel rectangle of the open file into
// a 24-bit bitmap, reading only the resolution the target needs, and writes bitmaps as new
// georeferenced files through the compressor (TecwCompress).
//
// Rules:
// - Reducing reads the view's lines straight into the target's rows; enlarging reads the
//   file's own pixels into the work bitmap temp and stretches it onto the target.
// - A window outside the file leaves the target as it was.
// - A written file's upper-left corner is (leftx, bottomy + height x mp). When the
//   compressor finds the bitmap too small, it is enlarged by 2, 3 and at most 4, its cell
//   size divided alike.
#include <string>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "raster/i_ecw_view.h"

class Tecw : public TecwView {
public:
    using TecwView::TecwView;

    // Renders the file pixels of box into the top-left targetwidth x targetheight pixels of
    // bm, made 24-bit when it is not; false when no view of the window can be read.
    bool DrawToBMP(plat::Bitmap& bm, int targetwidth, int targetheight, const plat::Rect& box);
    // NewCalibratedFile(filename, bm, 0, 0, 1).
    bool NewFile(const std::string& filename, const plat::Bitmap& bm);
    // Writes the bitmap as a new ECW or JPEG 2000 file (by the name's type) whose lower-left
    // corner is (leftx, bottomy), mp units a pixel; false, and no file, on failure (err()).
    bool NewCalibratedFile(const std::string& filename, const plat::Bitmap& bm, double leftx, double bottomy,
                           double mp);

    plat::Bitmap temp;  // work bitmap of enlargements, 24-bit

private:
    // Copies the view's lines into the rows of target, at most its width.
    bool readRows(plat::Bitmap& target, int rows);
};
