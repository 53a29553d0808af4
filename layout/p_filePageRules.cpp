/*
 * Works out, without widgets or stored state, which data a file page edits, where an item's
 * content lies within its margins, and how character heights convert between millimetres and
 * points.
 */
#include "layout/p_filePageRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBmp = 3, kEmf = 18, kRtf = 19, kDocx = 160;
constexpr double kPointsPerMM = 72 / 25.4;
constexpr int kSmallestPoints = 5, kOpeningPoints = 12;

struct TkindRow {
    int type;
    TfilePageKind kind;
};

}  // namespace

TfilePageKind filePageKind(const std::vector<int>& fileTypes) {
    static const TkindRow rows[] = {{kRtf, {kRtf, true, "Choose RTF file"}},
                                    {kEmf, {kEmf, false, "Choose image file"}},
                                    {kBmp, {kBmp, false, "Choose image file"}},
                                    {kDocx, {kDocx, false, "Choose Word document"}}};
    // The rows are the outer loop, so their order decides and not that of fileTypes: {3, 19} gives
    // the rtf row.
    for (const TkindRow& row : rows)
        if (std::find(fileTypes.begin(), fileTypes.end(), row.type) != fileTypes.end()) return row.kind;
    return {fileTypes.empty() ? 0 : fileTypes.front(), false, "Choose image file"};
}

TinnerBox innerBox(double widthmm, double heightmm, double leftM, double topM, double rightM, double bottomM,
                   double ppmm) {
    // An item 100 mm wide with a right margin of 10 at 4 pixels per mm has its right edge at 360.
    return {ppmm * leftM, ppmm * topM, ppmm * (widthmm - rightM), ppmm * (heightmm - bottomM),
            leftM != 0 || topM != 0 || rightM != 0 || bottomM != 0};
}

int editorPoints(double fontsizeMM) {
    // Rounding to tenths first matters: 3 mm is about 8.504 points, which rounded directly would
    // give 9.
    const double tenths = std::round(fontsizeMM * kPointsPerMM * 10) / 10;
    // The negated test catches NaN too. A height of 5.04 points has become 5.0 by now and opens at
    // 12.
    if (!(tenths > kSmallestPoints) || tenths > 10000) return kOpeningPoints;
    return static_cast<int>(std::nearbyint(tenths));
}

double itemMillimetres(int points) { return points / kPointsPerMM; }
