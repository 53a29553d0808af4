/*
 * Checks the text helpers of Tos: finding and writing name=value lines, cutting items off a text,
 * trimming, identifiers kept with list lines, free names, and the HTML, bar and hex encodings. The
 * helpers called as Tos:: need no object, while the tests that read numbers or search a folder go
 * through os and so call startOs first. The tokenizers shorten the string they are given, so these
 * tests look at the returned item and then at what is left. The lookup is also compared with a
 * slower, simpler definition of itself over random lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

#include "foundation/i_base_text.h"
#include "foundation/testing/foundation_fixture.h"

TEST(KeyLists, FindsTrimmedCaseFreeNames) {
    TStringList list;
    list.add("width=3");
    list.add(" Fill.Colour =  255,0,0 ");
    list.add("no equals here");
    // This line has an empty name as well, at index 3. The search for "" must still give 2,
    // because the first match wins.
    list.add("=orphan");
    EXPECT_EQ(Tos::IndexOfKey(&list, "fill.colour"), 1);
    EXPECT_EQ(Tos::ReadS(&list, "fill.colour", "none"), "255,0,0");
    EXPECT_EQ(Tos::IndexOfKey(&list, " fill.colour"), -1);  // the key is not trimmed
    EXPECT_EQ(Tos::IndexOfKey(&list, ""), 2);              // a line without "=" has an empty name
    EXPECT_EQ(Tos::IndexOfKey(nullptr, "width"), -1);
    EXPECT_EQ(Tos::ReadS(&list, "missing", "dflt"), "dflt");
    // The same reader takes one text in place of a list. It splits at the line breaks, finds "b "
    // under the key "B" and trims " two " to "two".
    EXPECT_EQ(Tos::ReadS("a=1\r\nb = two \r\n", "B", ""), "two");
}

// The lookup agrees with the plain definition (the first line whose text before its first
// "=", trimmed, is the key in any letter case) over lines and keys made of the characters
// that matter: letters of both cases, blanks, tabs, "=" and a character above ASCII.
TEST(KeyLists, TheLookupAgreesWithThePlainDefinitionOnRandomLines) {
    // Walks the lines in order and returns the first index that matches, or -1. It is kept simple
    // on purpose of comparison: a faster lookup has to give the same index for the same input.
    const auto plain = [](const TStringList& list, const std::string& key) {
        for (int i = 0; i < list.count(); ++i) {
            const std::string& line = list[i];
            const std::size_t equals = line.find('=');
            const std::string name = equals == std::string::npos ? std::string() : Tos::Trim(line.substr(0, equals));
            // The sizes are compared first because std::equal reads as many characters from the
            // key as the name has, and would run past the end of a shorter key.
            if (name.size() == key.size() &&
                std::equal(name.begin(), name.end(), key.begin(),
                           [](char a, char b) { return lowerAscii(a) == lowerAscii(b); }))
                return i;
        }
        return -1;
    };
    // Eight characters only, so that short lines and keys often match. The last is a single UTF-8
    // lead byte without its continuation, so the lookup has to cope with text that is not valid
    // UTF-8.
    const std::string alphabet = "aAbB =\t\xC3";
    // The seed is fixed, so a failing round comes back with the same lines on the next run.
    std::mt19937 random(7);
    const auto text = [&](int most) {
        std::string t;
        // The length is drawn once, from 0 to most inclusive, so empty lines and empty keys occur
        // too.
        for (int n = static_cast<int>(random() % static_cast<unsigned>(most + 1)); n > 0; --n)
            t += alphabet[random() % alphabet.size()];
        return t;
    };
    for (int round = 0; round < 2000; ++round) {
        TStringList list;
        for (int n = static_cast<int>(random() % 6); n > 0; --n) list.add(text(6));
        for (int k = 0; k < 8; ++k) {
            // Key 0 is empty, keys 1 to 3 are trimmed and can match, and keys 4 to 7 stay as
            // drawn. A raw key with a blank at either end, or with "=" in it, can match no name
            // and must give -1.
            const std::string key = k == 0 ? std::string() : k < 4 ? Tos::Trim(text(3)) : text(3);
            ASSERT_EQ(Tos::IndexOfKey(&list, key), plain(list, key)) << "key \"" << key << "\" in\n" << list.text();
        }
    }
}

TEST(KeyLists, WritesInPlaceOrAppendsWithOneNotice) {
    TStringList list;
    list.add("a=1");
    list.add("b=2");
    int notices = 0;
    // Set after the two adds, so the count covers just the writes that follow.
    list.onChange = [&](TObject*) { ++notices; };
    // The key finds "a=1" in any letter case, and the rewritten line takes the spelling of the key
    // passed in, hence "A=9".
    Tos::WriteS(&list, "A", "9");
    EXPECT_EQ(list[0], "A=9");
    Tos::WriteS(&list, "c", "3");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list[2], "c=3");
    // One notice for the line replaced and one for the line appended. The check stands before
    // clearKey, whose own notices are not part of this count.
    EXPECT_EQ(notices, 2);
    Tos::clearKey(&list, "b");
    EXPECT_EQ(list.count(), 2);
    std::string text = "x=1\ny=2";
    // Writing to a text rebuilds all of it: the lone "\n" becomes "\r\n", and the last line gets a
    // line break too.
    Tos::WriteS(text, "y", "5");
    EXPECT_EQ(text, "x=1\r\ny=5\r\n");
}

TEST_F(FoundationTest, ReadsNumbersWithDefaults) {
    startOs();
    // The decimal character comes first, then the thousands one: "2,5" is two and a half here,
    // while the UK readers expect "2.5".
    setSeparators(u',', u'.');
    TStringList list;
    list.add("size=2,5");
    list.add("sizeUK=2.5");
    list.add("count=7,5");
    list.add("bad=x");
    EXPECT_DOUBLE_EQ(os->ReadD(&list, "size", 0), 2.5);
    EXPECT_DOUBLE_EQ(os->ReadDUK(&list, "sizeUK", 0), 2.5);
    EXPECT_DOUBLE_EQ(os->ReadD(&list, "missing", 1.25), 1.25);
    // The default stands in for a missing key only. A key whose value is no number gives 0, not
    // 1.25.
    EXPECT_DOUBLE_EQ(os->ReadD(&list, "bad", 1.25), 0);
    // The value 7,5 is rounded to a whole number, 8, rather than cut to 7 or refused.
    EXPECT_EQ(os->ReadI(&list, "count", 0), 8);
    EXPECT_EQ(os->ReadI(&list, "missing", -3), -3);
}

TEST(Tokenizers, CutTheFirstItem) {
    // Each case gives the text, the separator, the item cut off and what must be left in the
    // string afterwards.
    struct Case {
        const char* text;
        char separator;
        const char* item;
        const char* rest;
    } const cases[] = {
        {"x, y", ',', "x", "y"},
        {"name=\"a,b\",3", ',', "name=a,b", "3"},
        {"\"a,b\",c", ',', "a,b", "c"},
        {"\"a,b", ',', "a,b", ""},  // an unclosed quote takes the rest
        {",y", ',', "", "y"},
        {"  lone  ", ',', "lone", ""},
        {"a.b.c", '.', "a", "b.c"},
        {"k=\"\",x", ',', "k=", "x"},
        {"k=\",a\",b", ',', "k=,a", "b"},  // a quoted value may begin with the separator
        {"a,", ',', "a", ""},
        {"", ',', "", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        // This call changes s, so the rest can be checked only after it. The item loses its outer
        // blanks and its quotes, and a separator between quotes does not cut.
        EXPECT_EQ(Tos::GetnextEx(s, c.separator), c.item) << c.text;
        EXPECT_EQ(s, c.rest) << c.text;
    }
    std::string s = "\"a,b\",c";
    // With false as the last argument the quotes stay on the item, though they still protect the
    // comma inside.
    EXPECT_EQ(Tos::GetnextEx(s, ',', false), "\"a,b\"");
    s = "1,2,3";
    // Each cut has a statement of its own, because C++ does not fix the order in which the
    // operands of one + expression are evaluated, and each call depends on what the one before
    // left.
    std::string items = Tos::getnext(s);
    items += Tos::getnext(s);
    items += Tos::getnext(s);
    EXPECT_EQ(items, "123");
    EXPECT_EQ(s, "");
}

TEST(Tokenizers, GetLastCutsAtTheLastSeparator) {
    std::string s = "a.b.c";
    EXPECT_EQ(Tos::getLast(s, '.'), "c");
    EXPECT_EQ(s, "a.b");
    // Without a separator the whole text is the last item and the string becomes empty. A loop
    // over getLast can therefore end when nothing is left.
    s = "abc";
    EXPECT_EQ(Tos::getLast(s, '.'), "abc");
    EXPECT_EQ(s, "");
    EXPECT_EQ(Tos::getLast(s, '.'), "");
}

TEST(TextOperations, TrimStripAndCase) {
    EXPECT_EQ(Tos::Trim("\t a b \r\n"), "a b");
    // The UTF-8 bytes of é are above 127 and negative in a signed char. A trim that compared them
    // as such with a blank would cut them off.
    EXPECT_EQ(Tos::Trim("é "), "é");
    EXPECT_EQ(Tos::strip("a\"b c\"é", U"\" é"), "abc");
    EXPECT_EQ(Tos::strip("x€y", U"€"), "x€y");  // only codes up to 255 are stripped
    EXPECT_TRUE(Tos::StrEqual("Ärger", "äRGER"));
    EXPECT_FALSE(Tos::StrEqual("a", "b"));
    EXPECT_TRUE(Tos::IsWideString("a€"));
    // é has a code below 256, so it does not make a text wide; the euro sign, code 8364, does.
    EXPECT_FALSE(Tos::IsWideString("café"));
    EXPECT_EQ(Tos::StrPas(u"wide\0rest"), "wide");
    EXPECT_TRUE(Tos::bitset(0b100, 2));
    // The bit number wraps at 32: 34 is read as 34 - 32 = 2, and bit 2 of 0b100 is set.
    EXPECT_TRUE(Tos::bitset(0b100, 34));
    EXPECT_FALSE(Tos::bitset(0b100, 1));
    const char buf[] = "abcdef";
    EXPECT_EQ(Tos::GetOffset(buf, 3), buf + 3);
}

TEST(IdLists, CarryIdentifiers) {
    TStringList list;
    EXPECT_EQ(Tos::addListID(&list, "first", 10), 0);
    EXPECT_EQ(Tos::addListID(&list, "second", 20), 1);
    EXPECT_EQ(Tos::ListID(&list, 1), 20);
    EXPECT_EQ(Tos::ListIndexOfID(&list, 20), 1);
    EXPECT_EQ(Tos::ListIndexOfID(&list, 30), -1);
    Tos::AmendListID(&list, 0, 30);
    EXPECT_EQ(Tos::ListIndexOfID(&list, 30), 0);
}

TEST(UniqueNames, InAList) {
    TStringList list;
    list.add("Layer");
    list.add("Layer (1)");
    // "Layer" and "Layer (1)" are both taken, so the count goes on to 2. The last argument picks
    // the form: brackets by default, 1 for an underscore, 2 for the bare number.
    EXPECT_EQ(Tos::UniqueName(&list, "Layer"), "Layer (2)");
    // "layer" counts as taken because of "Layer", yet the result keeps the spelling that was asked
    // for.
    EXPECT_EQ(Tos::UniqueName(&list, "layer", 1), "layer_1");
    EXPECT_EQ(Tos::UniqueName(&list, "Layer", 2), "Layer1");
    EXPECT_EQ(Tos::UniqueName(&list, "Roads"), "Roads");
}

TEST_F(FoundationTest, UniqueFileNameInAFolder) {
    startOs();
    const auto dir = root / "maps";
    std::filesystem::create_directories(dir);
    for (const char* name : {"roads.dra", "Roads (1).DRA", "roads (2).txt"}) std::ofstream(dir / name) << "x";
    // "Roads (1).DRA" blocks number 1 although its case differs. "roads (2).txt" has another
    // extension, so number 2 is free. The number goes before the extension.
    EXPECT_EQ(os->UniqueName(dir.string(), "Roads.dra"), "Roads (2).dra");
    EXPECT_EQ(os->UniqueName(dir.string(), "rivers.dra"), "rivers.dra");
}

TEST(Encodings, NumericCharacterReferences) {
    EXPECT_EQ(Tos::encodeToHTML("a<é€"), "a<é&#8364;");
    // Code U+1F600 less 0x10000 is 0xF600. Its upper ten bits give 0xD83D, which is 55357, and its
    // lower ten give 0xDE00, which is 56832. The decoder has to join the two again.
    EXPECT_EQ(Tos::encodeToHTML("😀"), "&#55357;&#56832;");  // two UTF-16 units
    EXPECT_EQ(Tos::decodeFromHTML("&#55357;&#56832; &#8364;&#233;"), "😀 €é");
    // 65601 is 65536 + 65, and the low 16 bits leave 65, the letter A.
    EXPECT_EQ(Tos::decodeFromHTML("x&#65601;y"), "xAy");  // cut to 16 bits
    EXPECT_EQ(Tos::decodeFromHTML("open &#8364 end"), "open &#8364 end");
    // "&amp;" and the unfinished "&#" must come through unchanged: named references are not
    // decoded, and the encoder leaves "&" alone.
    for (const char* text : {"plain", "Straße €5 😀", "&amp; &#"})
        EXPECT_EQ(Tos::decodeFromHTML(Tos::encodeToHTML(text)), text) << text;
}

TEST(Encodings, ReferencesDecodeInOnePassLeftToRight) {
    EXPECT_EQ(Tos::decodeFromHTML("&#38;#65;"), "&#65;");  // what a reference gives is not read again
    EXPECT_EQ(Tos::decodeFromHTML("&#38;&#35;65;"), "&#65;");
    std::string text, expected;  // a megabyte of references
    // Each round adds seven characters, so the text is 1,050,000 bytes long, enough for a decoder
    // whose time grows with the square of the length to miss the limit.
    for (int i = 0; i < 150000; ++i) {
        text += "&#233;x";
        expected += "éx";
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Tos::decodeFromHTML(text), expected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // decoding again from the start took minutes
}

TEST(Encodings, BarText) {
    // Once a text holds a "\r\n" pair, a lone "\n" is kept. Without any pair, as in the next
    // checks, each lone "\r" or "\n" turns into a bar.
    EXPECT_EQ(Tos::Bartext("a\r\nb\nc"), "a|b\nc");  // only the pairs
    EXPECT_EQ(Tos::Bartext("a\nb\rc\n"), "a|bc|");
    EXPECT_EQ(Tos::Bartext("a\rb"), "a|b");
    EXPECT_EQ(Tos::deBarText("a|b"), "a\r\nb");
}

TEST(Encodings, HexBytesRoundTrip) {
    const std::vector<std::uint8_t> bytes{0x00, 0x0A, 0xFF, 0x7F};
    EXPECT_EQ(Tos::hexFromMem(bytes), "000AFF7F");
    std::vector<std::uint8_t> back;
    Tos::memFromHex(back, Tos::hexFromMem(bytes));
    EXPECT_EQ(back, bytes);
    // Offset 2 skips "xx". The four digits "0aff" then give two bytes, which replace the four that
    // back held before.
    Tos::memFromHex(back, "xx0aff1", 2);  // lower case reads as its value; odd last digit ignored
    EXPECT_EQ(back, (std::vector<std::uint8_t>{0x0A, 0xFF}));
    // An offset past the end leaves the result empty instead of keeping the old bytes.
    Tos::memFromHex(back, "AB", 5);
    EXPECT_TRUE(back.empty());
    // A character that is no hex digit counts as 0, so "G1" is 0 * 16 + 1.
    Tos::memFromHex(back, "G1");
    EXPECT_EQ(back, std::vector<std::uint8_t>{0x01});
    const std::string sixteen = "00112233445566778899AABBCCDDEEFF";  // on the heap: a read before it shows
    Tos::memFromHex(back, sixteen, -3);  // a negative offset reads from the start, never before it
    EXPECT_EQ(Tos::hexFromMem(back), sixteen);
}
