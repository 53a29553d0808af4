#pragma once
// An ECW or JPEG 2000 file read through the decoder library: its size, its georeference
// and views of any window of it at any resolution, line by line. Draws nothing: the
// drawing reader Tecw (raster_gui) renders views into bitmaps.
//
// Rules:
// - World values are in metres: a file measured in feet (eCellSizeUnits 3) has its origin
//   and cell sizes multiplied by 0.3048.
// - The file's box: (fx1, fy2) the outer corner of its top-left cell, fx2 = fx1 + width x
//   cell x, fy1 = fy2 - height x |cell y|.
// - A file without projection ("RAW") is not calibrated; when its name (without folder
//   and extension) is a British national grid tile name, kx1..ky2 hold the tile's box and
//   kmp its cell size; kmp is 0 otherwise.
// - Without the decoder, or for a file it cannot open, nothing is open: size 0, and no
//   view can be set.
// - A view reads the rows of a window of file cells at the target's resolution when
//   reducing, at the file's own when enlarging (the caller stretches). The window's first
//   and last cells are both in it, as the decoder takes its corners.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "raster/i_ecw_records.h"

class TecwDecoder;

class TecwView : public TqvObject {
public:
    // On the run's decoder.
    TecwView();
    explicit TecwView(const TecwDecoder& decoder);
    ~TecwView() override;
    TecwView(const TecwView&) = delete;
    TecwView& operator=(const TecwView&) = delete;

    // Closes the view; the file is no longer open.
    void clear();
    // Opens the file (closing the one before); on failure nothing is open and fname is empty.
    void setname(const std::string& value);
    // Sets the view to the world window whose lower-left corner is (x1, y1), mp units per
    // target pixel and width x height target pixels; false when the window misses the file
    // or the decoder refuses it.
    bool prepareView(int width, int height, double x1, double y1, double mp);
    // The next line of the view into rowBuf, three bytes a pixel (blue, green, red) in its
    // first wid x 3 bytes; false when the decoder fails.
    bool getNextLine();
    // The box the file is placed by: its georeference when calibrated, else the box of its
    // grid tile name; false (nothing set) for a file with neither.
    bool worldBox(double& x1, double& y1, double& x2, double& y2, double& mp) const;

    std::string fname;                     // the open file; empty when none is open
    const TecwFileInfo* FileInfo = nullptr;  // the decoder's record of the open view
    std::vector<std::uint32_t> bandList;   // band indices 0, 1, 2, … passed to every view
    std::int32_t BMProwL = 0;              // bytes of a bitmap row: fRowL raised to a multiple of 4
    std::int32_t bitdepth = 0;             // 8 x bands
    std::int32_t fwidth = 0, fheight = 0;  // pixels of the file
    std::int32_t fRowL = 0;                // bands x width
    double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;  // the file's own box
    double fmperp = 0;                     // the file's cell size
    bool fpresent = false;                 // the decoder is bound
    std::int32_t wid = 0, hei = 0;         // pixels of the current view
    std::vector<std::uint8_t> rowBuf;      // one line of the current view
    bool calibrated = false;               // the file names a projection other than "RAW"
    double kx1 = 0, ky1 = 0, kx2 = 0, ky2 = 0, kmp = 0;  // from a grid tile name; kmp 0 for none

protected:
    const TecwDecoder& decoder;
    void* view = nullptr;  // the decoder's open view

private:
    double unitFactor() const;
    void takeFileInfo();
    void takeTileName();
};
