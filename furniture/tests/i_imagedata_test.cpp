// Image items: pictures from bitmap, picture, metafile and RTF files, embedded as BMP or as
// the metafile's own bytes and drawn from the embedded copy once the file has gone; boxes
// too small to draw; what cannot be read; and emf2svg-conv reading the metafiles made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/i_base_bitmapread.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_imagedata.h"
#include "furniture/tests/key_lines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/metafile_writer.h"
#include "platform/text_encoding.h"
#include "platform/testing/emf_checker.h"

namespace imageItemTests {

// A green that neither the test pictures nor the white brush uses, so a pixel still holding it was
// not painted. Colours are written blue, green, red, which makes 0x0000FF red.
constexpr int kUntouched = 0x00FF00;

class ImageItemTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // A picture file of two colour halves, red left and blue right.
    std::string pictureFile(const std::string& name) {
        // The extension of the name decides the format written, so the same picture serves as
        // JPEG, PNG or BMP.
        plat::Bitmap bm(64, 32);
        bm.setPixelFormat(plat::PixelFormat::pf24bit);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) bm.setPixel(x, y, x < 32 ? 0x0000FF : 0xFF0000);
        const std::string file = (root / name).string();
        // ASSERT_TRUE returns without a value and cannot be used in a function that returns a
        // string, so a failed save is only recorded here.
        EXPECT_TRUE(TBitmapRead().saveAs(bm, file));
        return file;
    }
    std::string metafileFile() {
        // The size is in hundredths of a millimetre, 40 by 20 mm. At 96 dpi that is about 151 by
        // 76 pixels, so the red rectangle covers the whole picture.
        plat::MetafileWriter w(4000, 2000, 96);
        w.selectObject(w.createBrush(plat::emf::bsSolid, 0x0000FF));
        w.rectangle({0, 0, 151, 76});
        const std::vector<std::uint8_t> bytes = w.finish();
        const std::string file = (root / "drawing.emf").string();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
    // The bitmap is 10 pixels larger each way and the box starts at 5, which leaves a green margin
    // of 5 on every side. Anything painted outside the box lowers the count of untouched().
    plat::Bitmap drawn(TimageData& item, int width = 120, int height = 60) {
        plat::Bitmap bm(width + 10, height + 10);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(kUntouched);
        plat::Canvas canvas(bm);
        canvas.setBrushColour(0xFFFFFF);
        item.Draw(canvas, {5, 5, 5 + width, 5 + height});
        return bm;
    }
    static int untouched(const plat::Bitmap& bm) {
        int n = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) n += bm.pixel(x, y) == kUntouched;
        return n;
    }
    // A missing key gives a dash, which keeps it apart from a key whose value is empty. The equals
    // sign is part of the prefix, so a longer key starting with the same letters does not match.
    static std::string lineOf(const TStringList& list, const std::string& key) {
        for (const std::string& line : texts(list))
            if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
        return "-";
    }
};

TEST_F(ImageItemTest, AnEmbeddedJpegIsWrittenAsBmpAndDrawnFromItOnceTheFileHasGone) {
    const std::string jpeg = pictureFile("photo.jpg");
    TimageData item;
    // The part of the name that matches dir is saved as <root>, so the item that loads the list is
    // given the same dir further down.
    item.dir = root.string() + "/";
    item.setname(jpeg);
    ASSERT_NE(item.imagebm(), nullptr);
    EXPECT_EQ(item.fileType, 5);
    item.embed = true;
    TStringList list;
    item.SaveToList(list);
    EXPECT_EQ(texts(list).size(), 3u);
    EXPECT_EQ(lineOf(list, "filename"), "<root>photo.jpg");
    // The data is hexadecimal, and 42 4D are the letters that open a BMP file: the decoded picture
    // is embedded, not the JPEG's own bytes.
    EXPECT_EQ(lineOf(list, "data").substr(0, 4), "424D");  // "BM"
    EXPECT_EQ(lineOf(list, "embed"), "yes");
    const plat::Bitmap before = drawn(item);

    // The file has to go before the list is loaded, because an existing file is preferred to the
    // embedded copy.
    std::filesystem::remove(jpeg);
    TimageData back;
    back.dir = item.dir;
    back.loadfromList(list);
    ASSERT_NE(back.imagebm(), nullptr);
    EXPECT_EQ(back.imagebm()->width(), 64);
    const plat::Bitmap after = drawn(back);
    // JPEG does not keep colours exactly, so the two drawings are compared with each other and not
    // with the original red and blue. Every third pixel is checked, and the untouched counts then
    // cover the whole area.
    for (int y = 0; y < before.height(); y += 3)
        for (int x = 0; x < before.width(); x += 3) ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << " " << y;
    EXPECT_EQ(after.pixel(40, 35), before.pixel(40, 35));
    EXPECT_EQ(untouched(after), untouched(before));
}

