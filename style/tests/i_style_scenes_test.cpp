// 720 small scenes of styled lines and hatched fills drawn into 32-bit bitmaps, each pinned
// byte for byte by a digest in golden/line_scenes.txt: every line type at several widths,
// without, under an opaque and under a translucent back line, unclipped, clipped to a
// rectangle and to a region of several bands; hatch fills of each direction, solid and
// dashed, plain, with a second hatch or over a base colour, inside a box or a polygon's
// region. QV_WRITE_GOLDEN=1 writes the digests afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "style/i_filldraw.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_style_rgnmake.h"
#include "style/i_style_simpleline.h"
#include "style/i_styledef.h"
#include "style/tests/golden_image.h"
#include "style/tests/style_fixture.h"

namespace {

constexpr int kSceneWidth = 64, kSceneHeight = 48;
constexpr std::uint32_t kSceneWhite = 0xFFFFFF;

// FNV-1a over the pixel rows.
std::uint64_t digestOf(const plat::Bitmap& bm) {
    std::uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < bm.height(); ++y) {
        const std::uint8_t* row = bm.scanLine(y);
        // Hashes four bytes a pixel, the fourth one too, so the bitmap must be 32-bit, as SetUp
        // makes it. Stopping at width * 4 keeps any padding at the end of a row out of the digest.
        for (int i = 0; i < bm.width() * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

// A random walk of short steps and a chain that runs far outside the bitmap.
std::vector<Tpoints> sceneChains() {
    Tpoints walk;
    // A fixed seed and wrapping unsigned arithmetic give the same walk on every run, as pinned
    // digests need.
    unsigned seed = 5;
    TPoint p{30, 24};
    for (int k = 0; k < 14; ++k) {
        walk.push_back(p);
        seed = seed * 134775813u + 1;
        // Both shifted values fit an int and are not negative, so the steps run from -9 to 9
        // across and from -7 to 7 down. The first seed becomes 673879066, whose remainders 3 and 5
        // move (30, 24) to (24, 22).
        p = {p.x + int(seed >> 16) % 19 - 9, p.y + int(seed >> 8) % 15 - 7};
    }
    return {walk, {{-300, 40}, {20, 3}, {21, 30}, {60, 31}, {63, 10}, {900, -200}}};
}

// No clip, a rectangle, and bands with a hole.
void selectSceneClip(plat::Canvas& canvas, int kind) {
    // Kind 0 passes both tests and leaves the canvas as it came.
    if (kind == 1) canvas.intersectClipRect({7, 5, 51, 40});
    if (kind != 2) return;
    const plat::Region steps =
        plat::Region::combined(plat::Region({2, 3, 40, 20}), plat::Region({12, 20, 62, 46}), plat::rgnOr);
    // The two rectangles meet at row 20, where the clip's left and right edges jump. The hole lies
    // inside the lower one, splitting its rows 24 to 32 into two runs.
    canvas.selectClipRegion(plat::Region::combined(steps, plat::Region({20, 24, 30, 33}), plat::rgnDiff), plat::rgnCopy);
}

class Scenes : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // digestOf reads four bytes a pixel, so the format is set before a scene is drawn.
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
    }
    void TearDown() override {
        // lineScenes lowers the scale to 1.0. TearDown also runs after a failed assertion, so the
        // scale is put back here.
        styleman->ppmm = 4.0;
        StyleTest::TearDown();
    }
    void lineScenes() {
        styleman->ppmm = 1.0;
        // A translucent back line is confined to the view's box, so the box spans the whole
        // bitmap.
        styleman->viewBox = {0, 0, kSceneWidth, kSceneHeight};
        const std::vector<Tpoints> chains = sceneChains();
        // The nesting order numbers the scenes, and a failure names only that number. Each type
        // takes 4 * 3 * 3 * 2 = 72 scenes: scene 100 is type 21, width 2, opaque back line, clip
        // of bands, random walk. Reordering or extending a loop shifts the digests after it.
        for (int type = 20; type <= 26; ++type)
            for (double width : {1.0, 2.0, 3.0, 6.0})
                for (int back = 0; back < 3; ++back)
                    for (int clip = 0; clip < 3; ++clip)
                        for (const Tpoints& chain : chains) {
                            TLineData ld;
                            ld.create(nullptr);
                            ld.linetype = type;
                            ld.width = width;
                            ld.colour = 0x8000C0;
                            ld.dotcolour = 0x00A040;
                            ld.dash = 5;
                            ld.gap = 2.5;
                            ld.spacing = 9;
                            ld.withBackLine = back > 0;
                            ld.backcolour = 0x60E0FF;
                            ld.backextrawidth = 3;
                            // back 0 has no back line, 1 an opaque one and 2 one at half opacity.
                            ld.backOpacity = back == 2 ? 50 : 100;
                            TSimplelineDraw pass;
                            pass.load(&ld);
                            // The scenes share one bitmap, so each starts from white or it would
                            // carry the lines before it.
                            bm.fill(kSceneWhite);
                            {
                                // A new canvas for each scene starts without the clip of the last
                                // one, which intersectClipRect could only narrow further.
                                plat::Canvas canvas(bm);
                                selectSceneClip(canvas, clip);
                                pass.Draw(canvas, chain);
                            }
                            digests.push_back(digestOf(bm));
                        }
    }
    void fillScenes() {
        // Set again because lineScenes, which runs first, leaves the scale at 1.0.
        styleman->ppmm = 4.0;
        const Tpoints ring{{4, 30}, {22, 2}, {58, 9}, {50, 44}, {30, 30}, {12, 45}, {4, 30}};
        const plat::Rect box{0, 0, kSceneWidth, kSceneHeight};
        // These scenes follow the 504 of the lines, 36 to a hatch type. Scene 550 is 46 further
        // on: right hatch, width 0.25, dashed, in the polygon's region, with a second hatch.
        for (const char* type : {"left hatch", "right hatch", "cross hatch", "vertical hatch", "horizontal and vertical hatch",
                                 "offset horizontal hatch"})
            for (const char* width : {"0.25", "0.5", "0.75"})
                for (const char* line : {"solid", "dashed"})
                    for (int clip = 0; clip < 2; ++clip)
                        for (int extra = 0; extra < 3; ++extra) {
                            // A fresh style each time, so the second hatch's properties do not
                            // reach the next scene.
                            Tstyledef sd;
                            sd.setProperty("fill.type", type);
                            sd.setProperty("fill.opacity", extra == 2 ? "50" : "0");
                            // Colours are decimal strings here: 16744448 is 0xFF8000 and 32768 is
                            // 0x008000.
                            sd.setProperty("fill.colour", "16744448");
                            sd.setProperty("fill.hatch.colour", "255");
                            sd.setProperty("fill.hatch.width", width);
                            sd.setProperty("fill.hatch.type", line);
                            sd.setProperty("fill.hatch.dash", "1");
                            sd.setProperty("fill.hatch.gap", "0.5");
                            sd.setProperty("fill.hatch.spacing", "1.5");
                            if (extra == 1) {
                                sd.setProperty("fill.has second hatch", "yes");
                                sd.setProperty("fill.hatch2.colour", "32768");
                                sd.setProperty("fill.hatch2.width", "0.5");
                                sd.setProperty("fill.hatch2.spacing", "2.25");
                            }
                            TfillDraw fill;
                            fill.load(&sd);
                            bm.fill(kSceneWhite);
                            {
                                plat::Canvas canvas(bm);
                                // Declared outside the call that makes the region, so the maker
                                // lives until the fill is drawn.
                                TrgnMake rm;
                                const plat::Region* region = clip == 1 ? rm.PolyRgn(kSceneWidth, kSceneHeight, ring, {}) : nullptr;
                                if (region) canvas.selectClipRegion(*region, plat::rgnCopy);
                                // The box is the whole bitmap in both cases; for clip 1 the region
                                // alone trims the hatch.
                                fill.Draw(canvas, box);
                            }
                            digests.push_back(digestOf(bm));
                        }
    }

    plat::Bitmap bm{kSceneWidth, kSceneHeight};
    // In drawing order: a digest's index is its scene number and its line in the golden file,
    // counted from 0.
    std::vector<std::uint64_t> digests;
};

TEST_F(Scenes, LinesAndHatchesDrawTheirPinnedPixels) {
    lineScenes();
    fillScenes();
    // 504 line scenes and 216 fill scenes. Checked before the golden file is opened, so a changed
    // count stops the test without overwriting it.
    ASSERT_EQ(digests.size(), 720u);
    const std::string path = std::string(plat::testing::testDir()) + "golden/line_scenes.txt";
    if (golden::updating()) {
        std::ofstream out(path);
        for (std::uint64_t d : digests) out << std::hex << d << '\n';
        ASSERT_TRUE(out.good()) << path;
        // A run that writes the digests compares nothing.
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "no digests " << path << " (QV_WRITE_GOLDEN=1 makes them)";
    std::vector<std::uint64_t> pinned;
    // Reading ends at the first word that is not a hexadecimal number, so a damaged file yields
    // too few digests and fails the size check.
    for (std::uint64_t d; in >> std::hex >> d;) pinned.push_back(d);
    ASSERT_EQ(pinned.size(), digests.size());
    // The sizes are equal by now, so pinned[i] stays in range. EXPECT rather than ASSERT lists
    // every scene that changed, not just the first.
    for (std::size_t i = 0; i < digests.size(); ++i) EXPECT_EQ(digests[i], pinned[i]) << "scene " << i;
}

}  // namespace
