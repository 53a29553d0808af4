// Rich text read from RTF and written back: the subset's formats, characters by code page and
// \u, plain text, layouts at a width and sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/rich_text.h"
#include "platform/testing/bitmap_pixels.h"

namespace {

// One trip through the reader and the writer. Tests apply it to RTF that the writer made itself,
// where the result must be the same bytes again.
std::string rewritten(const std::string& bytes) {
    plat::RichText text;
    text.load(bytes);
    return text.rtf();
}

TEST(RichText, ReadsTheSubsetAndWritesWhatReadsBackEqual) {
    // The line breaks stand in ordinary literals between the raw ones, since a raw literal would
    // keep the backslashes. They are no text: the line ends in the plain text expected below come
    // from \par and \line.
    const std::string samples[] = {
        R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1 DejaVu Serif;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
        "\r\n"
        R"(\pard\qc\sb120\sa240\f1\fs36\b Title\b0\par)"
        "\r\n"
        R"(\pard\f0\fs20 plain {\i italic} {\ul under}\ulnone , {\cf1 red} {\cf2\b blue bold}\tab tab\line next\par)"
        "\r\n"
        R"(\pard\qr caf\'e9 \u8364? \u-10179?\u-8704? \{braces\} back\\slash})",
        "{\\rtf1 one line}",
        "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'c1}",
        "{\\rtf1{\\*\\generator other;}{\\info{\\title skipped}}kept}",
    };
    for (const std::string& sample : samples) {
        const std::string once = rewritten(sample);
        // The first rewriting may spell the sample differently, so the second is compared with the
        // first and not with the sample.
        EXPECT_EQ(rewritten(once), once) << sample;
    }
    plat::RichText text;
    text.load(samples[0]);
    EXPECT_EQ(text.plainText(), "Title\nplain italic under, red blue bold\ttab\nnext\ncafé € 😀 {braces} back\\slash");
    const std::string rtf = text.rtf();
    for (const char* part : {"\\qc", "\\sb120", "\\sa240", "\\fs36", "\\b", "\\i", "\\ul", "\\qr", "\\red255\\green0\\blue0",
                             "DejaVu Serif;", "\\u8364?", "\\u-10179?\\u-8704?"})
        EXPECT_NE(rtf.find(part), std::string::npos) << part;

    plat::RichText cyrillic;
    // The code page decides the bytes: C0 and C1 are Cyrillic letters in 1251 but accented Latin
    // ones in 1252.
    cyrillic.load(samples[2]);
    EXPECT_EQ(cyrillic.plainText(), "АБ");
    plat::RichText skipped;
    // A group opened by \* with a destination the reader doesn't know is dropped whole, as is the
    // info group with the title nested in it.
    skipped.load(samples[3]);
    EXPECT_EQ(skipped.plainText(), "kept");
}

TEST(RichText, LineSpacingIsReadAndWrittenExactlyOrAtLeast) {
    plat::RichText text;
    // The sign of \sl carries the meaning: negative is an exact height, positive a least one. The
    // second paragraph is written back with \slmult0 although it was read with \slmult1.
    text.load("{\\rtf1\\pard\\sl-480\\slmult0\\sb120 exactly\\par\\pard\\sl300\\slmult1 at least\\par\\pard plain}");
    const std::string rtf = text.rtf();
    for (const char* part : {"\\sb120\\sl-480\\slmult0", "\\sl300\\slmult0"}) EXPECT_NE(rtf.find(part), std::string::npos) << rtf;
    EXPECT_EQ(rewritten(rtf), rtf);
    // Two lines exactly 24 points high; at least 5 points leaves the font's own.
    plat::RichText exact, least, own;
    exact.load("{\\rtf1\\pard\\sl-480\\slmult0 one\\par two}");
    least.load("{\\rtf1\\pard\\sl100\\slmult0 one\\par two}");
    own.load("{\\rtf1 one\\par two}");
    // 480 twips are 24 points, at 20 twips to the point, and at 72 dpi a point is one pixel, so
    // two lines make 48.
    EXPECT_NEAR(exact.idealSize(72).height, 48, 0.5);
    EXPECT_NEAR(least.idealSize(72).height, own.idealSize(72).height, 0.5);
}

TEST(RichText, TextThatIsNoRtfIsPlainTextEveryCharacterKept) {
    struct Case {
        // The last case is a lone E9 byte, which is not valid UTF-8 and so has to be read by a
        // single-byte code page to give its accented letter.
        std::string bytes, text;
    } cases[] = {{"Hello {world}", "Hello {world}"}, {"Zürich – 東京", "Zürich – 東京"}, {"caf\xe9", "café"}};
    for (const Case& c : cases) {
        plat::RichText text;
        text.load(c.bytes);
        EXPECT_EQ(text.plainText(), c.text);
        plat::RichText back;
        // The braces survive this trip only if the writer escapes them, for bare ones would be
        // read back as a group.
        back.load(text.rtf());
        EXPECT_EQ(back.plainText(), c.text);
    }
}

TEST(RichText, LayoutAtAWidthAndTheUnwrappedSize) {
    plat::RichText text;
    text.load("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 one two three four five six seven eight nine ten}");
    // A width of 0 means no wrapping, so the whole text stays on one line.
    EXPECT_EQ(text.lineCount(0), 1);
    EXPECT_GT(text.lineCount(1440), 1);  // an inch
    const plat::SizeF at96 = text.idealSize(96), at600 = text.idealSize(600);
    // The tolerance is next to nothing: the size must scale purely with the resolution, without
    // rounding to the pixels of either one.
    EXPECT_NEAR(at600.width / at96.width, 600.0 / 96, 1e-9);
    EXPECT_GT(at96.width, 4 * at96.height);

    plat::Bitmap bm(400, 100);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(0xFFFFFF);
    {
        plat::Canvas canvas(bm);
        text.draw(canvas, {10, 10}, 1, 0, 1440, 96);
    }
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) ink += bm.pixel(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 100);
    // Above and to the left of the origin at (10, 10), so nothing may be drawn there.
    EXPECT_EQ(bm.pixel(5, 5), 0xFFFFFF);
}

