// The rich-text renderer: layout at the box's width over the zoom, the target's resolution,
// size requests, and token substitution from memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_RTF.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// \fs counts half-points, so \fs20 is 10 pt type. The sixteen words hold no \par or \line, so a
// second row of text can only come from wrapping at the box's width.
constexpr const char* kWords =
    "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 one two three four five six seven eight nine ten eleven "
    "twelve thirteen fourteen fifteen sixteen}";

// Line breaks are judged from pixels: drawn() renders into a white bitmap and inkBands() counts
// the rows of text found there. Both helpers are static, and each test builds its own renderer.
class RtfRenderTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // Bands of rows holding ink in a bitmap the renderer drew into at (0, 0).
    static int inkBands(const plat::Bitmap& bm) {
        // A band starts where an inked row follows a blank one, so a text line counts once however
        // tall it is. Two lines count as two only while at least one blank row separates them.
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < bm.height(); ++y) {
            bool ink = false;
            // The scan of a row ends at its first pixel that is not white, so the bitmap must have
            // been filled with 0xFFFFFF beforehand.
            for (int x = 0; x < bm.width() && !ink; ++x) ink = bm.pixel(x, y) != 0xFFFFFF;
            if (ink && !inBand) ++bands;
            inBand = ink;
        }
        return bands;
    }
    static plat::Bitmap drawn(TRtfRender& render, int width, double zoom) {
        // The bitmap is wider than the box, 220 pixels for a width of 100, so ink running past the
        // box still lands in the bitmap and is seen by inkBands().
        plat::Bitmap bm(width * 2 + 20, 600);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0xFFFFFF);
        plat::Canvas canvas(bm);
        // The zoom is set again before each Draw because the renderer is reused from call to call
        // and would otherwise carry over the previous value. 96 / 25.4 pixels per millimetre is 96
        // dpi.
        render.zoom = zoom;
        render.ppmm = 96 / 25.4;
        render.Draw(canvas, {0, 0, width, 600});
        return bm;
    }
};

TEST_F(RtfRenderTest, ZoomTwoInTwiceTheBoxBreaksLinesAsTheSmallerBox) {
    TRtfRender render;
    render.loadFromMem(kWords);
    // Lines break at the box's width over the zoom: 100 / 1 and 200 / 2 both give 100, so the
    // counts agree, while 200 / 1 gives 200 and fewer lines. More than two lines are demanded
    // first, as text that never wrapped would make the equality meaningless.
    const int small = inkBands(drawn(render, 100, 1));
    const int large = inkBands(drawn(render, 200, 2));
    EXPECT_GT(small, 2);
    EXPECT_EQ(large, small);
    EXPECT_LT(inkBands(drawn(render, 200, 1)), small);
}

TEST_F(RtfRenderTest, ResolutionIsThePpmmOrTheTargetsOwn) {
    TRtfRender render;
    render.loadFromMem(kWords);
    plat::Bitmap bm(100, 100);
    plat::Canvas canvas(bm);
    // The resolution is ppmm times 25.4, here 600 dpi. A ppmm of 0 means not given, and the
    // canvas's own pixels per inch are used instead.
    render.ppmm = 600 / 25.4;
    render.Draw(canvas, {0, 0, 100, 100});
    EXPECT_DOUBLE_EQ(render.lastResolution(), 600);
    render.ppmm = 0;
    render.Draw(canvas, {0, 0, 100, 100});
    EXPECT_DOUBLE_EQ(render.lastResolution(), canvas.pixelsPerInch());
}

TEST_F(RtfRenderTest, SizeRequestsFitTheTextAndStopAfterAMemoryLoad) {
    TRtfRender render;
    render.setText("{\\rtf1 wide text on one line}");
    EXPECT_GT(render.w, 0);
    EXPECT_NEAR(render.aspect, render.w / render.h, 1e-12);
    EXPECT_GT(render.aspect, 3);
    plat::Bitmap bm(300, 300);
    plat::Canvas canvas(bm);
    // Draw leaves w at 0, so its value is copied first. The zoom then follows from the box: 300
    // over the copied value.
    const double wanted = render.w;
    render.Draw(canvas, {0, 0, 300, 300});
    EXPECT_DOUBLE_EQ(render.zoom, 300 / wanted);
    EXPECT_EQ(render.w, 0);

    const std::string file = (root / "text.rtf").string();
    std::ofstream(file) << "{\\rtf1 from a file}";
    // After a load from memory, a later load from a file makes no size request either, which is
    // why w stays 0 although the file was read.
    render.loadFromMem("{\\rtf1 memory}");
    EXPECT_TRUE(render.loadFromFile(file));
    EXPECT_EQ(render.w, 0);
    EXPECT_EQ(render.document().plainText(), "from a file");
    EXPECT_FALSE(render.loadFromFile((root / "missing.rtf").string()));
}

