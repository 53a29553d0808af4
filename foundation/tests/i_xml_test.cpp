#include <gtest/gtest.h>

#include <fstream>

#include "foundation/i_xml.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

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
    EXPECT_EQ(xml.count(xml.doc), 4);  // the comment counts too
    TxmlNode wpt;
    ASSERT_TRUE(xml.find(xml.doc, wpt, "wpt"));
    EXPECT_EQ(xml.attribute(wpt, "lat"), "51.5");
    EXPECT_EQ(xml.attribute(wpt, "none"), "");
    EXPECT_EQ(xml.attributes(wpt).text(), "lat=51.5\r\nlon=-0.1\r\nid=w1\r\n");
    TxmlNode name;
    ASSERT_TRUE(xml.find(wpt, name, "name"));
    EXPECT_EQ(xml.text(name), "London");
    TxmlNode empty;
    ASSERT_TRUE(xml.find(xml.doc, empty, "empty"));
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
    EXPECT_EQ(xml.text(name), "");
    EXPECT_FALSE(xml.findID(xml.doc, found, "nowhere"));
}

TEST_F(FoundationTest, XmlChildIteration) {
    startOs();
    Txml xml;
    xml.settext(kGpx);
    std::vector<std::string> names;
    TxmlNode child;
    ASSERT_TRUE(xml.startRead(xml.doc, child));
    while (xml.nextrow(xml.doc, child)) names.push_back(xml.name(child));
    EXPECT_EQ(names, (std::vector<std::string>{"#comment", "wpt", "trk", "empty"}));
    EXPECT_TRUE(child.isEmpty());
    EXPECT_FALSE(xml.nextrow(xml.doc, child));
    TxmlNode empty, inner;
    xml.find(xml.doc, empty, "empty");
    EXPECT_FALSE(xml.startRead(empty, inner));
}

TEST_F(FoundationTest, XmlFilesLoadSaveAndStayValid) {
    startOs();
    const auto file = root / "track.gpx";
    std::ofstream(file) << kGpx;
    Txml xml;
    xml.setname(file.string());
    EXPECT_TRUE(xml.valid());
    ASSERT_FALSE(xml.doc.isEmpty());
    const auto copy = root / "copy.gpx";
    ASSERT_TRUE(xml.saveAs(copy.string()));
    Txml again;
    again.setname(copy.string());
    TxmlNode wpt;
    ASSERT_TRUE(again.find(again.doc, wpt, "wpt"));
    EXPECT_EQ(again.attribute(wpt, "lon"), "-0.1");

    xml.setname((root / "missing.gpx").string());
    EXPECT_TRUE(xml.valid());
    EXPECT_TRUE(xml.doc.isEmpty());

    std::ofstream(root / "broken.xml") << "<a><b></a>";
    xml.setname((root / "broken.xml").string());
    EXPECT_TRUE(xml.doc.isEmpty());
}
