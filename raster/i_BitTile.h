#pragma once
// A raster tile: one georeferenced image file drawn into a canvas or a bitmap a source
// rectangle at a time. BMP, TIFF, JPEG and PNG files are read through the image reader
// (only the rectangle is decoded, every draw reopens the file), ECW and JPEG 2000 through
// the ECW decoder, MrSID through its decoder; 1-bit images are decoded whole once and kept.
// A draw that reduces two times or more decodes the rectangles of TIFF and BMP files read
// windowed at a whole fraction of their size, each pixel the mean of those it covers.
//
// Rules:
// - An image without georeference has the box (0, 0, width, height) and mp 1.0. Source
//   rows count from the top: row r lies at y2 - r x mp.
// - Stretching: enlarging goes through a copy doubled by pixel replication in the
//   manager's zoomBm; the same width is a 1:1 copy; reducing is one stretch. The mode is
//   stretchMode, halftone when negative; black-on-white keeps the darkest source pixel.
// - A 1-bit image with a non-zero blackcolour shows its black pixels in that colour.
// - Work bitmaps are held to plat::kImageByteLimit before they grow; a stretch that fails
//   makes the draw false and is reported once per file opened, with the file and step.
// - WMS layer files (type 179) draw nothing; the first one drawn makes the shared WMS client.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/rect.h"

class Tblend;
class Tecw;
class Tsid;

class Ttile : public TqvObject {
public:
    Ttile();
    ~Ttile() override;
    Ttile(const Ttile&) = delete;
    Ttile& operator=(const Ttile&) = delete;

    // Frees the decoders and decoded images; name, box and size stay.
    void clear();
    void setfile(const std::string& filename);
    void setfile(const std::string& filename, int filetype);
    // Opens the file, then takes the given box.
    void setfile(const std::string& filename, int filetype, double X1, double Y1, double X2, double Y2);
    void RefreshFromFile();
    // bitdepth for BMP and TIFF, 24 for the rest.
    int getBitDepth() const;

    // The source pixel rectangle stretched into the target rectangle; false while Escape is
    // held or when the stretch failed.
    bool Draw(plat::Canvas& canvas, int viewX, int viewY, int viewwidth, int viewheight, const plat::Rect& sourcebox);
    // A fractional source rectangle in pixels, which may reach beyond the image: only the
    // image's part is drawn, where it belongs in the target.
    bool Draw(plat::Canvas& canvas, int viewX, int viewY, int viewwidth, int viewheight, double sX1, double sY1,
              double sX2, double sY2);
    // Into the top-left viewwidth x viewheight pixels of the bitmap; the ECW decoder
    // resamples by itself where it can.
    bool DrawToBitmap(plat::Bitmap& target, int viewwidth, int viewheight, const plat::Rect& sourcebox);
    void rest() {}
    void wakeup() {}

    Tblend* blend = nullptr;  // os.blend (else the manager's) during a stretch; not owned
    std::string fname;
    std::unique_ptr<plat::Bitmap> bm;  // ECW and JPEG 2000 rectangles at full resolution
    std::unique_ptr<Tecw> ecw;
    std::unique_ptr<Tsid> sid;
    std::int32_t bitdepth = 0;
    // The scene a MrSID tile decodes: its centre, and its world units per target pixel
    // (the tile's own mp while 0).
    double centrex = 0, centrey = 0, sceneMp = 0;
    std::filesystem::file_time_type filedate{};  // when the cache loaded the tile
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1.0;
    std::unique_ptr<plat::Bitmap> monochromeBm;  // the whole decoded 1-bit image
    std::int32_t stretchMode = -1;
    std::int32_t blackcolour = 0;
    bool blackTakesPrecedence = false;
    double pixelMultiply = 1.0;
    std::int32_t fType = 0;
    std::int32_t width = 0, height = 0;

private:
    bool drawImage(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox);
    // Reducing two times or more: the source box of a file read windowed, in 8-bit grey or
    // 24-bit colour, decoded `factor` times smaller (each pixel the mean of those it covers),
    // then stretched; drawn false, nothing done, for other files.
    bool drawReduced(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox,
                     int factor, bool& drawn);
    bool drawMonochrome(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox);
    bool drawEcw(plat::Canvas& canvas, int viewX, int viewY, int tw, int th, const plat::Rect& sourcebox);
    void openEcw();
    void openSid();
    // The bitmap's source box into the target rectangle, by the rules above.
    bool doStretch(plat::Canvas& canvas, plat::Bitmap& bitmap, const plat::Rect& source, int tx, int ty, int tw,
                   int th);
    bool stretchSteps(plat::Canvas& canvas, plat::Bitmap& bitmap, const plat::Rect& source, int tx, int ty, int tw,
                      int th, const char*& step);
    // Reports the first failure since the file was opened; false.
    bool failed(const std::string& step, const std::string& reason);

    bool reportedFailure = false;
    std::unique_ptr<plat::Bitmap> reducedBm;  // the source box of a reducing draw; grows only
};