TEST_F(ImageItemTest, AnExistingFileWinsOverItsEmbeddedCopy) {
    const std::string png = pictureFile("map.png");
    TimageData item;
    item.setname(png);
    item.embed = true;
    TStringList list;
    item.SaveToList(list);
    plat::Bitmap other(8, 8);
    other.setPixelFormat(plat::PixelFormat::pf24bit);
    other.fill(0x00FFFF);
    // The file is overwritten after the list was saved. The embedded copy is still 64 pixels wide,
    // so a width of 8 shows that the file was read.
    ASSERT_TRUE(TBitmapRead().saveAs(other, png));
    TimageData back;
    back.loadfromList(list);
    ASSERT_NE(back.imagebm(), nullptr);
    EXPECT_EQ(back.imagebm()->width(), 8);
}

TEST_F(ImageItemTest, NeitherNameNorEmbedWritesNoLine) {
    TimageData item;
    TStringList list;
    item.SaveToList(list);
    EXPECT_EQ(list.count(), 0);
    // A name whose file cannot be loaded is not written either. Only a picture that was read gives
    // a filename line, and without embed it is the only line.
    item.setname((root / "missing.png").string());
    item.SaveToList(list);
    EXPECT_EQ(list.count(), 0);
    item.setname(pictureFile("x.bmp"));
    item.SaveToList(list);
    EXPECT_EQ(texts(list), std::vector<std::string>{"filename=" + item.filename()});
}

TEST_F(ImageItemTest, BoxesUnderTwentyPixelsDrawNothing) {
    TimageData item;
    item.setname(pictureFile("small.bmp"));
    struct Case {
        int width, height;
        bool draws;
    };
    // One side of 19 is enough to stop the drawing, whichever side it is, and 20 by 20 is the
    // smallest box that draws. A single painted pixel counts as drawing.
    for (const Case& c : {Case{19, 60, false}, Case{60, 19, false}, Case{20, 20, true}}) {
        const plat::Bitmap bm = drawn(item, c.width, c.height);
        EXPECT_EQ(untouched(bm) < bm.width() * bm.height(), c.draws) << c.width << " x " << c.height;
    }
}

