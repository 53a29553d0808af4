#pragma once
// The arithmetic of the calibration page: reference points and their labels, the rotation
// of two points, the metres per pixel and lower-left corner each method writes, and the
// triangle meshes of the four-corner and many-point stretches. Nothing here draws; the
// page's drawing tier loads, warps and saves the images.
//
// Spaces: pixel positions (px, py) run right and down from the image's top-left corner;
// map positions (wx, wy) are metres, y up.
//
// Rules:
// - Every result is finite, or the computation is refused: "Invalid values" for inputs that
//   leave the metres per pixel or the mapping undefined (a d.p.i. of 0, A and B on one
//   pixel or one map position, A and C or B and D on one pixel, an image width of 0, numbers
//   that are not finite), "too large" for an output image beyond the image limit
//   (plat::fitsImageLimit), found before anything is made.
// - Only exact equality with zero counts as no rotation.
// - A stretch's progress is asked before each step (the many-point grid points); a false
//   answer aborts it with no reason given.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"

// One reference point.
struct TcalibPt {
    double px = 0, py = 0;  // on the image, pixels
    double wx = 0, wy = 0;  // on the map, metres
    int xi = 0, yi = 0;     // where the preview last drew it
};
using TcalibPts = std::vector<TcalibPt>;

// The refusals' terms (interface-text group "general" and "raster").
extern const char* const kInvalidValues;
extern const char* const kTooLarge;

// The label of a point: its index in base 26 with A (0) to Z (25) as digits: A, B, ... Z,
// BA, BB, ... ZZ, BAA.
std::string pointLabel(int index);

// The points a method places on an image of w x h pixels when it opens (none for 4 and 6),
// their map positions the pixel positions with y turned up.
TcalibPts placedPoints(int method, double w, double h);
// Map positions from the pixel positions: wx = px, wy = h - py.
void defaultMapPositions(TcalibPts& pts, double h);
// Map positions on an existing calibration: lower-left (x1, y1), mp metres a pixel.
void calibratedMapPositions(TcalibPts& pts, double h, double x1, double y1, double mp);

// The rotation from A to B, radians: the pixel bearing less the map bearing.
double calibRotation(const TcalibPt& a, const TcalibPt& b);
double rotationDegrees(double radians);

// What the user typed or the page holds besides the points.
struct TcalibValues {
    double scale = 10000;     // method 1: scale denominator
    double dpi = 300;         // method 1
    double distance = 1000;   // method 2: A to B on the ground; method 4: image width; metres
    double leftX = 0, bottomY = 0;  // method 4
};
// Typed values taken from an existing calibration: lower-left (x1, y1), east edge x2.
void calibratedValues(int method, TcalibValues& values, double x1, double y1, double x2, double mp);

// A calibration as written: metres a pixel and the outer lower-left corner.
struct TcalibResult {
    double mp = 0, x1 = 0, y1 = 0;
};
// Methods 1 to 4 on an image of w x h pixels; method 3 keeps the map distance A to B in
// values.distance. False with the reason's term.
bool calibrationOf(int method, const TcalibPts& pts, int w, int h, TcalibValues& values, TcalibResult& result,
                   std::string& why);

// A triangle copied from the source image onto the output, pixel corners of each.
struct TwarpTriangle {
    std::array<xyrec, 3> source, target;
};
// A stretched copy: its box on the map (x1, y1 south-west), metres a pixel, size in pixels
// and the triangles that make it, in the order they are warped.
struct TwarpPlan {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    int width = 0, height = 0;
    std::vector<TwarpTriangle> triangles;
};
// Asked before each step with the percent done; false aborts.
using TwarpProgress = std::function<bool(double percent)>;

// The most pixels (at 8 bits a pixel; a third of them at 24) of a stretched copy written in
// bands, and the most pixels a side of any image written in bands (a TIFF of ours).
constexpr double kBandedPixelLimit = 17179869184.0;  // 2^34
constexpr double kLargestBandedSide = 2147483647.0;
// Method 5 on an image of w x h pixels: the four points A to D near its corners. The output
// is held to the image limit, or, to be written in bands of bandedBytes bytes a pixel (1 or
// 3), to kBandedPixelLimit.
bool fourCornerPlan(const TcalibPts& pts, int w, int h, TwarpPlan& plan, std::string& why, int bandedBytes = 0);

// Method 6, first step: metres a pixel and the rotation from A and B, the lower-left corner
// of the image of height h.
struct TmultiStart {
    double mp = 0, x1 = 0, y1 = 0, rotation = 0, distance = 0;  // rotation in radians
};
bool multiPointStart(const TcalibPts& pts, int h, TmultiStart& start, std::string& why);
// The rest, once the bitmap of w x h pixels has been turned by the rotation (unless it is 0)
// to rw x rh pixels with its lower-left corner moved to (start.x1, start.y1): the box fitted
// to the rubber sheet through the points, and the 99 x 99 cells of two triangles each.
// False with an empty reason when progress aborts. The output is held as fourCornerPlan's.
bool multiPointPlan(const TcalibPts& pts, int w, int h, const TmultiStart& start, int rw, int rh, TwarpPlan& plan,
                    const TwarpProgress& progress, std::string& why, int bandedBytes = 0);

// Method 6: a release on no point this many control pixels from its press adds a point
// (under 4 across and down); a longer one pans.
bool releaseAddsPoint(int dx, int dy);
