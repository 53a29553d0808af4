// The metafiles we write read by an independent reader, emf2svg-conv: every record the
// writer writes, in both point sizes, and pictures recorded from a canvas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/metafile_canvas.h"
#include "platform/metafile_writer.h"
#include "platform/testing/emf_checker.h"

namespace metafileCheckerTests {

using namespace plat;

// Each record kind of the writer, with points small enough for the 16-bit forms or not.
std::vector<std::uint8_t> everyRecord(int scale) {
    // The page is 200 by 100 mm, so at 96 pixels an inch it measures 756 by 378 pixels, the
    // viewport extent set below.
    MetafileWriter w(20000, 10000, 96);
    w.setMapMode(emf::mmAnisotropic);
    // Window extent and coordinates grow by the same scale while the viewport stays put, so the
    // shapes keep their place on the page. The anisotropic mode is what lets both extents be set
    // freely.
    w.setWindowExt(20000 * scale, 10000 * scale);
    w.setViewportExt(756, 378);
    w.setWindowOrg(0, 0);
    w.setViewportOrg(0, 0);
    w.setBkMode(emf::bkTransparent);
    w.setBkColor(0xFFFFFF);
    w.setPolyFillMode(emf::fillWinding);
    w.setStretchBltMode(4);
    // Saved before any transform or object is selected, so the restore below drops both transforms
    // and deselects the pens and brushes before two of them are deleted.
    w.saveDC();
    w.setWorldTransform({1, 0, 0, 1, 10, 10});
    // Multiplied from the left, the halving acts before the shift already set: (100, 100) becomes
    // (50, 50), then (60, 60).
    w.modifyWorldTransform({0.5f, 0, 0, 0.5f, 0, 0}, emf::mwtLeftMultiply);
    const std::uint32_t pen = w.createPen(emf::psDash, 0, 0x0000FF);
    const std::uint32_t thick = w.extCreatePen(emf::psSolid | emf::psEndCapFlat | emf::psJoinMiter, 50 * scale, 0xFF0000);
    const std::uint32_t brush = w.createBrush(emf::bsSolid, 0x00FF00);
    const std::uint32_t hatch = w.createBrush(emf::bsHatched, 0x808080, 4);
    w.selectObject(pen);
    w.selectObject(brush);
    const auto pts = [&](std::vector<Point> p) {
        for (Point& q : p) q = {q.x * scale, q.y * scale};
        return p;
    };
    w.polygon(pts({{100, 100}, {2000, 100}, {1000, 2000}}));
    w.polyline(pts({{100, 3000}, {3000, 3000}, {3000, 5000}}));
    w.selectObject(thick);
    w.selectObject(hatch);
    // The counts share out the points in order and must add up to their number: here two triangles
    // from six points.
    w.polyPolygon(pts({{4000, 100}, {8000, 100}, {8000, 4000}, {5000, 1000}, {6000, 1000}, {6000, 2000}}), {3, 3});
    w.polyPolyline(pts({{100, 6000}, {2000, 7000}, {3000, 6000}, {4000, 7000}}), {2, 2});
    w.rectangle({9000 * scale, 100 * scale, 12000 * scale, 3000 * scale});
    w.ellipse({13000 * scale, 100 * scale, 16000 * scale, 3000 * scale});
    w.moveTo(100 * scale, 9000 * scale);
    w.lineTo(5000 * scale, 9000 * scale);
    w.restoreDC(-1);
    w.deleteObject(pen);
    w.deleteObject(thick);
    MetafileFont font;
    font.height = -500 * scale;
    font.weight = 700;
    font.italic = true;
    font.faceName = u"DejaVu Sans";
    w.selectObject(w.createFont(font));
    w.setTextColor(0x000080);
    w.setTextAlign(taBaseline);
    w.extTextOut(9000 * scale, 6000 * scale, u"Zürich 東京", {});
    // One advance for each of the 13 characters; a change of the text needs a change of this
    // count.
    w.extTextOut(9000 * scale, 8000 * scale, u"with advances", std::vector<std::int32_t>(13, 300 * scale));
    // Three rows of five pixels, three bytes each, with no padding between the rows. The values
    // wrap past 255, so byte 16 holds 16.
    std::vector<std::uint8_t> rows(3 * 5 * 3);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 17);
    w.stretchDIBits({16000 * scale, 5000 * scale, 19000 * scale, 9000 * scale}, 5, 3, rows);
    w.selectObject(emf::kStockObject | emf::blackPen);
    return w.finish();
}

// 80 by 60 mm at 150 pixels an inch is about 472 by 354 pixels, so everything drawn below lies on
// the page.
Metafile recorded() {
    MetafileCanvas recorder(8000, 6000, 150);
    Canvas& canvas = recorder.canvas();
    canvas.setBrushColour(0x00FFFF);
    canvas.setPen(roundPen(0x0000FF, 5));
    canvas.polygon({{10, 10}, {200, 20}, {150, 150}});
    canvas.ellipse({220, 20, 400, 200});
    canvas.setFontName("DejaVu Serif");
    canvas.setFontHeight(-40);
    canvas.setOpaqueText(false);
    canvas.textOut(20, 250, "Text on a page");
    Bitmap picture(4, 4);
    picture.setPixelFormat(PixelFormat::pf24bit);
    picture.fill(0x123456);
    canvas.stretchDraw({300, 250, 400, 330}, picture, {0, 0, 4, 4}, stretchHalftone);
    return recorder.finish();
}

TEST(MetafileCheckers, Emf2svgReadsEveryMetafileWeWrite) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("qv_emf_checkers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    // A failed ASSERT leaves only this lambda, so the test goes on with the other pictures. The
    // path is listed before saving, so a file that could not be written is still put to the
    // reader.
    const auto keep = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        Metafile meta;
        ASSERT_TRUE(meta.load(bytes)) << name;
        files.push_back((folder / name).string());
        ASSERT_TRUE(meta.saveToFile(files.back()));
    };
    keep("small.emf", everyRecord(1));
    keep("large.emf", everyRecord(4));  // beyond the 16-bit forms
    keep("recorded.emf", recorded().bytes());
    keep("empty.emf", MetafileWriter(1000, 1000, 96).finish());
    // EXPECT rather than ASSERT, so the folder is removed even when the reader refuses a file.
    EXPECT_EQ(plat::testing::unreadableMetafiles(files), "");
    std::filesystem::remove_all(folder);
}

}  // namespace metafileCheckerTests
