#pragma once
// The decoders that the raster calibration reads ECW, JPEG 2000 and MrSID files with: the
// ECW reader on the run's decoder library, the MrSID reader on the library in "MrSid/" of
// the add-on folder (the program folder when none is set).
//
// A file is placed by its georeference, else (ECW and JPEG 2000 without projection) by the
// grid tile name of its file name; a file with neither reports mp 0, which the calibration
// takes as uncalibrated. A file the library cannot open is not read (false).
#include <string>

#include "raster/i_BitCalibrate.h"

bool ecwCalibration(const std::string& filename, TdecodedCalibration& found);
bool sidCalibration(const std::string& filename, TdecodedCalibration& found);

// Gives the calibration both decoders, fIsECW and fIsSid telling whether their libraries
// are present.
void bindRasterDecoders(TrasterCalibration& calibration);