TEST(RichText, AFirstPageDrawnBeforeTheRestIsMadeIsTheWholeDocumentsFirstPage) {
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}";
    // Enough paragraphs to run far past the first page, so that drawing it can come before the
    // rest is made.
    for (int i = 0; i < 400; ++i)
        rtf += "\\pard\\qc\\sa60\\f0\\fs20 Paragraph " + std::to_string(i) + " with {\\b bold} and {\\cf1 red}\\par\r\n";
    rtf += "}";
    // Draws at the same width of 4000 that lineCount is asked for below, and returns the pixels
    // row by row for comparing.
    const auto firstPage = [](plat::RichText& text) {
        plat::Bitmap bm(300, 400);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0xFFFFFF);
        {
            // The canvas goes out of scope before the bitmap's pixels are read.
            plat::Canvas canvas(bm);
            text.draw(canvas, {0, 0}, 1, 4000, 5700, 96);
        }
        std::vector<int> pixels;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(bm.pixel(x, y));
        return pixels;
    };
    plat::RichText partly, whole;
    partly.load(rtf);
    whole.load(rtf);
    EXPECT_FALSE(partly.isEmpty());
    EXPECT_EQ(whole.lineCount(4000), 401);  // made whole: each paragraph a line, and the empty last one
    // The order matters: partly must be drawn before anything asks it for the whole document, as
    // lineCount just did with whole. Asking partly for its lines or its RTF first would leave
    // nothing to compare.
    const std::vector<int> drawn = firstPage(partly);
    EXPECT_EQ(drawn, firstPage(whole));
    // Two blank pages would be equal as well, so some pixel has to differ from the white ground.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0xFFFFFF), static_cast<long>(drawn.size()));
    EXPECT_EQ(partly.rtf(), whole.rtf());
    // Writing the RTF has needed the whole document by now, and the first page must not shift
    // because of it.
    EXPECT_EQ(firstPage(partly), drawn);

    plat::RichText formatsOnly;
    // Paragraph formats without a single character still count as empty.
    formatsOnly.load("{\\rtf1\\qc\\sb100}");
    EXPECT_TRUE(formatsOnly.isEmpty());
}

