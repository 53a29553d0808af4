#pragma once
// The decisions of saving images and printing: the kind of file a name makes, the
// resolution of a page image, the overlap of tiled prints, the quick print's sheet and the
// metres per pixel of a resized map image.
// Pure arithmetic and texts; the main window's printing routines (m_imagePrint) apply them.
//
// Rules:
// - "image dpi" that does not read as a whole number above 0 takes its default, the
//   printer's resolution; one above kMaxImageDpi is held there (the printer manager caps
//   the bitmap further).
// - The page overlap reads with a point as decimal separator; a text that is no finite
//   number, or one below 0, gives 0; it is held below half the smaller sheet side, so every
//   tile moves the sheet on and tiling ends.
// - A quick print needs paper above 20 mm both ways and an image of at least one pixel;
//   otherwise the sheet is refused (ok false) and nothing is printed.
#include <string>

#include "platform/rect.h"

// What a file name makes, by its extension (file types 3, 4, 5 and 33).
enum class TimageFile { none, bmp, tif, jpg, pdf };
TimageFile imageFileOf(const std::string& name);

constexpr int kMaxImageDpi = 2400;
// The default text of "image dpi": round(25.4 × the printer's dots per millimetre).
std::string defaultImageDpi(double printerDpmm);
// The dots per millimetre of a page image from the preference's text.
double imageDpmm(const std::string& preference, double printerDpmm);

// The overlap in millimetres from the preference's text, for sheets of that size.
double pageOverlap(const std::string& preference, double sheetWidth, double sheetHeight);
// The overlap as it is written back: 2 decimals and a point.
std::string overlapText(double mm);

// One sheet of a quick print: a map image of w × h pixels centred on the paper with at
// least 10 mm on every side.
struct TquickSheet {
    bool ok = false;
    bool landscape = false;
    double d = 0;        // pixels per millimetre
    plat::Rect image;    // where the image goes, page pixels
    plat::Rect sheet;    // the whole sheet, page pixels
    int penWidth = 1;    // the frame's
    int fontHeight = 0;  // the scale and date lines'
    plat::Point scaleAt, dateAt;
};
// portraitWidth ≤ portraitHeight: the paper as it stands, in millimetres.
TquickSheet quickSheet(int w, int h, double portraitWidth, double portraitHeight);
// The scale line's number: d × mp × 1000 with no decimals.
std::string quickScaleNumber(double d, double mp);

// The metres per pixel of a map image resized from sourceWidth to targetWidth pixels.
double resizedImageMp(double viewMp, int targetWidth, int sourceWidth);
