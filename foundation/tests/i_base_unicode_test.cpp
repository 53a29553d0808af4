/*
 * Checks the UTF conversions at their edges: values that are not characters must still give valid
 * UTF-8, and a reused UTF-16 buffer must end up like a new one.
 */
#include <gtest/gtest.h>

#include "foundation/i_base_unicode.h"
#include "platform/text_encoding.h"

TEST(Unicode, CodePointsThatAreNoCharactersBecomeTheReplacement) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},  // the last character
        {0x110000, "\uFFFD"},
        {0x7FFFFFFF, "\uFFFD"},
        {0xD800, "\uFFFD"},  // surrogates are halves of UTF-16 pairs only
        {0xDFFF, "\uFFFD"},
    };
    for (const auto& [point, text] : cases) {
        const std::string written = codePointsToUtf8(std::u32string(1, point));
        EXPECT_TRUE(plat::isValidUtf8(written)) << std::hex << static_cast<unsigned>(point);
        EXPECT_EQ(written, text) << std::hex << static_cast<unsigned>(point);
    }
}

TEST(Unicode, ABufferKeptForReuseHoldsTheTextAsAFreshConversionWould) {
    std::u16string into = u"a longer text held before";
    // The buffer carries over from text to text, so leftovers of a longer one would show, above
    // all after the empty text.
    for (const std::string text : {"caption", "Stra\u00DFe \U0001F600", "", "bad \xFF byte", "owner3"}) {
        utf8ToUtf16(text, into);
        EXPECT_EQ(into, utf8ToUtf16(text)) << text;
    }
}
