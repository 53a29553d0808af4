/*
 * Checks Txml through its public calls, on documents given as text with settext and on files
 * loaded with setname. Most tests parse the one shared GPX sample, start at xml.doc and reach a
 * node with find, findID or the startRead and nextrow pair, then read its name, text or
 * attributes. The later ones write files under the fixture's root, load them, save them and load
 * the result again, so that reading and writing are compared with each other. Every test calls
 * startOs before it makes a Txml.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "foundation/i_xml.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

// The expected values below depend on this shape. The root has four children, the name in wpt has
// blanks around its text, the id "deep" sits two levels below trk, and the name under it holds an
// element instead of text.
const char* kGpx = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test">
  <!-- a comment -->
  <wpt lat="51.5" lon="-0.1" id="w1"><name>  London  </name><ele>35</ele></wpt>
  <trk><trkseg><trkpt lat="1" lon="2" id="deep"><name><b>bold</b></name></trkpt></trkseg></trk>
  <empty/>
</gpx>)";

}  // namespace

TEST_F(FoundationTest, XmlWalkNamesTextsAndAttributes) {
    startOs();
    Txml xml;
    xml.settext(kGpx);
    ASSERT_FALSE(xml.doc.isEmpty());
    EXPECT_FALSE(xml.valid());  // only a file load sets it
    EXPECT_EQ(xml.name(xml.doc), "gpx");
    // The four are the comment, wpt, trk and empty. The line breaks and indents between them do
    // not count as nodes.
    EXPECT_EQ(xml.count(xml.doc), 4);  // the comment counts too
    TxmlNode wpt;
    ASSERT_TRUE(xml.find(xml.doc, wpt, "wpt"));
    EXPECT_EQ(xml.attribute(wpt, "lat"), "51.5");
    EXPECT_EQ(xml.attribute(wpt, "none"), "");
    // The pairs come in document order, and each ends in a line break, the last one too.
    EXPECT_EQ(xml.attributes(wpt).text(), "lat=51.5\r\nlon=-0.1\r\nid=w1\r\n");
    TxmlNode name;
    ASSERT_TRUE(xml.find(wpt, name, "name"));
    EXPECT_EQ(xml.text(name), "London");
    TxmlNode empty;
    ASSERT_TRUE(xml.find(xml.doc, empty, "empty"));
    // The list is returned by reference and is the same object for both nodes, so a call for
    // another node replaces what an earlier reference shows. A caller that needs two nodes'
    // attributes at once has to copy the first list.
    TStringList& first = xml.attributes(empty);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&first, &xml.attributes(wpt));
    EXPECT_EQ(xml.text(empty), "");
    TxmlNode missing;
    EXPECT_FALSE(xml.find(xml.doc, missing, "rte"));
    EXPECT_TRUE(missing.isEmpty());
}

TEST_F(FoundationTest, XmlTextOfAnElementChildIsEmpty) {
    startOs();
    Txml xml;
    xml.settext(kGpx);
    TxmlNode found;
    ASSERT_TRUE(xml.findID(xml.doc, found, "deep"));
    TxmlNode name;
    ASSERT_TRUE(xml.find(found, name, "name"));
    // The word "bold" belongs to the b element inside; text does not go down into child elements
    // to fetch it.
    EXPECT_EQ(xml.text(name), "");
    EXPECT_FALSE(xml.findID(xml.doc, found, "nowhere"));
}

TEST_F(FoundationTest, XmlInnerTextJoinsTextAndSections) {
    startOs();
    Txml xml;
    // The characters "]]>" may not stand in plain XML text, so the sample splits them: "]]" ends
    // the text and ">" begins the CDATA section. text stops after the first piece and gives "a]]".
    // innerText joins " a]]", ">b & <c>" and "tail ", leaves out the comment and the text of e,
    // and drops the outer blanks.
    xml.settext("<d> a]]<![CDATA[>b & <c>]]><!--note-->tail <e>inner</e></d>");
    EXPECT_EQ(xml.text(xml.doc), "a]]");
    EXPECT_EQ(xml.innerText(xml.doc), "a]]>b & <c>tail");
}

TEST_F(FoundationTest, XmlChildIteration) {
    startOs();
    Txml xml;
    xml.settext(kGpx);
    std::vector<std::string> names;
    TxmlNode child;
    // startRead only prepares the pass; the first nextrow moves to the first child. That is why a
    // plain while loop sees the comment and skips nothing.
    ASSERT_TRUE(xml.startRead(xml.doc, child));
    while (xml.nextrow(xml.doc, child)) names.push_back(xml.name(child));
    EXPECT_EQ(names, (std::vector<std::string>{"#comment", "wpt", "trk", "empty"}));
    EXPECT_TRUE(child.isEmpty());
    // A further nextrow after the end does not wrap round to the first child, although child is
    // empty again. Only a new startRead begins another pass.
    EXPECT_FALSE(xml.nextrow(xml.doc, child));
    ASSERT_TRUE(xml.startRead(xml.doc, child));  // a second pass starts again at the first child
    ASSERT_TRUE(xml.nextrow(xml.doc, child));
    EXPECT_EQ(xml.name(child), "#comment");
    TxmlNode empty, inner;
    xml.find(xml.doc, empty, "empty");
    EXPECT_FALSE(xml.startRead(empty, inner));
}

// Lookups on no node (a find that failed, the iteration's null marker, an unloaded
// document's root) answer as for a node without children, texts or attributes.
TEST_F(FoundationTest, XmlLookupsOnNoNodeGiveEmptyAnswers) {
    startOs();
    Txml xml;
    xml.settext(kGpx);
    // The root of unloaded is copied from a temporary Txml that is destroyed at the end of this
    // declaration, so the loop uses it after its document has gone.
    TxmlNode missing, marker, unloaded = Txml().doc;
    EXPECT_FALSE(xml.find(xml.doc, missing, "rte"));
    ASSERT_TRUE(xml.startRead(xml.doc, marker));  // the null marker, before the first nextrow
    for (const TxmlNode* nd : {&missing, &marker, &unloaded}) {
        EXPECT_EQ(xml.count(*nd), 0);
        EXPECT_EQ(xml.name(*nd), "");
        EXPECT_EQ(xml.text(*nd), "");
        EXPECT_EQ(xml.data(*nd), "");
        EXPECT_EQ(xml.innerText(*nd), "");
        EXPECT_EQ(xml.attribute(*nd, "id"), "");
        EXPECT_TRUE(xml.attributes(*nd).empty());
        TxmlNode found, child;
        EXPECT_FALSE(xml.find(*nd, found, "*"));
        EXPECT_TRUE(found.isEmpty());
        EXPECT_FALSE(xml.findID(*nd, found, "w1"));
        EXPECT_FALSE(xml.startRead(*nd, child));
        EXPECT_FALSE(xml.nextrow(*nd, child));
        EXPECT_TRUE(child.isEmpty());
    }
}

TEST_F(FoundationTest, XmlWalkVisitsProcessingInstructions) {
    startOs();
    Txml xml;
    // An instruction is a child like the others and its name is its target, "style". It also comes
    // first here, so text gives the instruction's data and not "tail".
    xml.settext("<a><?style colour=\"red\"?><b/>tail</a>");
    std::vector<std::string> names;
    TxmlNode child;
    xml.startRead(xml.doc, child);
    while (xml.nextrow(xml.doc, child)) names.push_back(xml.name(child));
    EXPECT_EQ(names, (std::vector<std::string>{"style", "b", "#text"}));
    EXPECT_EQ(xml.text(xml.doc), "colour=\"red\"");
}

TEST_F(FoundationTest, XmlFilesLoadSaveAndStayValid) {
    startOs();
    const auto file = root / "track.gpx";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before setname reads it.
    std::ofstream(file) << kGpx;
    Txml xml;
    xml.setname(file.string());
    EXPECT_TRUE(xml.valid());
    ASSERT_FALSE(xml.doc.isEmpty());
    const auto copy = root / "copy.gpx";
    xml.saveAs(copy.string());
    // saveAs writes a copy and leaves the stored name alone, so a later save would still go to the
    // first file.
    EXPECT_EQ(xml.filename(), file.string());
    Txml again;
    again.setname(copy.string());
    TxmlNode wpt;
    ASSERT_TRUE(again.find(again.doc, wpt, "wpt"));
    EXPECT_EQ(again.attribute(wpt, "lon"), "-0.1");

    // A failed load drops the document held before, yet valid stays true. Whether there is a
    // document to read shows in doc.isEmpty, not in valid.
    xml.setname((root / "missing.gpx").string());
    EXPECT_TRUE(xml.valid());
    EXPECT_TRUE(xml.doc.isEmpty());

    std::ofstream(root / "broken.xml") << "<a><b></a>";
    xml.setname((root / "broken.xml").string());
    EXPECT_TRUE(xml.doc.isEmpty());
}

TEST_F(FoundationTest, XmlSaveWritesTheStoredFile) {
    startOs();
    const auto file = root / "track.gpx";
    std::ofstream(file) << kGpx;
    Txml xml;
    xml.setname(file.string());
    // With the file gone, the reload below can only find what save wrote from memory.
    std::filesystem::remove(file);
    xml.save();
    Txml again;
    again.setname(file.string());
    TxmlNode found;
    EXPECT_TRUE(again.findID(again.doc, found, "deep"));
}

TEST_F(FoundationTest, XmlSaveFailuresThrow) {
    startOs();
    Txml xml;
    xml.settext(kGpx);
    EXPECT_THROW(xml.save(), std::runtime_error);  // a document made from text has no file name
    EXPECT_THROW(xml.saveAs((root / "no such folder" / "a.xml").string()), std::runtime_error);
}

// Text is UTF-8 in memory whatever the file declares, and is saved as UTF-8 under a
// declaration that says so.
TEST_F(FoundationTest, XmlEncodingsReadAsUtf8AndSaveAsUtf8) {
    startOs();
    struct Case {
        const char* encoding;
        std::string bytes;     // a text in that encoding
        const char* expected;  // in UTF-8
    };
    // In the single-byte cases 0xE9 is U+00E9, which is C3 A9 in UTF-8. The euro, U+20AC or E2 82
    // AC, is 0x80 in windows-1252 but 0xA4 in ISO-8859-15, so the declared name has to choose the
    // table. In windows-1250 0x8A and 0xE8 are U+0160 and U+010D.
    const std::vector<Case> cases = {
        {"ISO-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"windows-1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"Windows-1252", "\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
        {"ISO-8859-15", "caf\xE9 \xA4", "caf\xC3\xA9 \xE2\x82\xAC"},  // 0xA4 is the euro there
        {"windows-1250", "\x8A\xE8", "\xC5\xA0\xC4\x8D"},
        {"x-unknown", "caf\xE9", "caf\xC3\xA9"},  // read by the rule for text files
        {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const auto file = root / "coded.xml";
        writeFileBytes(file, std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><a n=\"" + c.bytes +
                                 "\">" + c.bytes + "</a>");
        Txml xml;
        xml.setname(file.string());
        ASSERT_FALSE(xml.doc.isEmpty());
        EXPECT_EQ(xml.attribute(xml.doc, "n"), c.expected);
        EXPECT_EQ(xml.text(xml.doc), c.expected);
        const auto copy = root / "copy.xml";
        xml.saveAs(copy.string());
        // The whole file is compared, so the declaration must name UTF-8 whatever was read, and no
        // line break or indent may be added around the root.
        EXPECT_EQ(readFileBytes(copy), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a n=\"") + c.expected +
                                           "\">" + c.expected + "</a>");
        Txml again;
        again.setname(copy.string());
        EXPECT_EQ(again.text(again.doc), c.expected);
    }
}

// Hostile shapes that once ran the stack out: a declaration padded with blanks or never
// closed, and elements nested a hundred thousand deep.
TEST_F(FoundationTest, XmlPaddedOrOpenDeclarationsLoad) {
    startOs();
    const std::string blanks(50000, ' ');
    struct Case {
        const char* what;
        std::string bytes;
        const char* text;  // of the root element; nullptr: no document
    };
    const std::vector<Case> cases = {
        {"padded after the encoding", "<?xml version=\"1.0\" encoding=\"windows-1252\"" + blanks + "?><a>caf\xE9</a>",
         "caf\xC3\xA9"},
        {"padded before the encoding", "<?xml version=\"1.0\"" + blanks + "encoding=\"UTF-8\"?><a>caf\xC3\xA9</a>",
         "caf\xC3\xA9"},
        {"never closed", "<?xml version=\"1.0\"" + blanks, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(root / "hostile.xml", c.bytes);
        Txml xml;
        xml.setname((root / "hostile.xml").string());
        EXPECT_TRUE(xml.valid());
        // This must stop the test when it fails, because the text is read only when a root is
        // expected.
        ASSERT_EQ(xml.doc.isEmpty(), c.text == nullptr);
        if (c.text) {
            EXPECT_EQ(xml.text(xml.doc), c.text);
        }
    }
}

TEST_F(FoundationTest, XmlFindIdWalksDeepNestingWithoutRecursion) {
    startOs();
    constexpr int kLevels = 100000;
    std::string text;
    for (int i = 0; i < kLevels; ++i) text += "<n>";
    text += "<leaf id=\"deepest\"/>";
    for (int i = 0; i < kLevels; ++i) text += "</n>";
    Txml xml;
    xml.settext(text);
    TxmlNode found;
    ASSERT_TRUE(xml.findID(xml.doc, found, "deepest"));
    EXPECT_EQ(xml.name(found), "leaf");
    // A search without a match cannot stop at the leaf: it has to go down all the levels and back
    // up again, which tests the return path as well.
    EXPECT_FALSE(xml.findID(xml.doc, found, "nowhere"));
}
