/*
 * Draws a view by having getScene decode it into band buffers, interleaving those into bm and
 * fitting bm to the covered part of the box.
 */
#include "raster/i_sid.h"

#include "foundation/i_base_os.h"
#include "platform/canvas.h"

void Tsid::takeScene(int cols, int rows) {
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    bm.setSize(cols, rows);
    // Pixels are stored blue, green, red, so band 3 comes first; a one-band scene repeats b1, as
    // getScene fills no other buffer.
    const bool grey = bands == 1;
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* line = bm.scanLine(row);
        const std::size_t first = std::size_t(row) * std::size_t(cols);
        for (int col = 0; col < cols; ++col) {
            const std::size_t at = first + std::size_t(col);
            line[3 * col] = grey ? b1[at] : b3[at];
            line[3 * col + 1] = grey ? b1[at] : b2[at];
            line[3 * col + 2] = b1[at];
        }
    }
}

bool Tsid::draw(plat::Canvas& canvas, const plat::Rect& box, double centrex, double centrey, double mp) {
    // getScene shrinks its rectangle to the covered part, hence a copy.
    plat::Rect covered = box;
    int cols = 0, rows = 0;
    if (!getScene(covered, centrex, centrey, mp, cols, rows)) return false;
    takeScene(cols, rows);
    Tos::BitmapToBox(canvas, bm, covered);
    return true;
}

bool Tsid::DrawToBMP(plat::Bitmap& target, double centrex, double centrey, double mp) {
    plat::Canvas canvas(target);
    return draw(canvas, {0, 0, target.width(), target.height()}, centrex, centrey, mp);
}
