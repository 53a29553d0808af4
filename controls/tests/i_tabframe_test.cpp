// The frames of the tab strip's channel: what is read, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "controls/i_tabframe.h"
#include "controls/tests/tabframe_bytes.h"

namespace {

// Builds frames with the helpers of tabframe_bytes.h and hands them to readTabFrame, which gives a
// filled result or an empty one. The first two tests check the fields read from a caption frame
// and from a host frame. The last one walks a table of malformed frames, and none of them may give
// a result.
TEST(TabFrame, CaptionFrameReadsItsText) {
    const auto f = readTabFrame(tabCaptionFrame(u"Carte"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->word, TtabFrame::addTab);
    EXPECT_EQ(f->caption, "Carte");
    // The explicit length 10 keeps the zero bytes, at which a plain literal would end: five UTF-16
    // units, low byte first. The count in the header is in bytes, not characters.
    EXPECT_EQ(readTabFrame(frameHeader(0, 10) + std::string("C\0a\0r\0t\0e\0", 10))->caption, "Carte");
    EXPECT_EQ(readTabFrame(tabCaptionFrame(u"\u00e9t\u00e9"))->caption, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(readTabFrame(frameHeader(0, 0))->caption, "");
}

TEST(TabFrame, HostFrameReadsIndexAndWindow) {
    const auto f = readTabFrame(tabHostFrame(3, 0x1122334455667788ull));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->word, TtabFrame::hostWindow);
    EXPECT_EQ(f->tabIndex, 3);
    EXPECT_EQ(f->window, 0x1122334455667788ull);
}

TEST(TabFrame, RefusesFramesThatDoNotHoldTogether) {
    // Two bytes over the limit, not one, so the length keeps the parity of the limit and the case
    // does not depend on the odd-length rule.
    const std::string tooLong(TtabFrame::maxCaptionBytes + 2, 'a');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short header", frameHeader(0, 0).substr(0, 7)},
        {"count beyond the data", frameHeader(0, 12) + std::string(10, 'a')},
        {"data beyond the count", frameHeader(0, 8) + std::string(10, 'a')},
        {"odd caption", frameHeader(0, 3) + "abc"},
        {"oversized caption", frameHeader(0, static_cast<std::uint32_t>(tooLong.size())) + tooLong},
        {"host without window", frameHeader(1, 0)},
        {"host with a short window", frameHeader(1, 0) + std::string(4, '\1')},
        {"host with extra bytes", frameHeader(1, 0) + std::string(9, '\1')},
        {"unknown word", frameHeader(2, 0)},
        {"unknown word with data", frameHeader(0xFFFFFFFF, 2) + "ab"},
    };
    for (const auto& c : cases) EXPECT_FALSE(readTabFrame(c.bytes)) << c.what;
}

}  // namespace
