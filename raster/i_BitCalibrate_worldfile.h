#pragma once
// World files: six numbers one a line beside an image, named like it with the extension of
// its type: the pixel size in x, two rotation terms, the negative pixel size in y, and the x
// and y of the centre of the upper-left pixel, as every tool takes them. Our readers use
// lines 1, 5 and 6 and give the image's outer upper-left corner, half a pixel up and left of
// that centre; a file of fewer than six lines is no world file, a pixel size that is not a
// positive number reads as 1, and other lines that are not numbers (or a corner beyond the
// doubles) as 0.
//
// Written: each number with 8 decimals and a point, padded with blanks on the left to 20
// characters, lines ending in CR LF; the file goes to a temporary name beside the target
// and is renamed over it, so a reader never sees half a world file.
#include <array>
#include <string>
#include <vector>

// A world file read: its pixel size and the outer upper-left corner of the image.
struct TworldFile {
    double mp = 1, x1 = 0, y2 = 0;
};

// The extensions `calibrated` tries for a file type (os.getFileType codes), in order;
// empty for a type that has none.
const std::vector<std::string>& worldFileExtensions(int type);
// The extension written for a type; empty when the type has no world file.
std::string writtenWorldFileExtension(int type);
// The image's path up to and including its last "." (a name without one gains it), then ext.
std::string worldFileName(const std::string& image, const std::string& ext);

// The world file held in text; false for fewer than six lines.
bool parseWorldFile(const std::string& text, TworldFile& world);
// The world file of that name; false when it is missing or no world file.
bool readWorldFile(const std::string& name, TworldFile& world);
// The factor a projection file's text gives world file values: 0.304800609 for US feet
// (UNIT["Feet_US"), 0.3048 for feet (UNIT["Feet"), else 1.
double prjUnitFactor(const std::string& prjText);

// The world file's name read, its values in metres by the projection file of the same name
// with the extension "prj" when there is one; false when there is no world file.
bool getWorldFile(const std::string& filename, double& x1, double& y2, double& mp);

// The six lines of a world file.
std::string worldFileText(const std::array<double, 6>& values);
// The values of the world file of an unrotated image whose outer upper-left corner is
// (x1, y2): mp, 0, 0, -mp and the centre of the upper-left pixel.
std::array<double, 6> worldFileFromCorner(double x1, double y2, double mp);
// The values of an image's world file from its centre. Unrotated, as from its corner. Turned `rotation` degrees clockwise on the map (the column axis
// at t = -rotation from east, as a view turned by `rotation` shows it): mp cos t, mp sin t,
// mp sin t, -mp cos t, and the centre of the upper-left pixel, which lies at half the
// diagonal between the corner pixels' centres from the image's centre.
std::array<double, 6> worldFileFromCentre(int width, int height, double centrex, double centrey, double mp,
                                          double rotation);
// Saves the text as the world file `name`; false with the reason in err.
bool saveWorldFile(const std::string& name, const std::string& text, std::string& err);
