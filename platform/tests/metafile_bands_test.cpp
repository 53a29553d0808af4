// The metafile player drawing the page's lower rows on a second thread against drawing all
// on one: the same pixels whatever row the page is split at, for shapes, lines and labels
// across the split, records reaching over the whole page, drawing through the toolkit
// between them, boxes within the page and clips of one rectangle or several.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/metafile_bands.h"
#include "platform/metafile_writer.h"

namespace metafile_bands_test {

using namespace plat;

constexpr int kSize = 200;
constexpr int kWhite = 0xFFFFFF;

// A map-like picture of many records over a 200-pixel page (a hundred units a pixel):
// filled and outlined shapes, lines, labels of several sizes, turns, alignments and
// backgrounds, and now and then a dashed pen, a hatched brush or an ellipse, which the
// toolkit draws.
Metafile busyPicture() {
    MetafileWriter w(20000, 20000, 2540);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> at(-1000, 21000), step(-1500, 1500), colour(0, 0xFFFFFF), pick(0, 99);
    MetafileFont font;
    font.faceName = u"DejaVu Sans";
    for (int group = 0; group < 1500; ++group) {
        const int kind = pick(random);
        w.selectObject(w.createPen(kind < 3 ? emf::psDash : emf::psSolid, 0, colour(random)));
        w.selectObject(kind < 5 ? w.createBrush(emf::bsHatched, colour(random), 2)
                                : w.createBrush(emf::bsSolid, colour(random)));
        w.setPolyFillMode(kind % 2 ? emf::fillWinding : emf::fillAlternate);
        const int cx = at(random), cy = at(random);
        std::vector<Point> ring;
        for (int i = 0; i < 7; ++i) ring.push_back({cx + step(random), cy + step(random)});
        if (kind == 50) ring = {{-500, -500}, {20500, 200}, {19000, 20500}, {300, 19800}};  // the whole page
        w.polygon(ring);
        std::vector<Point> line;
        int lx = at(random), ly = at(random);
        for (int i = 0; i < 6; ++i) line.push_back({lx += 3 * step(random), ly += 3 * step(random)});
        w.polyline(line);
        w.rectangle({cx, cy, cx + 900, cy + 400});
        if (kind == 60) w.ellipse({cx, cy, cx + 3000, cy + 2000});
        if (group % 9 == 0) {
            font.height = -(600 + 400 * (kind % 12));
            font.escapement = kind % 5 == 0 ? 300 : 0;
            font.underline = kind % 3 == 0;
            w.selectObject(w.createFont(font));
            w.setTextColor(colour(random));
            w.setBkColor(colour(random));
            w.setBkMode(kind % 4 == 0 ? emf::bkOpaque : emf::bkTransparent);
            w.setTextAlign(kind % 2 ? taTop : taBaseline);
            w.extTextOut(cx, cy, kind % 7 ? u"Label" : u"Wide label", {});
        }
    }
    Metafile meta;
    EXPECT_TRUE(meta.load(w.finish()));
    return meta;
}

struct Case {
    std::string name;
    Rect box;
    std::function<void(Canvas&)> clip;
    std::vector<int> splits;
};

std::vector<int> playedPixels(const Metafile& meta, const Case& c, int split) {
    Bitmap bm(kSize, kSize);
    bm.setPixelFormat(PixelFormat::pf32bit);
    bm.fill(kWhite);
    {
        Canvas canvas(bm);
        c.clip(canvas);
        playInBands(meta, canvas, c.box, split);
    }
    std::vector<int> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) pixels.push_back(bm.pixel(x, y));
    return pixels;
}

// How many pixels differ, and where the first does.
std::string differences(const std::vector<int>& got, const std::vector<int>& want) {
    int n = 0, first = -1;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && n++ == 0) first = static_cast<int>(i);
    return n ? std::to_string(n) + " from " + std::to_string(first % kSize) + "," + std::to_string(first / kSize) : "";
}

TEST(MetafileBands, SplitPagesDrawThePixelsOfOneThread) {
    const Metafile meta = busyPicture();
    const auto none = [](Canvas&) {};
    const std::vector<Case> cases = {
        {"whole page", {0, 0, kSize, kSize}, none, {1, 57, 100, 143, 199}},
        {"box within the page", {20, 30, 180, 190}, none, {31, 100, 189}},
        {"clip of one rectangle", {0, 0, kSize, kSize}, [](Canvas& c) { c.intersectClipRect({15, 40, 170, 160}); },
         {41, 100}},
        {"clip with a hole", {0, 0, kSize, kSize}, [](Canvas& c) { c.excludeClipRect({60, 60, 120, 90}); }, {75, 100}},
    };
    for (const Case& c : cases) {
        const std::vector<int> one = playedPixels(meta, c, 0);
        int drawn = 0;
        for (int p : one) drawn += p != kWhite;
        EXPECT_GT(drawn, kSize * kSize / 3) << c.name;
        for (int split : c.splits)
            EXPECT_EQ(differences(playedPixels(meta, c, split), one), "") << c.name << ", split at " << split;
    }
}

// Labels with no shape among them: the second thread's batch holds paintings and no points.
TEST(MetafileBands, LabelsAloneBelowTheSplitAreDrawn) {
    MetafileWriter w(20000, 20000, 2540);
    MetafileFont font;
    font.faceName = u"DejaVu Sans";
    font.height = -2000;
    w.selectObject(w.createFont(font));
    w.setTextColor(0x000000);
    w.extTextOut(1000, 14000, u"Lower", {});
    w.extTextOut(1000, 17000, u"Lowest", {});
    Metafile meta;
    ASSERT_TRUE(meta.load(w.finish()));
    const Case page{"whole page", {0, 0, kSize, kSize}, [](Canvas&) {}, {}};
    const std::vector<int> one = playedPixels(meta, page, 0);
    int drawn = 0;
    for (int p : one) drawn += p != kWhite;
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differences(playedPixels(meta, page, 100), one), "");
}

}  // namespace metafile_bands_test