TEST(RichText, AnEscapedSemicolonOrTabStaysInAFontNameWrittenAndReadAgain) {
    plat::RichText text;
    text.load("{\\rtf1{\\fonttbl{\\f0 Odd\\'3bName\\'09X;}{\\f1 Plain;}}\\f0 x\\f1 y}");
    const std::string rtf = text.rtf();
    EXPECT_NE(rtf.find("{\\f0 Odd\\u59?Name\\u9?X;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\f1 Plain;}"), std::string::npos) << rtf;
    EXPECT_EQ(rewritten(rtf), rtf);
}

TEST(RichText, GlyphsTooLargeForTheToolkitsCacheDrawAsItsOutlinesWould) {
    // 10 points at 96 dpi drawn 62 pixels high by the toolkit, 66 from pictures of our own:
    // the ink grows with the square of the size, its box with the size.
    plat::RichText text;
    text.load("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 Wm{\\ul ag}{\\cf1 Ko}}");
    struct Ink {
        // The box starts inside out, left beyond right and top beyond bottom, so the first inked
        // pixel sets all four sides.
        int count = 0, left = 10000, right = -1, top = 10000, bottom = -1, red = 0;
    };
    const auto inked = [&](double pixels) {
        plat::Bitmap bm(600, 200);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0xFFFFFF);
        {
            plat::Canvas canvas(bm);
            // Turns a glyph height in pixels into a zoom: 10 points at 96 dpi are 13.33 pixels, so
            // 62 pixels need a zoom of 4.65 and 66 need 4.95.
            const double zoom = pixels / 10 * 72 / 96;
            text.draw(canvas, {0, 0}, zoom, 0, 1440 * 2, 96);
        }
        Ink ink;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 600; ++x) {
                const int p = bm.pixel(x, y);
                if (p == 0xFFFFFF) continue;
                ++ink.count;
                // Red sits in the low byte of a pixel. Pure red, 0x0000FF, is counted, while black
                // text fails on that byte.
                ink.red += (p & 0xFF) > 0xC0 && (p & 0xFFFF00) < 0x404000;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
        return ink;
    };
    const Ink toolkit = inked(62), own = inked(66);
    const double ratio = 66.0 / 62;
    // The ratio is about 1.065 and its square about 1.133, so with a tenth allowed the ink may
    // grow by a factor between roughly 1.02 and 1.25.
    EXPECT_NEAR(double(own.count) / toolkit.count, ratio * ratio, 0.1 * ratio * ratio);
    EXPECT_NEAR(double(own.right - own.left) / (toolkit.right - toolkit.left), ratio, 0.03);
    EXPECT_NEAR(double(own.bottom - own.top) / (toolkit.bottom - toolkit.top), ratio, 0.05);
    EXPECT_NEAR(double(own.red) / toolkit.red, ratio * ratio, 0.15 * ratio * ratio);
}

// Glyphs drawn from pictures of their own are the same pixels after glyphs of the face drawn
// for the first time at a whole pixel and at fractions of one.
TEST(RichText, GlyphsFromPicturesDoNotHangOnTheGlyphsDrawnBefore) {
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 Wm ag Ko 42}";
    // One picture of the same text for each turn; the first is what the other two are held
    // against.
    std::vector<int> pixels[3];
    for (int turn = 0; turn < 3; ++turn) {
        {
            plat::Bitmap scratch(400, 100);
            plat::Canvas canvas(scratch);
            plat::Font font;
            font.name = "DejaVu Sans";
            font.height = -(29 + turn);  // sizes no other test draws, their glyphs loaded here
            canvas.setFont(font);
            canvas.setOpaqueText(false);
            canvas.setTextAlign(plat::taBaseline | plat::taLeft);
            // The first turn draws a single glyph at a whole pixel. The later ones draw the whole
            // string, in which the glyphs after the first can start at fractions of a pixel.
            canvas.textOut(3, 70, turn == 0 ? "W" : "Wm ag Ko 42");
        }
        plat::RichText text;  // pictures of its own made anew
        text.load(rtf);
        plat::Bitmap bm(700, 120);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0xFFFFFF);
        {
            plat::Canvas canvas(bm);
            // The zoom for glyphs 66 pixels high, the size that the test before draws from
            // pictures.
            text.draw(canvas, {0, 0}, 66.0 / 10 * 72 / 96, 0, 1440 * 2, 96);
        }
        pixels[turn] = plat::testing::pixelsOf(bm);
    }
    // Guards against three blank bitmaps passing as equal.
    EXPECT_NE(std::count(pixels[0].begin(), pixels[0].end(), 0xFFFFFF), std::ptrdiff_t(pixels[0].size()));
    for (int turn : {1, 2}) EXPECT_EQ(pixels[turn], pixels[0]) << turn;
}

