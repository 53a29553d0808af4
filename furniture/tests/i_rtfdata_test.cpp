// Rich-text and text items: their key lines with embedded hexadecimal data, the file read
// while it exists, older title lines, and their drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_rtfdata.h"
#include "furniture/tests/key_lines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

class RtfItemTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // A template because the rich-text and the text item are drawn by the same call. It returns
    // the number of pixels that are no longer white.
    template <class Item>
    int inkDrawn(Item& item, int size = 200) {
        plat::Bitmap bm(size, size);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        bm.fill(0xFFFFFF);
        {
            // The inner block ends the canvas before the pixels are read from the bitmap.
            plat::Canvas canvas(bm);
            item.Draw(canvas, {0, 0, size, size}, os->getppmm());
        }
        int ink = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) ink += bm.pixel(x, y) != 0xFFFFFF;
        return ink;
    }
};

TEST_F(RtfItemTest, RichTextItemReadsItsFileWhileItExistsElseItsData) {
    const std::string file = (root / "page.rtf").string();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the item reads it.
    std::ofstream(file) << "{\\rtf1 from the file}";
    TrtfData item;
    // Naming the file also reads it: nothing else loads item.data before it is saved below.
    item.setname(file);
    item.embed = true;
    TStringList list;
    item.SaveToList(list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list[0], "data=" + Tos::hexFromMem({item.data.begin(), item.data.end()}));
    EXPECT_EQ(list[1], "embed=yes");
    EXPECT_EQ(list[2].rfind("filename=", 0), 0u);

    std::ofstream(file) << "{\\rtf1 the file changed}";
    TrtfData again;
    again.loadfromList(list);
    // The saved list holds the older text as well, but while the file exists its present content
    // wins over the embedded copy.
    EXPECT_EQ(again.data, "{\\rtf1 the file changed}");
    std::filesystem::remove(file);
    TrtfData gone;
    gone.loadfromList(list);
    EXPECT_EQ(gone.data, "{\\rtf1 from the file}");
    EXPECT_TRUE(gone.embed);
    // With the file gone the item falls back on the embedded copy and forgets the name, so from
    // then on it depends on its data alone.
    EXPECT_EQ(gone.filename(), "");
    EXPECT_GT(inkDrawn(gone), 20);
}

TEST_F(RtfItemTest, HexadecimalDataOfOddLengthOrOtherCharactersReadsWithoutHarm) {
    // One proper line, then an odd count of digits, wrong characters before good ones, no digits
    // and only wrong characters. What the broken ones yield is left open; they must merely stay
    // within the size limit and draw without failing.
    for (const char* line : {"data=7B5C72746631207D", "data=7B5", "data=zz7B", "data=", "data=GG"}) {
        TrtfData item;
        item.loadfromList(lines({line}));
        // A "data" line turns embedding on by itself, even when it is empty and no "embed" line
        // follows.
        EXPECT_TRUE(item.embed) << line;
        EXPECT_LE(item.data.size(), std::string(line).size() / 2) << line;
        inkDrawn(item, 40);
    }
    TrtfData item;
    // Two digits make one byte, so these 18 digits give the nine characters expected below.
    item.loadfromList(lines({"data=7B5C7274663120787D"}));
    EXPECT_EQ(item.data, "{\\rtf1 x}");
}

TEST_F(RtfItemTest, TextItemAlwaysWritesItsData) {
    TtextData fresh;
    TStringList list;
    fresh.SaveToList(list);
    EXPECT_EQ(texts(list), std::vector<std::string>{"data="});

    TtextData item;
    item.colour.setS("red");
    item.fontname = "DejaVu Serif";
    item.fontsize = 4.5;
    item.bold = item.italic = item.underline = true;
    // The letter ü lies outside ASCII, so this also checks that the hexadecimal form carries such
    // bytes through saving and reading unchanged.
    item.data = "{\\rtf1 Zürich}";
    TStringList saved;
    item.SaveToList(saved);
    // Sizes are saved with two decimals, 4.5 as 4.50, and the colour as a number, red as 255.
    EXPECT_EQ(texts(saved), (std::vector<std::string>{"colour=255", "font=DejaVu Serif", "font size=4.50", "bold=yes",
                                                      "italic=yes", "underline=yes",
                                                      "data=" + Tos::hexFromMem({item.data.begin(), item.data.end()})}));
    TtextData back;
    back.loadfromList(saved);
    TStringList again;
    back.SaveToList(again);
    EXPECT_EQ(texts(again), texts(saved));
    EXPECT_EQ(back.data, item.data);
}

TEST_F(RtfItemTest, OlderTitleLineDrawsItsWordKeepingEveryCharacter) {
    TtextData item;
    // Two older keys: the title becomes the item's data as plain text without RTF markup, and
    // "font colour" sets the same colour as "colour" does. Blue sits in the high byte, hence
    // 0xFF0000.
    item.loadfromList(lines({"title=Hello", "font colour=blue"}));
    EXPECT_EQ(item.data, "Hello");
    EXPECT_EQ(item.colour.getcol(), 0xFF0000);
    EXPECT_GT(inkDrawn(item), 20);
    EXPECT_EQ(item.rtf.document().plainText(), "Hello");
    TtextData wide;
    wide.loadfromList(lines({"title=Zürich 東京"}));
    // The count is not needed; the draw is what puts the text into the document read on the next
    // line.
    inkDrawn(wide);
    EXPECT_EQ(wide.rtf.document().plainText(), "Zürich 東京");
}

TEST_F(RtfItemTest, TokenHandlerOfTheCallerSubstitutesAtEachDraw) {
    TtextData item;
    item.data = "{\\rtf1 Scale <scale>}";
    // The handler gets the lines by reference and edits them in place. The 7 is the length of
    // "<scale>", and only the first one in each line is replaced.
    item.onTokens = [](TRtfRender&, std::vector<std::string>& lines) {
        for (std::string& line : lines)
            if (const std::size_t at = line.find("<scale>"); at != std::string::npos) line.replace(at, 7, "1:50,000");
    };
    inkDrawn(item);
    EXPECT_EQ(item.rtf.document().plainText(), "Scale 1:50,000");
    // The item still reports tokens after they were replaced, as the next draw has to substitute
    // them again.
    EXPECT_TRUE(item.rtf.hasTokens());
}

}  // namespace
