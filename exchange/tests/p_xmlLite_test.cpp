#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/p_xmlLite.h"
#include "exchange_fixture.h"

namespace {

struct Token {
    int type;
    std::string text;
    bool cdata = false;
    bool operator==(const Token&) const = default;
};

void PrintTo(const Token& t, std::ostream* os) { *os << "{" << t.type << ", \"" << t.text << "\"" << (t.cdata ? ", cdata" : "") << "}"; }

std::vector<Token> tokensOf(TxmlLite& reader) {
    std::vector<Token> tokens;
    for (std::string s; reader.readNext(s);) tokens.push_back({reader.xmlType(), s, reader.cdata()});
    return tokens;
}

class XmlLiteTest : public ExchangeTest {
protected:
    std::vector<Token> tokens(const std::string& bytes) {
        EXPECT_TRUE(reader.setFilename(file("t.xml", bytes)));
        return tokensOf(reader);
    }
    TxmlLite reader;
};

}  // namespace

TEST_F(XmlLiteTest, TokensOfSmallDocuments) {
    struct Case {
        const char* bytes;
        std::vector<Token> expected;
    };
    const Case cases[] = {
        {"<a><b>x</b></a>", {{0, ""}, {1, "<a>"}, {0, ""}, {1, "<b>"}, {2, "x"}, {3, "</b>"}, {3, "</a>"}}},
        {"<name><![CDATA[Fish & Chips]]></name>", {{0, ""}, {1, "<name>"}, {2, "Fish & Chips", true}, {3, "</name>"}}},
        // A section runs to its "]]>", whatever "<" and ">" it holds, and keeps its entities.
        {"<d><![CDATA[<b>1 > 0</b> &amp;]]></d>", {{0, ""}, {1, "<d>"}, {2, "<b>1 > 0</b> &amp;", true}, {3, "</d>"}}},
        {"<t>Caf\xC3\xA9</t>", {{0, ""}, {1, "<t>"}, {2, "Caf\xC3\xA9"}, {3, "</t>"}}},
        // Bytes that are not UTF-8 are Windows-1252.
        {"<t>Caf\xE9 \x80</t>", {{0, ""}, {1, "<t>"}, {2, "Caf\xC3\xA9 \xE2\x82\xAC"}, {3, "</t>"}}},
        {"<t>two\r\nlines\nand\rmore</t>", {{0, ""}, {1, "<t>"}, {2, "two lines and more"}, {3, "</t>"}}},
        {"<t>\n\t  tab\tinside  \n</t>", {{0, ""}, {1, "<t>"}, {2, "tab inside"}, {3, "</t>"}}},
        // Entities and numeric references are decoded once.
        {"<t>&lt;a&gt; &amp;amp; &quot;&apos; &#233;&#x20AC; &bogus; & alone</t>",
         {{0, ""}, {1, "<t>"}, {2, "<a> &amp; \"' \xC3\xA9\xE2\x82\xAC &bogus; & alone"}, {3, "</t>"}}},
        // References to line breaks keep the text on one line, as the breaks themselves do.
        {"<t>a&#10;b&#13;&#10;c&#xD;d&#xa;&#xA;e&#9;f</t>", {{0, ""}, {1, "<t>"}, {2, "a b c d  e\tf"}, {3, "</t>"}}},
        {"<?xml version=\"1.0\"?>\n<r/>", {{0, ""}, {1, "<?xml version=\"1.0\"?>"}, {0, ""}, {4, "<r/>"}}},
        // Text after an end tag is a token of its own, before the next tag.
        {"<p><b>bold</b> tail<i/></p>",
         {{0, ""}, {1, "<p>"}, {0, ""}, {1, "<b>"}, {2, "bold"}, {3, "</b>"}, {2, "tail"}, {4, "<i/>"}, {0, ""},
          {3, "</p>"}}},
        {"<a>\n  <b/>\n</a>\n", {{0, ""}, {1, "<a>"}, {0, ""}, {4, "<b/>"}, {0, ""}, {3, "</a>"}}},
        {"<!-- note --><r>", {{1, "<!-- note -->", true}, {0, ""}, {1, "<r>"}}},
        // Runs longer than a scan step: what ends or shapes a token, and a byte above 127,
        // first met past their sixteenth byte.
        {"<t>0123456789abcdefghij\r\nk</t>", {{0, ""}, {1, "<t>"}, {2, "0123456789abcdefghij k"}, {3, "</t>"}}},
        {"<t>0123456789abcdefghijklmnopq\xE9</t>", {{0, ""}, {1, "<t>"}, {2, "0123456789abcdefghijklmnopq\xC3\xA9"}, {3, "</t>"}}},
        {"<Placemark0123456789 id=\"\xE9\"><t>0123456789abcdefghij>k</t>",
         {{0, ""}, {1, "<Placemark0123456789 id=\"\xC3\xA9\">"}, {0, ""}, {1, "<t>"}, {2, "0123456789abcdefghij>"}, {2, "k"}, {3, "</t>"}}},
        // Text before a comment or a section is kept.
        {"<t>abc<!--c--></t>", {{0, ""}, {1, "<t>"}, {2, "abc"}, {1, "<!--c-->", true}, {0, ""}, {3, "</t>"}}},
        {"<t>abc<![CDATA[d]]></t>", {{0, ""}, {1, "<t>"}, {2, "abc"}, {2, "d", true}, {3, "</t>"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.bytes), c.expected) << c.bytes;
}

TEST_F(XmlLiteTest, EmptyElementWithQuotedAttributes) {
    ASSERT_TRUE(reader.setFilename(file("t.xml", "<r><p title=\"two words\" code='x1' amp=\"a&amp;b&#33;\"/></r>")));
    std::string s;
    while (reader.readNext(s) && reader.xmlType() != 4) {
    }
    EXPECT_EQ(reader.xmlType(), 4);
    EXPECT_EQ(reader.name(), "p");
    EXPECT_EQ(reader.tag(), "p");
    EXPECT_EQ(reader.attributes().text(), "title=two words\r\ncode=x1\r\namp=a&b!\r\n");
    EXPECT_EQ(reader.currentLevel(), 1);
    EXPECT_EQ(reader.dotLevel(0), "r");
    ASSERT_TRUE(reader.readNext(s));
    EXPECT_EQ(reader.xmlType(), 0);
    ASSERT_TRUE(reader.readNext(s));
    EXPECT_EQ(reader.xmlType(), 3);
    EXPECT_EQ(reader.name(), "r");
    EXPECT_TRUE(reader.attributes().empty());
}

TEST_F(XmlLiteTest, LevelStackAndDottedPath) {
    ASSERT_TRUE(reader.setFilename(file("t.xml", "<?xml version=\"1.0\"?><kml><Document>"
                                                 "<Placemark id=\"p\xE9\"><name>n</name></Placemark></Document></kml>")));
    std::string s;
    while (reader.readNext(s) && reader.tag() != "Placemark") {
    }
    EXPECT_EQ(reader.attributes().text(), "id=p\xC3\xA9\r\n");
    EXPECT_EQ(reader.currentLevel(), 4);  // the declaration stays on the stack
    EXPECT_EQ(reader.dotLevel(1), "kml.Document.Placemark id=\"p\xC3\xA9\"");
    EXPECT_EQ(reader.dotLevel(3), "Placemark id=\"p\xC3\xA9\"");
    EXPECT_EQ(reader.dotLevel(4), "");
    EXPECT_EQ(reader.dotLevel(0).rfind("?xml version=\"1.0\"?.kml", 0), 0u);
    while (reader.readNext(s)) {
    }
    EXPECT_EQ(reader.currentLevel(), 1);
    EXPECT_EQ(reader.dotLevel(0), "?xml version=\"1.0\"?");

    ASSERT_TRUE(reader.setFilename(file("u.kml", "<kml><!-- made by hand --><Document><!DOCTYPE x><Placemark id=\"7\">")));
    while (reader.readNext(s)) {
    }
    EXPECT_EQ(reader.dotLevel(0), "kml.Document.Placemark id=\"7\"");
}

TEST_F(XmlLiteTest, NumbersListsAndRewinding) {
    ASSERT_TRUE(reader.setFilename(file("t.xml", "<n>42</n><n>2.5</n><n>x</n><n>-7.25</n>")));
    int i = 0;
    double d = 0;
    std::string s;
    reader.readNext(s);
    reader.readNext(s);
    EXPECT_TRUE(reader.readInteger(i));
    EXPECT_EQ(i, 42);
    reader.readNext(s);
    reader.readNext(s);
    EXPECT_FALSE(reader.readInteger(i));  // 2.5 is no whole number
    reader.readNext(s);
    reader.readNext(s);
    EXPECT_FALSE(reader.readDouble(d));
    reader.readNext(s);
    reader.readNext(s);
    EXPECT_TRUE(reader.readDouble(d));
    EXPECT_EQ(d, -7.25);
    reader.returnToStart();
    TStringList list;
    list.add("old");
    reader.saveToList(list);
    EXPECT_EQ(list.count(), 13);  // from the start again: an empty token first
    EXPECT_EQ(list[1], "<n>");
    EXPECT_EQ(list[12], "</n>");
}

// Tokens that cross the end of the 1,000,000-byte buffer read as if the file were one block,
// and the progress moves a buffer at a time up to 100.
TEST_F(XmlLiteTest, TokensAcrossRefills) {
    const std::size_t block = TxmlLite::kBufferSize;
    std::vector<int> percents;
    reader.onPercent = [&](TObject*) { percents.push_back(reader.percent()); };
    struct Case {
        std::string before;  // fills the buffer up to where the split falls
        std::string rest;
        std::vector<Token> last;  // the last tokens
    };
    const std::string text(block - 6, 'x');
    const Case cases[] = {
        // "<" the buffer's last byte, "!" the next buffer's first.
        {"<t>" + std::string(block - 4, 'y'), "<![CDATA[a]]></t>", {{2, "a", true}, {3, "</t>"}}},
        {"<t>" + text, "abc</t><u v=\"1\"/>", {{2, text + "abc"}, {3, "</t>"}, {4, "<u v=\"1\"/>"}}},
        // A section's "]]>" split by the refill, after its first or its second "]".
        {"<t><![CDATA[" + std::string(block - 14, 'c') + "]]", "></t>", {{2, std::string(block - 14, 'c'), true}, {3, "</t>"}}},
        {"<t><![CDATA[" + std::string(block - 13, 'c') + "]", "]></t>", {{2, std::string(block - 13, 'c'), true}, {3, "</t>"}}},
        // A CR LF pair split by the refill is one blank.
        {"<t>" + std::string(block - 4, 'z'), "\r\nz</t>", {{2, std::string(block - 4, 'z') + " z"}, {3, "</t>"}}},
    };
    for (const Case& c : cases) {
        percents.clear();
        std::vector<Token> all = tokens(c.before + c.rest);
        ASSERT_GE(all.size(), c.last.size());
        const std::vector<Token> last(all.end() - static_cast<std::ptrdiff_t>(c.last.size()), all.end());
        EXPECT_EQ(last, c.last);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.front(), 0);
        EXPECT_EQ(percents.back(), 100);
        EXPECT_TRUE(reader.err().empty()) << reader.err();
    }
}

TEST_F(XmlLiteTest, EmptyFileReadsAsDoneAtOnce) {
    int calls = 0;
    reader.onPercent = [&](TObject*) { ++calls; };
    EXPECT_TRUE(tokens("").empty());
    EXPECT_EQ(reader.percent(), 100);
    EXPECT_GE(calls, 1);
}

TEST_F(XmlLiteTest, FailuresKeepWhatWasRead) {
    struct Case {
        std::string bytes;
        std::size_t tokensRead;
        std::string error;  // the start of the error text
    };
    const Case cases[] = {
        {"<a><b>x</b><c attr=\"cut", 6, "TxmlLite.The file ends inside a tag: <c attr=\"cut"},
        {"<a>x</a><", 4, "TxmlLite.The file ends inside a tag"},
        {"<a><![CDATA[never closed</a>", 2, "TxmlLite.The file ends inside a tag: <![CDATA[never"},
        {"<a><b>" + std::string(TxmlLite::kMaxToken + 1, 'w') + "</b><c/></a>", 4,
         "TxmlLite.A token of the file is longer than 16777216 bytes"},
        {"<a>text</a>trailing text", 4, ""},
    };
    for (const Case& c : cases) {
        const std::vector<Token> read = tokens(c.bytes);
        EXPECT_EQ(read.size(), c.tokensRead) << c.bytes.substr(0, 30);
        EXPECT_EQ(reader.err().substr(0, c.error.size()), c.error);
        EXPECT_EQ(reader.err().empty(), c.error.empty()) << reader.err();
        std::string s;
        EXPECT_FALSE(reader.readNext(s));
    }
}

TEST_F(XmlLiteTest, OpeningAnotherFileClosesTheFirst) {
    ASSERT_TRUE(reader.setFilename(file("one.xml", "<one><x/></one>")));
    std::string s;
    reader.readNext(s);
    reader.readNext(s);
    ASSERT_EQ(reader.currentLevel(), 1);
    EXPECT_FALSE(reader.setFilename(path("missing.xml")));
    EXPECT_EQ(reader.err().rfind("TxmlLite.The file " + path("missing.xml") + " cannot be opened", 0), 0u);
    EXPECT_FALSE(reader.readNext(s));
    EXPECT_EQ(reader.currentLevel(), 0);
    EXPECT_EQ(tokens("<two/>"), (std::vector<Token>{{0, ""}, {4, "<two/>"}}));
    EXPECT_TRUE(reader.err().empty());
}
