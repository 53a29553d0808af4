/*
 * Checks the conversions between UTF-8 and other encodings. Bytes of unknown origin are decoded by
 * their mark, then as UTF-8, then as Windows-1252, while named code pages are converted both ways.
 * Failed conversions must leave the caller's outputs as they were.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf8Validity) {
    // The invalid cases are a lone lead byte, a sequence cut short, an overlong form (C0 AF), an
    // encoded surrogate (ED A0 80) and a value past U+10FFFF (F4 90 80 80).
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},        {"caf\xC3\xA9", true},      {"\xE2\x82\xAC", true},  {"\xF0\x9F\x98\x80", true},
        {"caf\xE9", false},     {"\xC3", false},             {"\xC0\xAF", false},     {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"", true},
    };
    for (const auto& [bytes, valid] : cases) EXPECT_EQ(plat::isValidUtf8(bytes), valid) << bytes;
}

TEST(TextEncoding, Windows1252RoundTripsEveryByte) {
    std::string all;
    // The range takes in bytes such as 0x81 that Windows-1252 leaves unassigned; they too must
    // survive the round trip.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string text = plat::win1252ToUtf8(all);
    EXPECT_TRUE(plat::isValidUtf8(text));
    EXPECT_EQ(plat::utf8ToWin1252(text), all);
    EXPECT_EQ(plat::win1252ToUtf8("\x80\xE9\x9F"), "€éŸ");
    // A character the page lacks becomes one question mark, not one for each of its three UTF-8
    // bytes.
    EXPECT_EQ(plat::utf8ToWin1252("a€中"), "a\x80?");
}

TEST(TextEncoding, FilesDecodeByMarkThenUtf8ThenWindows1252) {
    EXPECT_EQ(plat::decodeText("\xEF\xBB\xBF" "abc"), "abc");
    // The length is given because the text holds a zero byte, where a plain literal would end.
    // After the little-endian mark, AC 20 is read as U+20AC, the euro sign.
    EXPECT_EQ(plat::decodeText(std::string("\xFF\xFE" "a\0\xAC\x20", 6)), "a€");
    EXPECT_EQ(plat::decodeText(std::string("\xFE\xFF\0a", 4)), "a");
    EXPECT_EQ(plat::decodeText("caf\xC3\xA9"), "café");
    // A lone E9 is not valid UTF-8, so the last step reads it as Windows-1252.
    EXPECT_EQ(plat::decodeText("caf\xE9"), "café");
}

// Whatever the bytes, the text is valid UTF-8: after a UTF-8 mark invalid sequences are
// replaced, not passed through.
TEST(TextEncoding, DecodedTextIsAlwaysValidUtf8) {
    // Each byte of the encoded surrogate is replaced separately, which gives three marks, while
    // the lone C3 gives one.
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF" "caf\xE9!", "caf\uFFFD!"},
        {"\xEF\xBB\xBF" "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xEF\xBB\xBF" "\xC3", "\uFFFD"},  // cut short
    };
    for (const auto& [bytes, text] : cases) {
        const std::string decoded = plat::decodeText(bytes);
        EXPECT_TRUE(plat::isValidUtf8(decoded)) << bytes;
        EXPECT_EQ(decoded, text) << bytes;
    }
}

TEST(TextEncoding, CodePagesOfTheCLibrary) {
    struct Case {
        const char* codePage;
        std::string bytes;
        bool known;
        const char* text;
    };
    const Case cases[] = {
        {"CP437", "\x80\xC9\xE1", true, "Ç╔ß"},
        {"ISO-8859-15", "\xA4", true, "€"},
        {"windows-1250", "\x8A", true, "Š"},
        {"SHIFT_JIS", "a\x82", false, ""},  // a lead byte without its second byte
        {"x-no-such-page", "abc", false, ""},
        {"UCS-4", std::string("\0\0\0A", 4), true, "A"},
        {"UCS-4", std::string("\0\x11\0\0", 4), false, ""},  // beyond U+10FFFF
        {"UCS-4", "\x7F\xFF\xFF\xFF", false, ""},
    };
    for (const Case& c : cases) {
        // The preset value shows whether a refused conversion wrote to its output.
        std::string text = "kept";
        EXPECT_EQ(plat::codePageToUtf8(c.bytes, c.codePage, text), c.known) << c.codePage;
        EXPECT_EQ(text, c.known ? std::string(c.text) : std::string("kept")) << c.codePage;
    }
}

TEST(TextEncoding, IntoCodePagesWithAQuestionMarkForWhatTheyLack) {
    struct Case {
        const char* codePage;
        const char* text;
        bool known;
        std::string bytes;
        int missing;
    };
    // The last number counts characters, not bytes: "中文x" has six bytes that find no place but
    // only two missing characters. For an unknown page both outputs keep their presets, and -1
    // cannot be mistaken for a count of none missing.
    const Case cases[] = {
        {"CP850", "Ça ß €", true, "\x80" "a \xE1 ?", 1},  // code page 850 has no euro sign
        {"WINDOWS-1252", "Ça ß €", true, "\xC7" "a \xDF \x80", 0},
        {"CP850", "中文x", true, "??x", 2},
        {"CP850", "a\xFF" "b", true, "a?b", 1},  // a byte that is no UTF-8
        {"CP850", "", true, "", 0},
        {"x-no-such-page", "abc", false, "kept", -1},
    };
    for (const Case& c : cases) {
        std::string bytes = "kept";
        int missing = -1;
        EXPECT_EQ(plat::utf8ToCodePage(c.text, c.codePage, bytes, missing), c.known) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
        EXPECT_EQ(missing, c.missing) << c.text;
    }
    std::string back;
    std::string bytes;
    int missing = 0;
    ASSERT_TRUE(plat::utf8ToCodePage("Zürich ØÆ", "CP850", bytes, missing));
    ASSERT_TRUE(plat::codePageToUtf8(bytes, "CP850", back));
    EXPECT_EQ(back, "Zürich ØÆ");
}
