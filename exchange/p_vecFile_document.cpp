/*
 * Reads an RTF file, refuses it unless its outer group closes, and draws one page of it in two
 * stages. The page is first painted large into a work bitmap, then the whole work bitmap,
 * background included, is stretched over the target. Both checks come before any drawing, so a
 * refused file leaves the target as it was.
 */
#include "exchange/p_vecFile_document.h"

#include <cstddef>

#include "exchange/p_vecFile_preview.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/rich_text.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kPageWidthMm = 210, kPageHeightMm = 297, kMarginMm = 25;
constexpr int kScale = 3;
constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr int kWhite = 0xFFFFFF;

// The document's first page, white, in the box of the work bitmap.
void drawPage(plat::Bitmap& work, const plat::Rect& page, const plat::RichText& document) {
    plat::Canvas canvas(work);
    canvas.setBrushColour(kWhite);
    canvas.fillRect(page);
    // A page box 630 pixels wide gives 3 pixels per mm, hence 76.2 dpi and a text origin 75 pixels
    // in from the left and top edges.
    const double pixelsPerMm = static_cast<double>(page.right - page.left) / kPageWidthMm;
    const double dpi = pixelsPerMm * 25.4;
    const plat::PointF origin{page.left + kMarginMm * pixelsPerMm, page.top + kMarginMm * pixelsPerMm};
    document.draw(canvas, origin, 1.0, (kPageWidthMm - 2 * kMarginMm) * kTwipsPerMm,
                  (kPageHeightMm - 2 * kMarginMm) * kTwipsPerMm, dpi);
}

}  // namespace

bool wholeRtf(const std::string& bytes) {
    if (bytes.rfind("{\\rtf", 0) != 0) return false;
    int depth = 0;
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\\') ++i;  // an escaped brace or backslash counts for nothing
        else if (c == '{') ++depth;
        else if (c == '}' && --depth == 0) break;
    }
    // The loop ends on the closing brace or runs out of bytes. In "{\rtf1 a\}" the last brace is
    // escaped, so depth is still 1 and the text is refused.
    if (depth != 0) return false;
    for (++i; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) > ' ') return false;
    return true;
}

bool drawDocumentPage(plat::Canvas& target, int width, int height, const std::string& filename, TColor background) {
    std::string bytes;
    if (!plat::readFileBytes(filename, bytes) || !wholeRtf(bytes)) return false;
    plat::RichText document;
    document.load(bytes);
    // The page fitted as an image of its millimetres, everything three times over.
    const TfitBox fit = fitImage(width, height, 0, kPageWidthMm, kPageHeightMm);
    // True although nothing is drawn, since the file itself is sound.
    if (fit == TfitBox{}) return true;  // no room to draw in
    plat::Bitmap work(width * kScale, height * kScale);
    work.setPixelFormat(plat::PixelFormat::pf24bit);
    work.fill(background);
    const plat::Rect page{fit.left * kScale, fit.top * kScale, fit.right * kScale, fit.bottom * kScale};
    drawPage(work, page, document);
    target.stretchDraw({0, 0, width, height}, work, {0, 0, work.width(), work.height()}, plat::stretchHalftone);
    return true;
}
