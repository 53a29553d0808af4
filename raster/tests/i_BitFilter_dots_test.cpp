// Speck removal beside the rule worked pixel by pixel on the bitmap (the form it first had):
// the same pixels and answer for specks at edges and corners, touching at corners, groups of
// 12 and 13 pixels, in 1-, 8- and 24-bit images and over random scans; and the same image
// cleaned from a file a band at a time, as GDAL reads both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "controls/i_wait.h"
#include "foundation/i_base_savefile.h"
#include "platform/bitmap.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster/i_BitFilter.h"
#include "raster/i_BitMan.h"
#include "raster_fixture.h"

namespace {
namespace specks {  // apart from the other filter tests in one unity unit

// --- the rule pixel by pixel, in place, each change seen by the pixels after it ---

bool black(const plat::Bitmap& bm, int x, int y, bool outside) {
    // The caller picks what a pixel outside the image counts as. The neighbour patterns take it as
    // black, so a shape at the border is judged as if it ran on; erasing and group filling take it
    // as white, so neither steps outside the bitmap.
    if (x < 0 || y < 0 || x >= bm.width() || y >= bm.height()) return outside;
    // Only the three colour bytes are compared; whatever the top byte of the pixel value holds is
    // dropped.
    return (bm.pixel(x, y) & 0xFFFFFF) == 0;
}

// The eight neighbours run clockwise from the upper left, so even indexes touch the pixel at a
// corner and odd ones share a side with it. The tests on index parity and the sets in kLoneSides
// depend on this order.
constexpr std::array<std::array<int, 2>, 8> kAround = {
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
// The twelve pixels round the 2 x 2 block whose upper-left pixel is (x, y), clockwise from the
// upper left. The corners are 0, 3, 6 and 9; 0 to 3 is the row above, 3 to 6 the right column, 6
// to 9 the row below, and 9, 10, 11, 0 the left column.
constexpr std::array<std::array<int, 2>, 12> kRing = {
    {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {-1, 1}, {-1, 0}}};
// Three neighbours filling one whole side: above, right, below, left. A pixel with exactly one of
// these sets is a bump of one pixel on a straight edge.
const std::vector<std::vector<int>> kLoneSides = {{0, 1, 2}, {2, 3, 4}, {4, 5, 6}, {6, 7, 0}};
// Runs of two to six black ring pixels beside which a solid block still goes. Each pair holds a
// ring corner, so {1, 2}, the two pixels straight above the block, is not listed and such a block
// stays. Runs that pass index 11 carry on at 0, so entries are not sorted.
const std::vector<std::vector<int>> kRingSets = {
    {0, 1}, {0, 11}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {8, 9}, {9, 10}, {6, 7, 8, 9}, {0, 1, 2, 3}, {3, 4, 5, 6},
    {9, 10, 11, 0}, {5, 6, 7, 8, 9}, {6, 7, 8, 9, 10}, {0, 1, 2, 3, 4}, {11, 0, 1, 2, 3}, {3, 4, 5, 6, 7},
    {2, 3, 4, 5, 6}, {9, 10, 11, 0, 1}, {8, 9, 10, 11, 0}, {5, 6, 7, 8, 9, 10}, {11, 0, 1, 2, 3, 4},
    {2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 0, 1}};

// The indexes into `at` whose pixels are black, in ascending order. Outside counts as black: the
// pixel at (0, 0) of a white image has 0, 1, 2, 6 and 7, five neighbours, so the first pass leaves
// it to the group pass.
template <std::size_t N>
std::vector<int> blackOnes(const plat::Bitmap& bm, int x, int y, const std::array<std::array<int, 2>, N>& at) {
    std::vector<int> ones;
    for (std::size_t i = 0; i < N; ++i)
        if (black(bm, x + at[i][0], y + at[i][1], true)) ones.push_back(int(i));
    return ones;
}

// Both lists are taken by value because they are sorted here; the constant tables stay as written,
// {6, 7, 0} included.
bool sameSet(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool listed(const std::vector<std::vector<int>>& sets, const std::vector<int>& ones) {
    return std::any_of(sets.begin(), sets.end(), [&](const std::vector<int>& s) { return sameSet(s, ones); });
}

// Two passes in place: lone pixels and small blocks first, then connected groups of up to 12 in
// what is left. The answer tells only whether the block rule fired; erasing lone pixels or groups
// leaves it false.
bool referenceClean(plat::Bitmap& bm) {
    bool blocks = false;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) {
            if (!black(bm, x, y, false)) continue;
            const std::vector<int> around = blackOnes(bm, x, y, kAround);
            const std::size_t n = around.size();
            // No neighbour, one touching at a corner (even index), or one full side. Of two pixels
            // at (1, 1) and (2, 2), the first sees index 4 alone and goes; the second then sees
            // nothing and goes too. An image border fills a side as well: a pixel in the middle of
            // the top row has 0, 1 and 2.
            if (n == 0 || (n == 1 && around[0] % 2 == 0) || (n == 3 && listed(kLoneSides, around))) {
                bm.setPixel(x, y, 0xFFFFFF);
                continue;
            }
            // With at most one black ring pixel the block goes even if it is not solid, which is
            // how pairs and thin lines vanish. With more, all four pixels must be black and the
            // ring must be a listed set. The pixel at (x, y) is already known to be black here.
            const std::vector<int> ring = blackOnes(bm, x, y, kRing);
            const bool solid = black(bm, x + 1, y, true) && black(bm, x, y + 1, true) && black(bm, x + 1, y + 1, true);
            if (ring.size() > 1 && !(solid && listed(kRingSets, ring))) continue;
            // A block at the right or lower edge may reach outside the image; asking with `false`
            // keeps setPixel within it.
            for (const auto& [dx, dy] : {std::array<int, 2>{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                if (black(bm, x + dx, y + dy, false)) bm.setPixel(x + dx, y + dy, 0xFFFFFF);
            blocks = true;
        }
    // The groups are gathered from the bitmap the first pass has changed, so the passes cannot be
    // merged or swapped without changing the result.
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) {
            if (!black(bm, x, y, false)) continue;
            // A fill through all eight neighbours, so pixels touching at a corner belong to one
            // group. A pixel enters the group when it is found, which keeps it from being stacked
            // twice.
            std::vector<std::array<int, 2>> group = {{x, y}}, stack = {{x, y}};
            while (!stack.empty() && group.size() <= 12) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                for (const auto& [dx, dy] : kAround) {
                    const std::array<int, 2> next = {cx + dx, cy + dy};
                    if (!black(bm, next[0], next[1], false) ||
                        std::find(group.begin(), group.end(), next) != group.end())
                        continue;
                    group.push_back(next);
                    stack.push_back(next);
                    // Thirteen pixels are enough to know that the group stays, so the fill stops
                    // there. Since it can start from any pixel of a larger group and still reach
                    // 13, the starting point does not matter.
                    if (group.size() > 12) break;
                }
            }
            if (group.size() <= 12)
                for (const auto& [gx, gy] : group) bm.setPixel(gx, gy, 0xFFFFFF);
        }
    return blocks;
}

// --- images ---

enum class Tform { mono, monoInverted, grey, colour };

// The format and colour table are in place before the fill. The inverted form puts white at index
// 0 and black at index 1, so code that takes a 0 bit for black would clean the wrong pixels.
plat::Bitmap blank(int w, int h, Tform form) {
    plat::Bitmap bm(w, h);
    switch (form) {
        case Tform::mono: bm.setPixelFormat(plat::PixelFormat::pf1bit); break;
        case Tform::monoInverted:
            bm.setPixelFormat(plat::PixelFormat::pf1bit);
            bm.setColourTable({0xFFFFFF, 0});
            break;
        case Tform::grey: bm.setPixelFormat(plat::PixelFormat::pf8bit); break;
        case Tform::colour: bm.setPixelFormat(plat::PixelFormat::pf24bit); break;
    }
    bm.fill(0xFFFFFF);
    return bm;
}

// '#' black, '.' white.
plat::Bitmap picture(const std::vector<std::string>& rows, Tform form) {
    // The width comes from the first row, so there must be at least one row and none shorter than
    // the first.
    plat::Bitmap bm = blank(int(rows[0].size()), int(rows.size()), form);
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x)
            if (rows[y][x] == '#') bm.setPixel(x, y, 0);
    return bm;
}

// Black blobs of 1 to `most` pixels scattered at the density, seeded.
plat::Bitmap scan(int w, int h, Tform form, double density, int most, unsigned seed) {
    plat::Bitmap bm = blank(w, h, form);
    std::mt19937 random(seed);
    // The mean blob size is (most + 1) / 2, so this many blobs cover about the asked density, less
    // where they overlap. For 37 x 23 at 0.05 with blobs up to 3: 851 * 0.05 / 2 = 21 blobs. The
    // raw generator with % repeats the same scan for a seed with any standard library.
    const int blobs = int(w * h * density / (most / 2.0 + 0.5));
    for (int i = 0; i < blobs; ++i) {
        int x = int(random() % unsigned(w)), y = int(random() % unsigned(h));
        const int size = 1 + int(random() % unsigned(most));
        for (int k = 0; k < size; ++k) {
            // The walk may leave the image; clamping draws those steps on the border, which adds
            // specks at the edges. A step can also stay in place or return, so a blob may have
            // fewer pixels than `size`.
            bm.setPixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1), 0);
            x += int(random() % 3) - 1, y += int(random() % 3) - 1;
        }
    }
    return bm;
}

// Up to five differing positions as "x,y", enough to find a failure without flooding the log. The
// bounds are those of `a`, so `b` must be at least as large.
std::vector<std::string> differences(const plat::Bitmap& a, const plat::Bitmap& b) {
    std::vector<std::string> out;
    for (int y = 0; y < a.height() && out.size() < 5; ++y)
        for (int x = 0; x < a.width() && out.size() < 5; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

int blackCount(const plat::Bitmap& bm) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += black(bm, x, y, false);
    return n;
}

class SpecksTest : public RasterTest {
protected:
    void TearDown() override {
        // The wait display is shared between tests. Clearing it here drops an abort flag even when
        // a test ends early at a failed assertion.
        waitMan()->clear();
        freeBitman();
        RasterTest::TearDown();
    }
    // removeDots against the reference: same pixels, same answer; the black pixels left.
    int expectAsReference(const plat::Bitmap& image, const std::string& name) {
        // Each cleaner gets its own copy, and `image` stays as it was for the format check below.
        plat::Bitmap ours = image, theirs = image;
        TrasterFilters filters;
        const bool answer = filters.removeDots(ours);
        // The reference cleans `theirs` inside this check, so it has to come before the pixels are
        // compared.
        EXPECT_EQ(answer, referenceClean(theirs)) << name;
        EXPECT_EQ(differences(ours, theirs), std::vector<std::string>{}) << name;
        EXPECT_EQ(ours.pixelFormat(), image.pixelFormat()) << name;
        return blackCount(ours);
    }
};

const Tform kForms[] = {Tform::mono, Tform::monoInverted, Tform::grey, Tform::colour};

TEST_F(SpecksTest, FixturesCleanAsTheRulePixelByPixel) {
    // The line of 16 is too long for the group pass; the block pass eats it in pairs, as each pair
    // has one ring pixel, the next of the line, and is therefore erased. Under the bar the extra
    // pixel sees 0, 1 and 2 and goes, leaving 16 * 3 = 48.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int blackAfter;  // -1: as the rule gives
    } cases[] = {
        {"pixels in the four corners", {"#.....#", ".......", ".......", "#.....#"}, -1},
        {"pixels at the middle of each edge", {"...#...", ".......", "#.....#", ".......", "...#..."}, -1},
        {"blocks in the corners", {"##....##", "##....##", "........", "##....##", "##....##"}, -1},
        {"blocks at the edges", {"...##...", "...##...", "##....##", "##....##", "...##..."}, -1},
        {"pixels touching at a corner", {"......", ".#....", "..#...", "......"}, 0},
        {"two touching the other way", {"......", "..#...", ".#....", "......"}, 0},
        {"a diagonal chain", {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", "........"}, -1},
        {"blocks touching at a corner", {"........", ".##.....", ".##.....", "...##...", "...##...", "........"}, -1},
        {"a group of 12", {"........", ".####...", ".####...", ".####...", "........", "........"}, 0},
        {"a group of 13", {"........", ".####...", ".####...", ".#####..", "........", "........"}, 13},
        {"a cross of 13", {"...#...", "...#...", ".#####.", "..###..", ".#####.", "...#...", "......."}, -1},
        {"a ring of 12", {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}, -1},
        {"a square of 4 x 4", {"......", ".####.", ".####.", ".####.", ".####.", "......"}, 16},
        {"a line", {"...................", ".################..", "...................", "..................."}, 0},
        {"a bar with a pixel below", {"..................", ".################.", ".################.",
                                       ".################.", "........#.........", ".................."},
         48},
        {"one row", {"#.#.##..###..####.#"}, -1},
        {"one column", {"#", ".", "#", "#", ".", "#", "#", "#"}, -1},
        {"all black", {"####", "####", "####"}, -1},
    };
    for (const Tform form : kForms)
        for (const auto& c : cases) {
            const std::string name = c.name + std::string(" (form ") + std::to_string(int(form)) + ")";
            const int left = expectAsReference(picture(c.rows, form), name);
            if (c.blackAfter >= 0) {
                EXPECT_EQ(left, c.blackAfter) << name;
            }
        }
}

TEST_F(SpecksTest, RandomScansCleanAsTheRulePixelByPixel) {
    const struct {
        int w, h;
        double density;
        int most;
    } cases[] = {{37, 23, 0.05, 3}, {64, 50, 0.2, 6}, {70, 61, 0.45, 14}, {129, 90, 0.6, 20}, {9, 200, 0.3, 13},
                 {200, 7, 0.3, 13}, {1, 40, 0.4, 2}, {40, 1, 0.4, 2}};
    // One seed per scan, 1 to 72 for 3 forms, 8 cases and 3 rounds, so a failure's name is enough
    // to draw its image again.
    unsigned seed = 1;
    for (const Tform form : {Tform::mono, Tform::monoInverted, Tform::colour})
        for (const auto& c : cases)
            for (int k = 0; k < 3; ++k, ++seed)
                expectAsReference(scan(c.w, c.h, form, c.density, c.most, seed),
                                  std::to_string(c.w) + "x" + std::to_string(c.h) + " seed " + std::to_string(seed));
}

// The abort flag stops speck removal before a row is worked, as it did.
TEST_F(SpecksTest, AnAbortWorksNoRow) {
    plat::Bitmap bm = picture({"#...", "....", "....", "...."}, Tform::mono);
    waitMan()->faborted = true;
    TrasterFilters filters;
    EXPECT_FALSE(filters.removeDots(bm));
    // The lone corner pixel would have gone in a completed run, so its presence shows that nothing
    // was worked.
    EXPECT_EQ(blackCount(bm), 1);
}

// --- from a file, in bands ---

// GDAL's checksum and geotransform of each file: "<file> <checksum> <gt0> <gt1> <gt3> <gt5>".
std::vector<std::string> gdalChecksums(const std::string& folder, const std::vector<std::string>& files) {
    const std::string python = plat::testing::pythonWith("osgeo.gdal");
    if (python.empty()) return {};
    // Each line gives the file name without its folder, width, height, checksum and four
    // geotransform numbers. A file that cannot be read prints "failed" and the loop goes on to the
    // next.
    std::string script =
        "import sys\nfrom osgeo import gdal\ngdal.UseExceptions()\n"
        "for f in sys.argv[1:]:\n"
        "    try:\n"
        "        d = gdal.Open(f)\n"
        "        g = d.GetGeoTransform()\n"
        "        print(f.split('/')[-1], d.RasterXSize, d.RasterYSize, d.GetRasterBand(1).Checksum(), g[0], g[1], g[3], g[5])\n"
        "    except Exception as e:\n"
        "        print(f.split('/')[-1], 'failed', e)\n";
    writeFileBytes(folder + "/checksums.py", script);
    std::vector<std::string> args = {folder + "/checksums.py"};
    for (const std::string& f : files) args.push_back(folder + "/" + f);
    std::string output;
    // Not an empty list, which the caller takes to mean that GDAL is absent and skips on.
    if (!plat::testing::runChecker(python, args, output)) return {"failed " + output};
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rest of a checksum line after its file name.
std::string readOf(const std::vector<std::string>& lines, const std::string& file) {
    // The space after the name makes this a whole-name match; rfind at position 0 tests the start
    // of the line alone.
    for (const std::string& line : lines)
        if (line.rfind(file + " ", 0) == 0) return line.substr(file.size() + 1);
    return "missing";
}

TEST_F(SpecksTest, AFileCleanedInBandsIsTheImageCleanedWhole) {
    TbitMan& man = sharedBitman();
    // Sizes across several bands of rows and windows, thin ones, one inverted table and a BMP.
    const struct {
        const char* name;
        int w, h;
        Tform form;
        double density;
        const char* type = ".tif";
    } cases[] = {{"tall", 300, 2000, Tform::mono, 0.2}, {"wide", 3000, 120, Tform::mono, 0.3},
                 {"inverted", 257, 1100, Tform::monoInverted, 0.25}, {"thin", 1, 500, Tform::mono, 0.4},
                 {"flat", 500, 1, Tform::mono, 0.4}, {"small", 20, 20, Tform::mono, 0.3},
                 {"bmp", 333, 950, Tform::mono, 0.3, ".bmp"}};
    std::vector<std::string> files;
    unsigned seed = 50;
    for (const auto& c : cases) {
        const std::string name = c.name;
        // Blobs of up to 14 steps give groups on both sides of the 12-pixel limit.
        plat::Bitmap bm = scan(c.w, c.h, c.form, c.density, 14, seed++);
        ASSERT_TRUE(man.savetofile(bm, path(name + c.type))) << man.err();
        bool blocks = false;
        ASSERT_TRUE(man.removeDots(path(name + c.type), path(name + "_bands.tif"), 1000, 2000, 0.5, blocks))
            << name << ": " << man.err();
        // `bm` is cleaned in memory only after it was saved and cleaned from the file, so both
        // ways start from the same pixels.
        TrasterFilters filters;
        EXPECT_EQ(blocks, filters.removeDots(bm)) << name;
        ASSERT_TRUE(man.savetofile(bm, path(name + "_whole.tif"), 1000, 2000, 0.5)) << man.err();
        plat::Bitmap back;
        ASSERT_TRUE(man.GetAsBmp(back, path(name + "_bands.tif"))) << man.err();
        EXPECT_EQ(differences(back, bm), std::vector<std::string>{}) << name;
        files.push_back(name + "_bands.tif");
        files.push_back(name + "_whole.tif");
    }
    const std::vector<std::string> reads = gdalChecksums(root.string(), files);
    // The pixel comparisons above have already run by now; the skip leaves out just the reading by
    // GDAL.
    if (reads.empty()) GTEST_SKIP() << "python3-gdal is not installed";
    for (const auto& c : cases) {
        const std::string name = c.name;
        const std::string bands = readOf(reads, name + "_bands.tif");
        EXPECT_EQ(bands.find("failed"), std::string::npos) << bands;
        EXPECT_EQ(bands, readOf(reads, name + "_whole.tif")) << name;
    }
    // Also fails when the output holds no line for the file, where both sides of the comparison
    // above would read "missing". The position given is the lower-left corner and GDAL reports the
    // upper one: 2000 + 2000 rows * 0.5 = 3000.
    EXPECT_EQ(readOf(reads, "tall_bands.tif").rfind("300 2000 ", 0), 0u) << readOf(reads, "tall_bands.tif");
    EXPECT_NE(readOf(reads, "tall_bands.tif").find(" 1000.0 0.5 3000.0 -0.5"), std::string::npos)
        << readOf(reads, "tall_bands.tif");
}

TEST_F(SpecksTest, InBandsColourFilesOtherTargetsAndAbortsWriteNothing) {
    TbitMan& man = sharedBitman();
    ASSERT_TRUE(man.savetofile(scan(40, 40, Tform::colour, 0.2, 5, 7), path("colour.tif")));
    ASSERT_TRUE(man.savetofile(scan(40, 40, Tform::mono, 0.2, 5, 8), path("mono.tif")));
    ASSERT_TRUE(saveFileAtomically(path("old.tif"), "old"));
    // Starts as true, so the false below shows that the refused call sets it.
    bool blocks = true;
    EXPECT_FALSE(man.removeDots(path("colour.tif"), path("out.tif"), 0, 0, 0, blocks));
    EXPECT_FALSE(blocks);
    EXPECT_NE(man.err().find("not monochrome"), std::string::npos) << man.err();
    EXPECT_FALSE(man.removeDots(path("mono.tif"), path("out.bmp"), 0, 0, 0, blocks));
    EXPECT_NE(man.err().find("no banded writer"), std::string::npos) << man.err();
    EXPECT_FALSE(man.removeDots(path("missing.tif"), path("out.tif"), 0, 0, 0, blocks));
    waitMan()->faborted = true;
    EXPECT_FALSE(man.removeDots(path("mono.tif"), path("old.tif"), 0, 0, 0, blocks));
    EXPECT_FALSE(blocks);
    // With the flag still set, the last removeDots below would be stopped as well.
    waitMan()->clear();
    EXPECT_EQ(readFileBytes(root / "old.tif"), "old") << "the aborted target stays as it was";
    EXPECT_FALSE(std::filesystem::exists(root / "out.tif"));
    EXPECT_FALSE(std::filesystem::exists(root / "out.bmp"));
    // Without georeference: no world file.
    ASSERT_TRUE(man.removeDots(path("mono.tif"), path("plain.tif"), 0, 0, 0, blocks)) << man.err();
    EXPECT_FALSE(std::filesystem::exists(root / "plain.tfw"));
}

}  // namespace specks
}  // namespace
