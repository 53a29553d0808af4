// The polygons the quick draws fill, beside GDAL's burn of the same shapes: a shapefile made
// by ogr2ogr from their WKT and burnt by gdal_rasterize on the same pixel grid. Away from the
// outlines (pixels whose neighbours GDAL burns differently), a pixel is tinted exactly when
// GDAL burns it. One sweep runs both tools.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "raster/i_Draw.h"
#include "raster/tests/draw_fixture.h"
#include "raster/tests/raster_checkers.h"

namespace {

constexpr int kWidth = 200, kHeight = 120;  // map 0 .. 100 by 0 .. 60 at half a unit a pixel

// Shapes of every kind of outline: convex, slanted, concave, with a hole, two in one object.
const std::vector<TpolyXyValues> kShapes = {
    {{{5, 5}, {5, 25}, {30, 25}, {30, 5}, {5, 5}}},
    {{{40, 5}, {70, 12.3}, {52.7, 28}, {40, 5}}},
    {{{75, 5}, {75, 55}, {95, 55}, {95, 45}, {85, 45}, {85, 5}, {75, 5}}},
    {{{5, 32}, {5, 57}, {40, 57}, {40, 32}, {5, 32}}, {{12, 38}, {33, 38}, {33, 50}, {12, 50}, {12, 38}}},
    {{{45, 35}, {45, 45}, {55, 45}, {55, 35}, {45, 35}}, {{60, 48}, {60, 56}, {70, 56}, {70, 48}, {60, 48}}},
};

std::string wkt(TpolyXyView rings) {
    std::ostringstream out;
    out.precision(17);
    out << "POLYGON (";
    for (std::size_t r = 0; r < rings.size(); ++r) {
        out << (r ? ",(" : "(");
        for (std::size_t i = 0; i < rings[r].size(); ++i) out << (i ? "," : "") << rings[r][i].x << " " << rings[r][i].y;
        out << ")";
    }
    out << ")";
    return out.str();
}

// Rows of an ESRI ASCII grid, top row first; empty when it does not read.
std::vector<std::vector<int>> gridRows(const std::string& text) {
    std::istringstream in(text);
    std::string key;
    int cols = 0, rows = 0;
    double value = 0;
    while (in >> key) {
        if (key == "ncols") in >> cols;
        else if (key == "nrows") in >> rows;
        else if (key == "xllcorner" || key == "yllcorner" || key == "cellsize" || key == "NODATA_value") in >> value;
        else break;
    }
    auto grid = std::vector<std::vector<int>>(std::size_t(rows), std::vector<int>(std::size_t(cols)));
    bool first = true;
    for (auto& row : grid)
        for (int& cell : row) {
            if (first) {
                cell = std::stoi(key);
                first = false;
            } else if (!(in >> cell)) {
                return {};
            }
        }
    return grid;
}

class DrawCheckersTest : public RasterTest {};

TEST_F(DrawCheckersTest, QuickDrawsTintThePixelsGdalBurnsForTheSameShapefile) {
    if (!haveRasterTools({"ogr2ogr", "gdal_rasterize", "gdal_translate"})) GTEST_SKIP() << "GDAL tools missing";
    std::string csv = "id,WKT\n";
    TdrawnLayer layer;
    for (std::size_t k = 0; k < kShapes.size(); ++k) {
        csv += std::to_string(k) + ",\"" + wkt(kShapes[k]) + "\"\n";
        layer.add(6, kShapes[k]);
    }
    writeFileBytes(root / "shapes.csv", csv);
    const auto out = runTools(root, {{"burn", "ogr2ogr -q -f 'ESRI Shapefile' shapes.shp shapes.csv && "
                                              "gdal_rasterize -q -burn 1 -ot Byte -ts 200 120 -te 0 0 100 60 "
                                              "shapes.shp burn.tif && gdal_translate -q -of AAIGrid burn.tif "
                                              "burn.asc && cat burn.asc"}});
    ASSERT_TRUE(out.count("burn")) << "the tools did not run";
    const std::vector<std::vector<int>> burnt = gridRows(out.at("burn"));
    ASSERT_EQ(burnt.size(), std::size_t(kHeight)) << out.at("burn");

    // On a view and on a canvas, the outlines in white so that only the tint shows.
    Tscreen onView(kWidth, kHeight, 50, 30, 0.5), onCanvas(kWidth, kHeight, 50, 30, 0.5);
    TdrawFile drawer;
    drawer.pencolour = kWhite;
    drawer.QuickDraw(onView.view, layer.g);
    drawer.QuickDraw(*onCanvas.canvas, kWidth, kHeight, layer.g, 50, 30, 0.5);
    for (const Tscreen* screen : {&onView, &onCanvas}) {
        SCOPED_TRACE(screen == &onView ? "view" : "canvas");
        int compared = 0, differing = 0;
        for (int y = 1; y + 1 < kHeight; ++y)
            for (int x = 1; x + 1 < kWidth; ++x) {
                const int b = burnt[std::size_t(y)][std::size_t(x)];
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) edge |= burnt[std::size_t(y + dy)][std::size_t(x + dx)] != b;
                if (edge) continue;
                ++compared;
                if ((screen->pixel(x, y) != kWhite) != (b == 1)) ++differing;
            }
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