// The pixels of the text drawn at a zoom onto a bitmap of its own.
std::vector<int> drawnPixels(const std::string& bytes, double zoom) {
    // Loads a new text at each call, so nothing made at one zoom is carried over to the next.
    plat::RichText text;
    text.load(bytes);
    plat::Bitmap bm(900, 300);
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.fill(0xFFFFFF);
    {
        plat::Canvas canvas(bm);
        text.draw(canvas, {0, 0}, zoom, 0, 1440 * 20, 96);
    }
    return plat::testing::pixelsOf(bm);
}

// Zooms at which 12-point glyphs go to the toolkit's cache (16 px), come from pictures of
// our own (160 px) and are filled as outlines by the toolkit (800 px).
constexpr double kEachGlyphPath[] = {1, 10, 50};

// Control characters have no glyph: they take no room and draw nothing, in RTF and plain
// text alike; tabs and line ends keep their work.
TEST(RichText, ControlCharactersDrawAsNothing) {
    struct Case {
        std::string with, without;
    };
    const std::vector<Case> cases = {
        {"{\\rtf1\\ansi\\ul Page one\x0Cpage two\\par}", "{\\rtf1\\ansi\\ul Page onepage two\\par}"},
        {"{\\rtf1\\ansi\\ul x\\u173?\\u133?y\\par}", "{\\rtf1\\ansi\\ul x\\u173?y\\par}"},
        {"{\\rtf1\\ansi a\\u7?b\\'1bc\\u127?d\\u159?e\x01\\tab f}", "{\\rtf1\\ansi abcde\\tab f}"},
        {"a\x07" "b\tc\r\nd\x1b", "ab\tc\r\nd"},
    };
    for (const Case& c : cases) {
        plat::RichText with, without;
        with.load(c.with);
        without.load(c.without);
        EXPECT_EQ(with.plainText(), without.plainText()) << c.with;
        for (const double zoom : kEachGlyphPath) {
            const std::vector<int> drawn = drawnPixels(c.with, zoom);
            // Equal pictures prove nothing if both are blank, so some ink is required at each zoom
            // first.
            EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0xFFFFFF), std::ptrdiff_t(drawn.size())) << c.with << " at " << zoom;
            EXPECT_EQ(drawn, drawnPixels(c.without, zoom)) << c.with << " at " << zoom;
        }
    }
}

TEST(RichText, MalformedRtfReadsWithoutHarm) {
    // Thousands of groups opened and never closed: a reader that recursed for each one would use
    // up stack in proportion.
    const std::string deep = std::string("{\\rtf1") + std::string(5000, '{');
    // The others break off inside an escape, close more groups than they opened, give bad hex
    // digits or a number too large for 32 bits, and name a colour and a font that no table
    // defines.
    for (const std::string& bytes : std::initializer_list<std::string>{"{\\rtf1", "{\\rtf1}}}}}", "{\\rtf1\\'", "{\\rtf1\\'zz\\u", "{\\rtf1\\u99999999999 x}",
                                    "{\\rtf1\\fs-5\\cf99\\f7 x\\uc-3\\u65 y}", deep}) {
        plat::RichText text;
        text.load(bytes);
        // Whatever was made of the broken input, the RTF written from it must be well formed
        // enough to read back unchanged.
        EXPECT_EQ(rewritten(text.rtf()), text.rtf());
    }
}

}  // namespace
