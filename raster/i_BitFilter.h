#pragma once
// Image operations of the raster manager (TbitMan derives from TrasterFilters): colours sampled
// at fractional positions, resampling by a factor, turning a calibrated bitmap about a fixed
// world point, lightening a colour image with a grey one, removing specks from black-and-white
// scans, a colour image composed of three single-band images, palettes, and the default
// colours of altitudes.
//
// Rules:
// - Colours are colour values, red in the low byte; positions outside a bitmap sample white.
// - Long operations hand their work bitmap to onPreview every few rows (25 a run, 20 for
//   speck removal) and nullptr at the end; a false answer sets abort, after which no further
//   row is worked. Resampling, turning and sharpening change their input only when they end
//   unaborted; speck removal keeps the rows it changed.
// - Progress goes to the object's percent and to the wait display (waitMan) once a row; the
//   wait display's abort flag sets abort too.
// - Work bitmaps are held to plat::kImageByteLimit: a larger one, a factor or angle that is
//   not a finite number, or world units a pixel not above 0, give false with the reason in
//   err() and the input unchanged.
// - A band composite whose blue band holds only zeros scales by 255; sharpening with a grey
//   file whose largest sample is 0 moves towards the grey of 30 % throughout.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "raster/i_BitSave.h"

class Ttile;

// Where RotateBitmap puts a bitmap of width x height pixels turned clockwise by degrees: the
// turned bitmap's size, the map from its pixels back to the source's, and the lower-left
// corner that keeps the fixed world point in its place.
struct TturnFrame {
    int width = 0, height = 0;
    double cs = 1, sn = 0;       // cosine and sine of the angle
    double left = 0, top = 0;    // where the source's top-left is drawn before the turn
    double x1 = 0, y1 = 0;       // the turned bitmap's world lower-left corner
    // A position on the turned bitmap (pixels, y down) on the source.
    void toSource(double x, double y, double& sx, double& sy) const;
};
// False when the angle, fixed point, corner or mp is not a finite number (mp not above 0).
bool turnFrame(int width, int height, double degrees, double fixedx, double fixedy, double x1, double y1, double mp,
               TturnFrame& frame);

class TrasterFilters : public TrasterSaving {
public:
    // --- sampling ---
    // The pixel at the truncated position, or with smoothen the bilinear blend of the four
    // around it, edges held or with continuous wrapped round.
    static int doSmoothen(const plat::Bitmap* bm, bool smoothen, bool continuous, double x, double y);
    static int SmoothenColour(const plat::Bitmap* bm, double x, double y) { return doSmoothen(bm, true, false, x, y); }
    static int SmoothenTextureColour(const plat::Bitmap* bm, double x, double y) {
        return doSmoothen(bm, true, true, x, y);
    }

    // --- whole images ---
    // Resized by the factor: enlarged by sampling (24-bit, or 8-bit grey for a 1-bit image),
    // reduced by halftone stretching; false when aborted or refused.
    bool Smoothen(plat::Bitmap& bm, double magnify);
    // Turned clockwise by degrees about the world point (fixedx, fixedy); (x1, y1), the world
    // position of the lower-left corner, moves so that the fixed point keeps its place.
    bool RotateBitmap(plat::Bitmap& bm, double degrees, double fixedx, double fixedy, double& x1, double& y1,
                      double mp);
    // The colour image, at the grey image's size, moved percent of the way towards a grey of
    // 30 % to 100 % by the grey image's samples; into target (a Windows bitmap file) when
    // given, else into bm. A grey file is read a row at a time at its own depth: the byte
    // (8 bits), the 16-bit value or the blue byte (24 bits) of a pixel, other depths 0; the
    // samples reach 100 % at 255 for 8 and 24 bits, else at the image's largest sample. A
    // grey bitmap's sample is its pixels' blue byte.
    bool Sharpen(plat::Bitmap& bm, const std::string& grayFile, int percent);
    bool Sharpen(plat::Bitmap& bm, const plat::Bitmap& graybm, const std::string& target, int percent);
    // Black specks and thin lines of a black-and-white image made white; true when a block of
    // 2 x 2 pixels was among them and the run was not aborted.
    bool removeDots(plat::Bitmap& bm);
    // The same from a 1-bit TIFF or BMP file of any size into a TIFF, read and written a band
    // of rows at a time, georeferenced as saveTiffInBands (nothing for mp 0); whether it was
    // written (with no target, worked), and in blocks whether a block of 2 x 2 pixels went.
    // An abort writes nothing.
    bool removeDots(const std::string& source, const std::string& target, double x1, double y1, double mp,
                    bool& blocks);
    // A 24-bit image of the three bands' samples, each read a row at a time at its file's
    // depth (the 4-bit value, the byte or the 16-bit value; other depths 0), scaled so that
    // 0.8 of the blue band's largest sample gives 255; none, with the reason in err(), when
    // a file does not read or the sizes differ.
    std::unique_ptr<plat::Bitmap> multiChannel(const std::string& redfile, const std::string& greenfile,
                                               const std::string& bluefile);

    // --- palettes ---
    static std::vector<int> grayPalette();
    // The first two entries of a bitmap's colour table exchanged.
    static void InvertMonoPalette(plat::Bitmap& bm);
    // A 1-, 4- or 8-bit source's format and colour table given to the target.
    static void copyPalette(const plat::Bitmap& source, plat::Bitmap& target);
    // Every colour-table entry equal to oldColour becomes newColour; whether one was.
    static bool modifyPalette(plat::Bitmap& bm, int oldColour, int newColour);
    // The palette of the tile's image (its whole 1-bit image, else its rectangle) given to bm.
    static void applyPalette(plat::Bitmap& bm, const Ttile& tile);

    // The colour of an altitude in metres.
    static int defaultZcolour(double z);

    bool abort = false;

private:
    // Fills the row's grey samples (as many as it holds); false when the row cannot be read.
    using TsampleRows = std::function<bool(int row, std::vector<int>& samples)>;
    // Both forms of sharpening: the grey source is width x height samples, limit the largest.
    bool Sharpen(plat::Bitmap& bm, int width, int height, const TsampleRows& samples, int limit,
                 const std::string& target, int percent);
    // Calls onPreview when set; a false answer sets abort.
    void preview(plat::Bitmap* bm);
    // The percent of the work done, to the object and the wait display; the wait display's
    // abort flag sets abort.
    void progress(double value);
    bool refused(const std::string& why);
};
