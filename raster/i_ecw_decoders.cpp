/*
 * Lets the raster calibration learn the size and world box of ECW and MrSID files. Each decoder
 * opens the file with a short-lived reader, copies out what it found and reports false when the
 * reader did not take the file.
 */
#include "raster/i_ecw_decoders.h"

#include "raster/i_ecw_library.h"
#include "raster/i_ecw_view.h"
#include "raster/i_sid_image.h"

bool ecwCalibration(const std::string& filename, TdecodedCalibration& found) {
    TecwView reader;
    reader.setname(filename);
    if (reader.fname.empty()) return false;
    // Only the size is set here; worldBox fills in the corners and mp.
    found = {reader.fwidth, reader.fheight};
    reader.worldBox(found.x1, found.y1, found.x2, found.y2, found.mp);
    return true;
}

bool sidCalibration(const std::string& filename, TdecodedCalibration& found) {
    TsidImage reader(sidFolder());
    reader.setname(filename);
    constexpr std::uint32_t kMost = 0x7FFFFFFF;
    // The sizes are checked before they are narrowed to int, whose largest value is kMost.
    if (!reader.fvalid || reader.fwidth > kMost || reader.fheight > kMost) return false;
    found = {int(reader.fwidth), int(reader.fheight), reader.fminx, reader.fminy, reader.fmaxx, reader.fmaxy,
             reader.fmpp};
    return true;
}

void bindRasterDecoders(TrasterCalibration& calibration) {
    calibration.fIsECW = ecwDecoderLibrary().present();
    calibration.fIsSid = sidLibraryPresent(sidFolder());
    calibration.ecwDecoder = ecwCalibration;
    calibration.sidDecoder = sidCalibration;
}
