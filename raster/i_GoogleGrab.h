#pragma once
// The map view shown in Google Earth: a georeferenced image of the view written as a KML
// ground overlay, alone (.kml, the image copied beside it) or packed with the image into a
// KMZ, and opened with the program that opens KML files when that is Google Earth.
// Rules:
// - Google Earth is the desktop's default program for KML files
//   ("application/vnd.google-earth.kml+xml") when that program exists and its path holds
//   "google" in any case; it is started with an argument list, never through a shell;
// - the box is the image's calibration: kept when it lies within +-180 and +-90 degrees,
//   else each edge converted at its midpoint through the coordinate system `ll`; an edge
//   that does not convert is reported and nothing is written;
// - a KMZ is packed from the session's temporary folder and holds only "<name>.kml" and
//   "<name>_Google.<ext>"; nothing is written beside it.
#include <string>

#include "foundation/i_base_types.h"

class TlatLong;

// Looks for Google Earth; exename() then holds its program, or nothing.
bool isGooglePresent();
// The program found by the last isGooglePresent; empty when it was not found.
const std::string& exename();

// The ground overlay's colour for an opacity in percent (held to 0..100): the alpha
// (percent x 2.55, rounded) as two lower-case hexadecimal digits, then "ffffff".
std::string overlayColour(double percent);

class TgoogleOverlay : public TObject {
public:
    TgoogleOverlay();  // GooglePresent := isGooglePresent()

    const std::string& source() const { return fsource; }
    void setsource(const std::string& value) { fsource = value; }
    bool GooglePresent() const { return fpresent; }

    // Writes the overlay of source named title at the opacity to filename, a .kml or .kmz
    // file; false when the type is neither, the box does not convert (reported) or a file
    // cannot be written.
    bool saveOverlay(const std::string& filename, const std::string& title, double percent);
    // Writes "Quorvale View.kmz" in the temporary folder at 45 percent and opens it with
    // the program of exename(), when there is one.
    bool launch(const std::string& title);

    TlatLong* ll = nullptr;  // the source's coordinate system; not owned

private:
    bool overlayBox(double& north, double& south, double& east, double& west);
    std::string document(const std::string& title, double percent, const std::string& href, double north,
                         double south, double east, double west) const;

    std::string fsource;
    bool fpresent = false;
};
