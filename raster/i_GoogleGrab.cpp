/*
 * Turns a calibrated image into a KML ground overlay and hands it to Google Earth. saveOverlay
 * gets the edges in degrees from overlayBox, has document build the text around them, then writes
 * that text with a copy of the image or zips the two together. launch does the same under a fixed
 * name and starts the program. The program's path is one variable shared by the whole process, so
 * constructing an overlay object also refreshes what exename() returns.
 */
#include "raster/i_GoogleGrab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_zip.h"
#include "geometry/i_LL.h"
#include "platform/process.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitMan.h"

namespace {

constexpr const char* kKmlMime = "application/vnd.google-earth.kml+xml";
constexpr const char* kKml20Namespace = "http://earth.google.com/kml/2.0";
constexpr int kKmlType = 125, kKmzType = 126;
constexpr int kDecimals = 14;
constexpr double kLaunchPercent = 45;
const char* const kLaunchName = "Quorvale View.kmz";
const char* const kNotPlaced =
    "The view cannot be shown in Google Earth: its edges do not convert to latitude and longitude";

std::string foundProgram;

// Works in one pass, so the ampersand that begins an inserted entity is not escaped again. Other
// bytes pass unchanged, which keeps UTF-8 sequences whole.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string degrees(double value) { return Tos::DoubleToStrUK(value, kDecimals); }

}  // namespace

bool isGooglePresent() {
    foundProgram = plat::defaultProgramForMimeType(kKmlMime);
    const bool present = !foundProgram.empty() && os->FileExists(foundProgram) &&
                         lowerAscii(foundProgram).find("google") != std::string::npos;
    // A path that failed a check is dropped, so launch cannot start some other KML viewer.
    if (!present) foundProgram.clear();
    return present;
}

const std::string& exename() { return foundProgram; }

std::string overlayColour(double percent) {
    // 45 percent gives 114.75, rounded to 115, hence "73ffffff". The clamp keeps alpha within two
    // digits, which with the terminator fill text exactly.
    const int alpha = roundEven(std::clamp(percent, 0.0, 100.0) * 2.55);
    char text[3];
    std::snprintf(text, sizeof text, "%02x", alpha);
    return std::string(text) + "ffffff";
}

TgoogleOverlay::TgoogleOverlay() : fpresent(isGooglePresent()) {}

bool TgoogleOverlay::overlayBox(double& north, double& south, double& east, double& west) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    // The raster manager's calibration, with its decoders, when it is there.
    TrasterCalibration own;
    (bitman ? static_cast<TrasterCalibration&>(*bitman) : own).calibrated(fsource, x1, y1, x2, y2, mp);
    // The numbers alone decide: a box from 2 to 3 by 48 to 49 is returned unchanged, while an x2
    // of 501000 sends it on to ll.
    if (x2 <= 180 && y2 <= 90 && x1 >= -180 && y1 >= -90) {
        north = y2;
        south = y1;
        east = x2;
        west = x1;
        return true;
    }
    if (!ll) return false;
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // Longitude and latitude of one grid point; false when it does not convert.
    const auto convert = [&](double x, double y, double& lon, double& lat) {
        // Preset to NaN so that a getLL that leaves its outputs untouched fails the finite test
        // below.
        lon = lat = std::numeric_limits<double>::quiet_NaN();
        ll->getLL(lon, lat, x, y);
        return ll->validLL && std::isfinite(lon) && std::isfinite(lat) && std::abs(lat) <= 90;
    };
    double unused = 0;
    // Each edge needs only one of the two converted values; the other goes to unused. The chain
    // stops at the first failure, so the four results count only when this returns true.
    return convert(cx, y2, unused, north) && convert(cx, y1, unused, south) && convert(x1, cy, west, unused) &&
           convert(x2, cy, east, unused);
}

std::string TgoogleOverlay::document(const std::string& title, double percent, const std::string& href, double north,
                                     double south, double east, double west) const {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<kml xmlns=\"" + kKml20Namespace + "\">\n" +
           "<GroundOverlay>\n" + "<name>" + xmlEscaped(title) + "</name>\n" + "<color>" + overlayColour(percent) +
           "</color>\n" + "<Icon>\n" + "<href>" + xmlEscaped(href) + "</href>\n" + "</Icon>\n" + "<LatLonBox>\n" +
           "<north>" + degrees(north) + "</north>\n" + "<south>" + degrees(south) + "</south>\n" + "<east>" +
           degrees(east) + "</east>\n" + "<west>" + degrees(west) + "</west>\n" + "</LatLonBox>\n" +
           "</GroundOverlay>\n" + "</kml>\n";
}

bool TgoogleOverlay::saveOverlay(const std::string& filename, const std::string& title, double percent) {
    const int type = os->getFileType(filename);
    if (type != kKmlType && type != kKmzType) return false;
    double north = 0, south = 0, east = 0, west = 0;
    if (!overlayBox(north, south, east, west)) {
        reportError(kNotPlaced);
        return false;
    }
    // For "View.kmz" the names inside are "View.kml" and "View_Google." plus an extension taken
    // from the source's type, not the target's.
    const std::string base = filename.substr(0, filename.rfind('.'));
    const std::string imageName = Tos::ExtractFileName(base) + "_Google." + Tos::getEXT(os->getFileType(fsource));
    if (type == kKmlType) {
        const std::string copy = Tos::ExtractFilePath(filename) + imageName;
        // The image is copied first, so no document is written for an image that could not be
        // copied.
        return os->copyfile(fsource, copy) &&
               os->WriteTextFile(filename, document(title, percent, copy, north, south, east, west));
    }
    const std::string doc = os->tempfilename("kml");
    bool packed = false;
    if (os->WriteTextFile(doc, document(title, percent, imageName, north, south, east, west))) {
        try {
            Tzip zip;
            zip.add(doc, Tos::ExtractFileName(base) + ".kml");
            zip.add(fsource, imageName);
            zip.zip(filename);
            // Reached only if nothing threw; a packing exception is logged and becomes a false
            // return.
            packed = true;
        } catch (const std::exception& e) {
            log("google overlay: " + std::string(e.what()));
        }
    }
    // Runs after success, a failed write and a packing exception alike.
    os->deletefile(doc);
    return packed;
}

bool TgoogleOverlay::launch(const std::string& title) {
    const std::string kmz = os->getTempDir() + kLaunchName;
    if (!saveOverlay(kmz, title, kLaunchPercent)) return false;
    // The path is one element of the argument list, so the space in its name needs no quoting.
    // Without a program the result is false although the KMZ has been written.
    return !exename().empty() && plat::startProgram(exename(), {kmz}, "", false);
}
