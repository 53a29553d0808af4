/*
 * Converts between the six-line text beside an image and the image's corner and pixel size.
 * Reading runs from a capped file read through line splitting and number parsing to the corner;
 * the scaling by a neighbouring projection file comes last, and only in getWorldFile. Writing is
 * in separate steps: one function computes the six values, another formats them and a third saves
 * the finished text, so the caller chains them. Nothing is shared between calls but constant
 * tables.
 */
#include "raster/i_BitCalibrate_worldfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "raster/i_BitBase.h"

namespace {

// Longer files are read as far as this: six numbers take a few hundred bytes.
constexpr std::uint32_t kMaxWorldFile = 64 * 1024;
constexpr std::size_t kWorldFileLines = 6;
constexpr std::size_t kNumberWidth = 20;
constexpr int kDecimals = 8;
constexpr double kUsFoot = 0.304800609, kFoot = 0.3048;
constexpr double kDegreesToRadians = 0.0174532925199432955;

struct TworldFileKind {
    int type;
    std::vector<std::string> read;  // the first is the one written
};

// Built once at the first call and never changed, so references into it stay valid after
// worldFileExtensions returns.
const std::vector<TworldFileKind>& worldFileKinds() {
    static const std::vector<TworldFileKind> kinds = {
        {rasterType::bmp, {"bpw", "bmw"}},
        {rasterType::tiff, {"tfw"}},
        {rasterType::jpeg, {"jgw", "jpw"}},
        {rasterType::png, {"pgw"}},
    };
    return kinds;
}

// The first lines of a text, at most `count`, split at CR LF, LF or CR.
std::vector<std::string> firstLines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // An empty line in the middle counts as a line, but a break at the very end adds none:
    // "1\r\n\r\n2\r\n" gives "1", "" and "2".
    while (start < text.size() && lines.size() < count) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

double numberOf(const std::string& line) {
    const double value = Tos::StrToDoubleUK(Tos::Trim(line));
    return std::isfinite(value) ? value : 0;
}

// At most kMaxWorldFile bytes of the file; false when it cannot be opened.
bool readHead(const std::string& name, std::string& text) {
    int f = -1;
    if (!os->fileOpen(f, name)) return false;
    // A negative size counts as 0, and the second resize cuts the text to the count read, so a
    // short read leaves no zero bytes to be parsed.
    text.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(os->filesize(f), 0, kMaxWorldFile)));
    text.resize(os->FileRead(f, text.data(), static_cast<std::uint32_t>(text.size())));
    os->FileClose(f);
    return true;
}

// A longer number is kept whole rather than cut; 0.5 becomes "0.50000000" with ten blanks before
// it.
std::string padded(double value) {
    std::string number = Tos::DoubleToStrUK(value, kDecimals);
    if (number.size() < kNumberWidth) number.insert(0, kNumberWidth - number.size(), ' ');
    return number;
}

}  // namespace

const std::vector<std::string>& worldFileExtensions(int type) {
    static const std::vector<std::string> none;
    for (const TworldFileKind& kind : worldFileKinds())
        if (kind.type == type) return kind.read;
    return none;
}

std::string writtenWorldFileExtension(int type) {
    const std::vector<std::string>& read = worldFileExtensions(type);
    return read.empty() ? std::string() : read.front();
}

std::string worldFileName(const std::string& image, const std::string& ext) {
    const std::size_t dot = image.rfind('.'), slash = image.find_last_of("\\/");
    // A dot before the last slash belongs to a folder: "maps.v2/sheet" with "tfw" gives
    // "maps.v2/sheet.tfw".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return image + "." + ext;
    return image.substr(0, dot + 1) + ext;
}

bool parseWorldFile(const std::string& text, TworldFile& world) {
    const std::vector<std::string> lines = firstLines(text, kWorldFileLines);
    // Checked before anything is assigned, so world is untouched when the result is false.
    if (lines.size() < kWorldFileLines) return false;
    world.mp = numberOf(lines[0]);
    if (!(world.mp > 0)) world.mp = 1;
    // Both operands are finite by now, but their sum can still overflow.
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0; };
    // With a pixel size of 2 and a centre at (100, 200) the corner is (99, 201).
    world.x1 = finite(numberOf(lines[4]) - world.mp / 2);
    world.y2 = finite(numberOf(lines[5]) + world.mp / 2);
    return true;
}

bool readWorldFile(const std::string& name, TworldFile& world) {
    std::string text;
    return readHead(name, text) && parseWorldFile(text, world);
}

double prjUnitFactor(const std::string& prjText) {
    // The closing quote is part of both searches, so the US unit never matches the plain one.
    if (prjText.find("UNIT[\"Feet_US\"") != std::string::npos) return kUsFoot;
    if (prjText.find("UNIT[\"Feet\"") != std::string::npos) return kFoot;
    return 1;
}

bool getWorldFile(const std::string& filename, double& x1, double& y2, double& mp) {
    TworldFile world;
    if (!readWorldFile(filename, world)) return false;
    std::string prj;
    const double factor = readHead(worldFileName(filename, "prj"), prj) ? prjUnitFactor(prj) : 1;
    // The outputs are assigned only here, so a failed read leaves the caller's values as they
    // were.
    x1 = world.x1 * factor;
    y2 = world.y2 * factor;
    mp = world.mp * factor;
    return true;
}

std::string worldFileText(const std::array<double, 6>& values) {
    std::string text;
    for (double value : values) text += padded(value) + "\r\n";
    return text;
}

std::array<double, 6> worldFileFromCorner(double x1, double y2, double mp) {
    // The inverse of parseWorldFile, which moves the centre back by the same half pixel.
    return {mp, 0, 0, -mp, x1 + mp / 2, y2 - mp / 2};
}

std::array<double, 6> worldFileFromCentre(int width, int height, double centrex, double centrey, double mp,
                                          double rotation) {
    if (rotation == 0) return worldFileFromCorner(centrex - mp * width / 2, centrey + mp * height / 2, mp);
    const double t = -rotation * kDegreesToRadians;
    // For 5 x 4 pixels of size 2 the corner centres span hypot(4, 3) = 5 pixels, so r is 5; at a
    // tiny angle the centre lies 4 left and 3 up, as worldFileFromCorner would put it.
    const double r = mp * std::hypot(width - 1.0, height - 1.0) / 2;
    const double b = std::atan2(height - 1.0, width - 1.0);
    const double c = std::cos(t), s = std::sin(t);
    return {mp * c, mp * s, mp * s, -mp * c, centrex - r * std::cos(t - b), centrey - r * std::sin(t - b)};
}

bool saveWorldFile(const std::string& name, const std::string& text, std::string& err) {
    if (saveFileAtomically(name, text)) return true;
    err = "the world file " + name + " could not be written";
    return false;
}
