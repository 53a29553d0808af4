// The type and image probes: extensions, JPEG frames of every kind, PNG and BMP headers, and
// what the raster manager answers from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/i_BitBase.h"
#include "raster_fixture.h"

namespace {

// Probes on files that each test writes into the fixture's folder with save. The one test that
// looks at names alone does without the fixture.
class ImageProbeTest : public RasterTest {};

TEST(GetFileType, ByExtensionInAnyCase) {
    const struct {
        const char* name;
        int type;
    } cases[] = {{"a/photo.JPEG", 5}, {"scan.jpg", 5}, {"map.tiff", 4}, {"map.TIF", 4}, {"x.ecw", 14},
                 {"y.bmp", 3},        {"z.png", 0},    {"noext", 0},    {"dir.tif/file", 0}, {"a.tif.bak", 0}};
    for (const auto& c : cases) EXPECT_EQ(getfiletype(c.name), c.type) << c.name;
}

// Runs through C0 to CF. C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) lie in that
// range but are not frames, so a plain range check would take a size from them.
TEST_F(ImageProbeTest, JpegFrameOfEveryStartOfFrameMarker) {
    const Tbytes app0 = jpegSegment(0xE0, "JFIF");
    for (int marker = 0xC0; marker <= 0xCF; ++marker) {
        const bool frame = marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Two frames of different size follow each other, so the result tells which one was used:
        // 640 x 480 from the marker under test, 7 x 9 when it was passed over.
        const std::string file = save("f.jpg", jpegStart() + app0 + jpegSegment(0xDB, Tbytes(65, '\1')) +
                                                   jpegFrame(std::uint8_t(marker), 640, 480) + jpegFrame(0xC0, 7, 9));
        std::int32_t w = -5, h = -5;
        EXPECT_TRUE(GetJPGSize(file, w, h)) << std::hex << marker;
        // A non-frame marker is passed over as a segment, so the next frame gives the size.
        EXPECT_EQ(w, frame ? 640 : 7) << std::hex << marker;
        EXPECT_EQ(h, frame ? 480 : 9) << std::hex << marker;
    }
}

TEST_F(ImageProbeTest, JpegFillBytesAndStandaloneMarkersArePassedOver) {
    // Three FF bytes precede E1: two are fill and the third begins the marker. The length 4 counts
    // its own two bytes and the "AB" behind them. D0 and 01 stand alone without a length, so a
    // probe that took the next two bytes for one would jump over the frame. The explicit size 4
    // keeps the zero byte that would end a plain literal.
    const Tbytes body = jpegStart() + "\xFF\xFF\xFF" + "\xE1" + Tbytes("\x00\x04\x41\x42", 4) + "\xFF\xD0" +
                        "\xFF\x01" + jpegFrame(0xC2, 3000, 2000);
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(GetJPGSize(save("p.jpg", body), w, h));
    EXPECT_EQ(w, 3000);
    EXPECT_EQ(h, 2000);
}

// The probe reads the file's first buffer once and further bytes where it goes on: a frame
// at the buffer's end, across it or behind segments longer than it is found all the same.
TEST_F(ImageProbeTest, JpegFrameBeyondTheFirstBuffer) {
    constexpr std::size_t kBuffer = TprobeFile::kBufferSize;
    // Gives a segment that makes the next one start at frameAt: two bytes of file start, two of
    // marker and two of length come before the payload, hence the 6.
    const auto app = [](std::size_t frameAt) { return jpegSegment(0xE1, Tbytes(frameAt - 6, 'e')); };
    // With kBuffer - 5 the buffer ends after the frame's marker, length and precision, so height
    // and width must be read from the file again. With kBuffer - 1 it ends between the FF and the
    // marker's code.
    const struct {
        const char* what;
        Tbytes bytes;
    } cases[] = {
        {"frame across the end", jpegStart() + app(kBuffer - 5) + jpegFrame(0xC0, 640, 480)},
        {"marker on the last byte", jpegStart() + app(kBuffer - 1) + jpegFrame(0xC0, 640, 480)},
        {"frame just behind", jpegStart() + app(kBuffer) + jpegFrame(0xC0, 640, 480)},
        {"segments longer than a buffer", jpegStart() + app(2 * kBuffer + 7) +
                                              jpegSegment(0xE2, Tbytes(kBuffer + 3, 'i')) +
                                              jpegSegment(0xDB, Tbytes(65, '\1')) + jpegFrame(0xC0, 640, 480)},
    };
    for (const auto& c : cases) {
        std::int32_t w = 0, h = 0;
        EXPECT_TRUE(GetJPGSize(save("far.jpg", c.bytes), w, h)) << c.what;
        EXPECT_EQ(w, 640) << c.what;
        EXPECT_EQ(h, 480) << c.what;
    }
}

// On failure the probe returns false and leaves the outputs as they were. The two presets differ,
// so a swap or a write to just one of them would show.
TEST_F(ImageProbeTest, JpegWithoutFrameLeavesThePresetSize) {
    const Tbytes app = jpegSegment(0xE0, "JFIF");
    // Where it can, a case puts a valid 1 x 1 frame behind the damage, so a probe that read on too
    // far would find it and fail the test. A segment's length includes its own two bytes, so 1 is
    // impossible. The frame cut to 7 bytes still has its height but not its width.
    const struct {
        const char* what;
        Tbytes bytes;
    } cases[] = {
        {"no signature", "\xFF\xD9" + jpegFrame(0xC0, 1, 1)},
        {"ends before a frame", jpegStart() + app},
        {"end of image first", jpegStart() + "\xFF\xD9" + jpegFrame(0xC0, 1, 1)},
        {"segment length below 2", jpegStart() + Tbytes("\xFF\xE0\x00\x01", 4) + jpegFrame(0xC0, 1, 1)},
        {"no marker after a segment", jpegStart() + app + Tbytes(1, '\0') + jpegFrame(0xC0, 1, 1)},
        {"segment longer than the file", jpegStart() + Tbytes("\xFF\xE0\xFF\xFF", 4)},
        {"frame cut short", jpegStart() + jpegFrame(0xC0, 1, 1).substr(0, 7)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        std::int32_t w = -7, h = -8;
        EXPECT_FALSE(GetJPGSize(save("n.jpg", c.bytes), w, h)) << c.what;
        EXPECT_EQ(w, -7) << c.what;
        EXPECT_EQ(h, -8) << c.what;
    }
}

// 65536 has only zeros in its lower 16 bits, and 70000 would shrink to 4464 there. 0x7FFFFFFF is
// the largest width the signed outputs can hold.
TEST_F(ImageProbeTest, PngSizeFromTheWhole32BitFields) {
    const struct {
        std::uint32_t w, h;
    } cases[] = {{1, 1}, {70000, 3}, {65536, 65537}, {0x7FFFFFFF, 12}};
    for (const auto& c : cases) {
        std::int32_t w = 0, h = 0;
        EXPECT_TRUE(GetPNGSize(save("i.png", pngHeader(c.w, c.h)), w, h));
        EXPECT_EQ(std::uint32_t(w), c.w);
        EXPECT_EQ(std::uint32_t(h), c.h);
    }
}

TEST_F(ImageProbeTest, PngRefusedLeavesTheOutputs) {
    Tbytes badSig = pngHeader(5, 5);
    badSig[1] = 'Q';
    // A damaged signature, a header cut to 20 bytes, which ends after the width and before the
    // height, a width of 2^31 that no signed 32-bit output can hold, and an empty file.
    const Tbytes cases[] = {badSig, pngHeader(5, 5).substr(0, 20), pngHeader(0x80000000u, 5), ""};
    for (const Tbytes& bytes : cases) {
        std::int32_t w = -1, h = -2;
        EXPECT_FALSE(GetPNGSize(save("b.png", bytes), w, h));
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -2);
    }
}

// A negative height marks rows stored from the top down and is returned without its sign: -480
// gives 480. A bit count of 0 is reported as 24, other counts as they stand.
TEST_F(ImageProbeTest, BmpSizeAndBitCount) {
    const struct {
        std::int32_t width, height;
        std::uint16_t bits;
        std::int32_t wantHeight, wantBits;
    } cases[] = {{640, 480, 8, 480, 8}, {640, -480, 32, 480, 32}, {3, 2, 0, 2, 24}, {1, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        const std::string file = save("i.bmp", bmpHeader(c.width, c.height, c.bits));
        std::int32_t w = 0, h = 0, bits = 0;
        EXPECT_TRUE(GetBmpSize(file, w, h, bits));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.wantHeight);
        EXPECT_EQ(bits, c.wantBits);
        // The overload without a bit count must agree with the longer one on the same file.
        std::int32_t w2 = 0, h2 = 0;
        EXPECT_TRUE(GetBmpSize(file, w2, h2));
        EXPECT_EQ(w2, c.width);
        EXPECT_EQ(h2, c.wantHeight);
    }
}

TEST_F(ImageProbeTest, BmpTooShortOrMissingLeavesTheOutputs) {
    // The bit count takes bytes 28 and 29, so 29 bytes cut it in half. The height of the last file
    // is -2^31, whose positive value does not fit in 32 bits signed.
    for (const std::string& file : {save("s.bmp", bmpHeader(4, 4, 24).substr(0, 29)), path("missing.bmp"),
                                    save("m.bmp", bmpHeader(4, std::int32_t(0x80000000u), 24))}) {
        std::int32_t w = -3, h = -4, bits = -5;
        EXPECT_FALSE(GetBmpSize(file, w, h, bits)) << file;
        EXPECT_EQ(w, -3);
        EXPECT_EQ(h, -4);
        EXPECT_EQ(bits, -5);
    }
}

// A file that cannot be opened is an ordinary false with the outputs kept, not an exception.
TEST_F(ImageProbeTest, MissingFilesReadAsNothingFound) {
    std::int32_t w = -1, h = -1;
    EXPECT_FALSE(GetJPGSize(path("none.jpg"), w, h));
    EXPECT_FALSE(GetPNGSize(path("none.png"), w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

TEST_F(ImageProbeTest, ManagerAnswersByFileType) {
    // Tags 256 and 257 hold width and height, 258 the bits of each sample and 277 the number of
    // samples, which makes 3 * 8 = 24 bits.
    const Tbytes tiff = TiffMaker().shorts(256, {30}).shorts(257, {20}).shorts(258, {8, 8, 8}).shorts(277, {3}).bytes();
    // The file name picks the probe. GIF and ECW have none here, so getWidthHeight returns false
    // and leaves -9, while getBitDepth still returns true with 24. The BMP has a bit count of 0
    // and a negative height, to see that the manager passes on the probe's corrected values.
    const struct {
        std::string name;
        Tbytes bytes;
        bool sized;
        std::int32_t w, h, depth;
    } cases[] = {
        {"a.bmp", bmpHeader(11, -12, 0), true, 11, 12, 24},
        {"a.tif", tiff, true, 30, 20, 24},
        {"a.jpeg", jpegStart() + jpegFrame(0xC1, 13, 14), true, 13, 14, 24},
        {"a.png", pngHeader(15, 16), true, 15, 16, 24},
        {"a.gif", "GIF89a\x10\x00\x10\x00", false, -9, -9, 24},
        {"a.ecw", "", false, -9, -9, 24},
    };
    for (const auto& c : cases) {
        const std::string file = save(c.name, c.bytes);
        std::int32_t w = -9, h = -9, depth = 0;
        EXPECT_EQ(getWidthHeight(file, w, h), c.sized) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
        EXPECT_TRUE(getBitDepth(file, depth));
        EXPECT_EQ(depth, c.depth) << c.name;
    }
}

}  // namespace