TEST_F(ImageItemTest, MetafilesKeepTheirBytesAndDrawFittedLeavingTheMargins) {
    const std::string file = metafileFile();
    TimageData item;
    item.setname(file);
    ASSERT_NE(item.emf(), nullptr);
    std::string bytes;
    ASSERT_TRUE(plat::readFileBytes(file, bytes));
    // A metafile is kept byte for byte and not written anew, and the same bytes must return from
    // the list once the file is gone.
    EXPECT_EQ(item.pictureBytes(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    item.embed = true;
    TStringList list;
    item.SaveToList(list);
    std::filesystem::remove(file);
    TimageData back;
    back.loadfromList(list);
    ASSERT_NE(back.emf(), nullptr);
    EXPECT_EQ(back.emf()->bytes(), item.emf()->bytes());
    // 40 x 20 mm into 120 x 60 pixels less one at the right and bottom: red, margins untouched.
    const plat::Bitmap bm = drawn(back);
    EXPECT_EQ(bm.pixel(60, 30), 0x0000FF);
    // The box covers x from 5 to 124, so this column is inside the box and is still left
    // unpainted.
    EXPECT_EQ(bm.pixel(124, 30), kUntouched);
}

TEST_F(ImageItemTest, RtfFilesBecomeMetafilesThreeHundredMillimetresWide) {
    const std::string file = (root / "notes.rtf").string();
    std::ofstream(file) << "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Notes on <project>\\par second line}";
    TimageData item;
    // The item hands its handler on to the renderer that converts the file. Only the first token
    // of a line is replaced, which is enough for a text with one.
    item.onTokens = [](TRtfRender&, std::vector<std::string>& lines) {
        for (std::string& line : lines)
            if (const std::size_t at = line.find("<project>"); at != std::string::npos) line.replace(at, 9, "Harbour");
    };
    item.setname(file);
    ASSERT_NE(item.emf(), nullptr);
    EXPECT_TRUE(item.hasTokens);
    EXPECT_EQ(item.fileType, 19);
    EXPECT_EQ(item.emf()->widthHundredthsMm(), 30000);
    const plat::Bitmap bm = drawn(item, 300, 100);
    EXPECT_LT(untouched(bm), bm.width() * bm.height());

    // Word files give no picture of either kind, yet the item keeps their name.
    for (const char* name : {"letter.doc", "letter.docx"}) {
        const std::string doc = (root / name).string();
        std::ofstream(doc) << "not drawn";
        TimageData word;
        word.setname(doc);
        EXPECT_EQ(word.emf(), nullptr);
        EXPECT_EQ(word.imagebm(), nullptr);
        EXPECT_EQ(word.filename(), doc);
    }
}

TEST_F(ImageItemTest, DataThatCannotBeReadLeavesNoPicture) {
    // In turn: the BMP letters with far too little after them, an odd number of digits, characters
    // that are not hexadecimal, no data, and twelve bytes that form no picture. Each is tried with
    // every kind of name, and none of the named files exists.
    for (const char* data : {"data=424D00", "data=424", "data=zz", "data=", "data=0102030405060708090A0B0C"}) {
        for (const char* name : {"filename=gone.bmp", "filename=gone.emf", "filename=gone.rtf"}) {
            TimageData item;
            item.dir = root.string() + "/";
            item.loadfromList(lines({name, data, "embed=yes"}));
            EXPECT_EQ(item.imagebm(), nullptr) << name << " " << data;
            EXPECT_EQ(item.emf(), nullptr) << name << " " << data;
            // Drawing an item without a picture must simply return.
            drawn(item);
        }
    }
}

TEST_F(ImageItemTest, Emf2svgReadsTheMetafilesOfRtfDocuments) {
    std::vector<std::string> files;
    // This local array hides the texts() helper within the test. The last two entries have no RTF
    // header, and even the empty one must give a metafile that is not empty.
    const char* texts[] = {"{\\rtf1 one line}", "{\\rtf1\\qc{\\b Bold} and {\\i italic}\\par\\qr right, caf\\'e9 \\u8364?}",
                           "plain text, not RTF", ""};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const std::string rtf = (root / ("text" + std::to_string(i) + ".rtf")).string();
        std::ofstream(rtf) << texts[i];
        // A new renderer for each text makes sure that the aspect compared below belongs to this
        // document.
        TRtfRender render;
        const plat::Metafile meta = render.RTFtoEMF(rtf);
        ASSERT_FALSE(meta.isEmpty()) << texts[i];
        EXPECT_EQ(meta.heightHundredthsMm(), TRtfRender::emfHeightHundredthsMm(render.aspect));
        files.push_back(rtf + ".emf");
        ASSERT_TRUE(meta.saveToFile(files.back()));
    }
    // The files are collected and checked in one call, whose result names the unreadable ones, so
    // an empty string means that all were read.
    EXPECT_EQ(plat::testing::unreadableMetafiles(files), "");
}

}  // namespace imageItemTests
