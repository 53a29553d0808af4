// The images of a style set: [bitmaps] read and written as the bytes of BMP files, and
// images that are no whole BMP file skipped and reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes value low byte first, as BMP headers store numbers: 54 becomes 36 00 00 00 in hex. The
// caller must leave four bytes from at onwards, since nothing is checked here.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i) & 0xFF);
}

// A 24-bit BMP file of width x 1 pixels whose pixel bytes all hold shade.
Bytes bmpFile(std::uint32_t width, std::uint8_t shade) {
    // BMP rows are padded to a multiple of four bytes: width 1 needs 3 bytes and takes 4, width 2
    // takes 8, width 5 needs 15 and takes 16.
    const std::uint32_t row = (width * 3 + 3) / 4 * 4;
    Bytes bytes(54 + row, shade);
    const Bytes head = {'B', 'M'};
    std::copy(head.begin(), head.end(), bytes.begin());
    // Clears the header behind "BM", which was filled with shade like the rest, so that fields not
    // set below read as 0.
    std::fill(bytes.begin() + 2, bytes.begin() + 54, 0);
    // The stated size must equal the real length, for an image shorter than it is rejected. Width
    // 2 gives 54 + 8 = 62.
    put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(bytes, 10, 54);
    put32(bytes, 14, 40);
    put32(bytes, 18, width);
    put32(bytes, 22, 1);
    // Planes and bits per pixel are 16-bit fields. Only their low bytes are set, as the high ones
    // are already 0.
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

using StyleSetImages = StyleTest;

TEST_F(StyleSetImages, ThreeImagesRoundTripByteExactInTheirOrder) {
    const std::string path = file("pictures.QVstyles");
    const std::vector<std::pair<std::string, Bytes>> images = {
        {"tree", bmpFile(1, 0x10)}, {"church", bmpFile(2, 0x20)}, {"anchor", bmpFile(5, 0x30)}};
    std::string text = "[bitmaps]\r\n";
    for (const auto& [name, bytes] : images) text += name + "=" + Tos::hexFromMem(bytes) + "\r\n";
    writeFileBytes(path, text + "\r\n[styles]\r\n40001.type=symbol\r\n\r\n");

    Tstylesetrec set(path);
    ASSERT_EQ(set.fBitmaps.size(), 3u);
    const std::string copy = file("copy.QVstyles");
    // The target already has a [bitmaps] section with a key of its own, so the save has to merge
    // its images into the section instead of replacing it.
    writeFileBytes(copy, "[bitmaps]\r\nother=AB\r\n\r\n");
    ASSERT_TRUE(set.savetofile(copy));
    TQVini saved(copy, true);
    EXPECT_EQ(saved.readString("bitmaps", "other", ""), "AB");  // other keys stay
    TreportRecorder recorder;  // "other" holds no BMP file
    Tstylesetrec again(saved);
    EXPECT_EQ(recorder.reports.size(), 1u);
    ASSERT_EQ(again.fBitmaps.size(), 3u);
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(again.fBitmaps[i].name, images[i].first);
        EXPECT_EQ(again.fBitmaps[i].bytes, images[i].second);
    }
    // Image names are found without regard to case.
    EXPECT_EQ(again.imageIndex("CHURCH"), 1);

    TStringList lines;
    again.savetolist(lines);
    const int head = lines.indexOf("[bitmaps]");
    ASSERT_GE(head, 0);
    EXPECT_EQ(lines[head + 1], "tree=" + Tos::hexFromMem(images[0].second));
    // The section closes with a blank line, which here is the last of the list.
    EXPECT_EQ(lines[lines.count() - 1], "");
    TStringList none;
    Tstylesetrec().savetolist(none);
    EXPECT_LT(none.indexOf("[bitmaps]"), 0);
}

TEST_F(StyleSetImages, ImagesThatAreNoWholeBmpFileAreSkippedAndReported) {
    const Bytes good = bmpFile(2, 0x40);
    // One byte short: 61 bytes under a header that states 62.
    const Bytes cut(good.begin(), good.end() - 1);
    Bytes png = good;
    png[0] = 0x89;
    const struct {
        std::string name;
        std::string hex;
        bool reported;
    } cases[] = {
        {"cut", Tos::hexFromMem(cut), true},      // shorter than its header states
        {"png", Tos::hexFromMem(png), true},      // no "BM"
        {"header", "424D0000", true},             // the file header alone
        {"empty", "", false},                     // nothing to read
        {"good", Tos::hexFromMem(good), false},
        {"GOOD", Tos::hexFromMem(bmpFile(3, 0)), false},  // a name met again
    };
    std::string text = "[styles]\r\n1.type=polygon\r\n\r\n[bitmaps]\r\n";
    // All cases go into one section, so a rejected image must not stop the reading of those after
    // it.
    for (const auto& c : cases) text += c.name + "=" + c.hex + "\r\n";
    TStringList lines;
    lines.setText(text);
    TQVini ini(lines);

    TreportRecorder recorder;
    Tstylesetrec set(ini);
    // Only "good" is kept. "GOOD" counts as the same name, so the first image stays and the later
    // one is dropped without a report.
    ASSERT_EQ(set.fBitmaps.size(), 1u);
    EXPECT_EQ(set.fBitmaps[0].bytes, good);
    std::vector<std::string> reported;
    for (const Treport& r : recorder.reports) reported.push_back(r.text);
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.reported) expected.push_back("Style image not read: " + c.name);
    ASSERT_EQ(reported.size(), expected.size());
    // Only the start is compared, which leaves the report free to add more after the name.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(reported[i].starts_with(expected[i])) << reported[i];
    // The bad images do not cost the set its styles.
    EXPECT_EQ(set.getcount(), 1);
}

TEST_F(StyleSetImages, ReloadAndAssignRenewTheImages) {
    const std::string path = file("pictures.QVstyles");
    writeFileBytes(path, "[styles]\r\n1.type=polygon\r\n\r\n[bitmaps]\r\ntree=" + Tos::hexFromMem(bmpFile(1, 1)) + "\r\n");
    Tstylesetrec set(path);
    Tstylesetrec copy;
    copy.assign(set);
    ASSERT_EQ(copy.fBitmaps.size(), 1u);
    EXPECT_EQ(copy.fBitmaps[0].bytes, set.fBitmaps[0].bytes);
    // Put straight into the vector and never saved, so the file still holds one image. A reload
    // that appended instead of replacing would end with three.
    set.fBitmaps.push_back({"extra", bmpFile(1, 2)});
    set.reload();
    EXPECT_EQ(set.fBitmaps.size(), 1u);
}

}  // namespace