TEST_F(RtfRenderTest, TokensAreSubstitutedInMemory) {
    // Counts the regular files anywhere below the root; the bool of each entry adds 1 or 0. It is
    // called before and after the substitutions, so a file left behind would show as a difference.
    const auto before = [&] {
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) files += entry.is_regular_file();
        return files;
    };
    const int filesBefore = before();
    TRtfRender render;
    // The handler edits the lines in place. Clearing them reports that no token was found:
    // hasTokens() is then false and the original text is kept, not emptied.
    render.onTokens = [](TRtfRender&, std::vector<std::string>& lines) {
        bool found = false;
        // The loop's step sets found only after a replacement. 9 is the length of <project>, and
        // the loop ends because the replacement does not contain the token again.
        for (std::string& line : lines)
            for (std::size_t at; (at = line.find("<project>")) != std::string::npos; found = true)
                line.replace(at, 9, "Zürich");
        if (!found) lines.clear();
    };
    // A raw line break in RTF source is not text, so the token on the next source line joins
    // directly onto the words before it.
    render.setText("{\\rtf1 Map of \r\n<project>}");
    EXPECT_TRUE(render.hasTokens());
    EXPECT_EQ(render.document().plainText(), "Map of Zürich");
    render.setText("{\\rtf1 no token}");
    EXPECT_FALSE(render.hasTokens());
    EXPECT_EQ(render.document().plainText(), "no token");
    EXPECT_EQ(before(), filesBefore);  // no temporary file
}

TEST_F(RtfRenderTest, MetafilesOfRtfFilesAreThreeHundredMillimetresWideInTheTextsProportions) {
    // The height is 30000 hundredths of a millimetre over the aspect: 30000 / 2 is 15000 and 30000
    // / 0.5 is 60000. An aspect of 0 cannot be divided by and counts as 1.
    EXPECT_EQ(TRtfRender::emfHeightHundredthsMm(2), 15000);
    EXPECT_EQ(TRtfRender::emfHeightHundredthsMm(0.5), 60000);
    EXPECT_EQ(TRtfRender::emfHeightHundredthsMm(0), 30000);
    const std::string file = (root / "wide.rtf").string();
    std::ofstream(file) << kWords;
    TRtfRender render;
    plat::Bitmap bm(10, 10);
    plat::Canvas canvas(bm);
    render.canvas = &canvas;  // a size request records the size only
    render.box = {0, 0, 10, 10};
    const plat::Metafile meta = render.RTFtoEMF(file);
    ASSERT_FALSE(meta.isEmpty());
    EXPECT_GT(render.aspect, 5);
    EXPECT_EQ(meta.widthHundredthsMm(), 30000);
    EXPECT_EQ(meta.heightHundredthsMm(), TRtfRender::emfHeightHundredthsMm(render.aspect));
    EXPECT_EQ(bm.pixel(5, 5), 0xFFFFFF);
    // A short text fills the width in glyphs of some hundred pixels, kept as text.
    const std::string shortText = (root / "short.rtf").string();
    std::ofstream(shortText) << "{\\rtf1 Hi}";
    const plat::Metafile large = TRtfRender().RTFtoEMF(shortText);
    std::map<std::uint32_t, int> records;
    // An EMF record starts with its type and then its size in bytes, four bytes each. The loop
    // needs those eight bytes to be present, and it stops at a size below 8, since a size of 0
    // would never advance.
    for (std::size_t at = 0; at + 8 <= large.bytes().size();) {
        const std::uint8_t* record = large.bytes().data() + at;
        ++records[plat::emf::u32(record)];
        if (plat::emf::u32(record + 4) < 8) break;
        at += plat::emf::u32(record + 4);
    }
    // Indexing the map adds a missing type with a count of 0, so a record type that never occurs
    // compares as 0.
    EXPECT_GT(records[plat::emf::extTextOutW], 0);
    EXPECT_EQ(records[plat::emf::stretchDIBits], 0);
    // The text fills the picture's width.
    plat::Bitmap page(600, 100);
    page.setPixelFormat(plat::PixelFormat::pf32bit);
    page.fill(0xFFFFFF);
    {
        plat::Canvas target(page);
        meta.play(target, {0, 0, 600, static_cast<int>(600 / render.aspect)});
    }
    // The extremes start crossed over, so a page without any ink leaves left at 600 and right at 0
    // and fails both checks.
    int left = 600, right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x)
            if (page.pixel(x, y) != 0xFFFFFF) left = std::min(left, x), right = std::max(right, x);
    EXPECT_LT(left, 20);
    EXPECT_GT(right, 570);
    EXPECT_TRUE(render.RTFtoEMF((root / "missing.rtf").string()).isEmpty());
}

TEST_F(RtfRenderTest, TextThatIsNoRtfKeepsEveryCharacter) {
    TRtfRender render;
    // Without an RTF header the input is taken as plain text, and characters of several UTF-8
    // bytes must come through whole.
    render.setText("Zürich – 東京");
    EXPECT_EQ(render.document().plainText(), "Zürich – 東京");
}

}  // namespace
