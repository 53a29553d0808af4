/*
 * Draws a legend into a bitmap, encodes it in memory and then replaces the file, reporting a
 * refused size or a failed write.
 */
#include "style_ui/p_legendSave.h"

#include <cstdint>
#include <vector>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

bool saveLegendImage(const TlegendImageSize& size, const TlegendPainter& draw, const std::string& filename) {
    if (!size.refusal.empty()) {
        reportError(size.refusal);
        return false;
    }
    plat::Bitmap bm(size.width, size.height);  // white; drawn at 32 bits, which the painter fills directly
    {
        // The inner scope ends the canvas before the bitmap's pixel format changes.
        plat::Canvas canvas(bm);
        draw(canvas, legendImageDpi / 25.4);
    }
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    TBitmapRead writer;
    // Stored in the image so that it prints at the legend's real size.
    writer.dpiX = writer.dpiY = legendImageDpi;
    std::vector<std::uint8_t> bytes;
    // Encoding fails before the file is touched.
    if (!writer.saveAs(bm, os->getFileType(filename), bytes)) return false;
    if (!saveFileAtomically(filename, std::string(bytes.begin(), bytes.end()))) {
        reportError(os->wd("general", "The file could not be saved") + ": " + filename);
        return false;
    }
    // Announced after the save has succeeded, so listeners find the new content.
    if (fileMan) fileMan->changed(filename);
    return true;
}
