#pragma once
// The modify page's work without its controls: the open image with its size, depth and
// georeference, the image being changed, and whether there is a result to save. Operation 15
// removes specks of a monochrome image; 17 sharpens a colour image with a grey one; 16 and 18
// load their files and change nothing.
//
// Rules:
// - Operation 15 takes only 1-bit files: another is refused with "This file is not
//   monochrome" (a warning report) and the earlier file stays in force.
// - Opening a file, or the first file of operation 18 again, leaves nothing to save until the
//   action runs on it again.
// - Each action starts from the file as stored. A sharpened image takes the grey image's
//   size; its metres a pixel shrink alike, so its extent and lower-left corner stay.
// - An action that fails or is aborted leaves the image as loaded and the save state as it
//   was; the wait manager is cleared when an action ends.
// - Saving writes the image with a world file from the lower-left corner when the file is
//   calibrated, else without a georeference.
// - A monochrome file beyond the image limit is not loaded: it is shown reduced
//   (TreducedView). Operation 15
//   cleans it a band of rows at a time, and saving cleans it so again straight into the
//   target, a TIFF alone (the same pixels: the file as stored, worked alike).
// - Sharpening with a grey file beyond the image limit (or with forcedBandRows set) shows the
//   colour image sharpened with the grey file reduced; saving sharpens it again with the
//   grey file itself a band of rows at a time, into a TIFF alone.
#include <memory>
#include <string>

#include "foundation/i_base_object.h"

namespace plat {
class Bitmap;
}

class TmodifyImage : public TqvObject {
public:
    explicit TmodifyImage(int operation);
    ~TmodifyImage() override;

    // The first file; false when refused or it cannot be read (the page unchanged).
    bool open(const std::string& filename);
    // Operation 15: the specks of the file removed.
    bool clean();
    // Operation 17: the colour file sharpened with the grey-scale file.
    bool sharpen(const std::string& grayFile);
    // Saves the image into target.
    bool save(const std::string& target);

    bool isOpen() const { return !fname.empty(); }
    const plat::Bitmap& image() const { return *rawbm; }
    // The pixels of the image that image() covers: its own size, or that of the file it
    // shows reduced.
    int shownWidth() const;
    int shownHeight() const;
    // The image shown, for tinting the channels of operation 18.
    plat::Bitmap& bitmap() { return *rawbm; }

    const int option;
    int w = 0, h = 0, depth = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1;
    bool isCalibrated = false;
    bool canSave = false;
    bool inBands = false;  // the file, or the sharpened image, is worked a band at a time, never held
    // The most rows of a band of a sharpen saved in bands; set, every sharpen is saved so.
    int forcedBandRows = 0;
    std::string fname;
    std::string greyName;  // the grey file of a sharpen saved in bands

private:
    bool load(plat::Bitmap& into);
    bool cleanInBands();
    // The sharpen shown from the grey file reduced, saved in bands.
    bool sharpenReduced(plat::Bitmap& colour, const std::string& grayFile, int gw, int gh);
    // The sharpened image's size and save state: its metres a pixel shrink alike.
    void sharpened(int width, int height, bool banded);
    std::unique_ptr<plat::Bitmap> rawbm;
};

// The warning operation 15 gives for a file that is not monochrome.
extern const char* const kNotMonochrome;
