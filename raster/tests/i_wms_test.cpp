// The WMS client: addresses, the capabilities documents of both versions read into the
// layer tree (inheritance, keys, scale limits, numbers, encodings, nesting, damaged text),
// the requests' axis order, scale and view tests and encoding, and GetMap and
// GetFeatureInfo against the test's web server, with curl fetching the same addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_Http.h"
#include "raster/i_wms.h"
#include "web_fixture.h"

namespace {

namespace fs = std::filesystem;

// A 1.3.0 server: a queryable top layer in two systems with a child that only inherits,
// and a layer limited in scale.
const char* const kCaps130 = R"(<?xml version="1.0" encoding="UTF-8"?>
<WMS_Capabilities version="1.3.0" xmlns="http://www.opengis.net/wms">
 <Service><Name>WMS</Name><Title> Test maps </Title><Abstract>Maps for tests</Abstract></Service>
 <Capability>
  <Request/>
  <Layer queryable="1">
   <Name>roads</Name><Title>Roads</Title><Abstract>All roads</Abstract>
   <CRS>EPSG:4326</CRS><CRS>EPSG:27700</CRS>
   <EX_GeographicBoundingBox><westBoundLongitude>-8</westBoundLongitude><eastBoundLongitude>2</eastBoundLongitude>
    <southBoundLatitude>49.5</southBoundLatitude><northBoundLatitude>61</northBoundLatitude></EX_GeographicBoundingBox>
   <BoundingBox CRS="EPSG:4326" minx="49.5" miny="-8" maxx="61" maxy="2"/>
   <BoundingBox CRS="EPSG:27700" minx="0" miny="0" maxx="700000" maxy="1300000"/>
   <Layer queryable="0"><Name>lanes</Name><Title>Lanes</Title></Layer>
   <Layer><Name>tracks</Name><Title>Tracks</Title>
    <BoundingBox CRS="EPSG:4326" minx="49.5" miny="-8" maxx="61" maxy="2"/></Layer>
  </Layer>
  <Layer queryable="1">
   <Name>towns</Name><Title>Towns</Title><CRS>EPSG:4326</CRS><CRS>CRS:84</CRS>
   <BoundingBox CRS="EPSG:4326" minx="50" miny="-3" maxx="53" maxy="2"/>
   <MinScaleDenominator>10000</MinScaleDenominator><MaxScaleDenominator>50000</MaxScaleDenominator>
  </Layer>
 </Capability>
</WMS_Capabilities>)";

// A 1.1.1 server without queryable layers.
const char* const kCaps111 = R"(<?xml version="1.0"?>
<WMT_MS_Capabilities version="1.1.1">
 <Service><Title>Old server</Title></Service>
 <Capability><Layer><Title>All</Title><SRS>EPSG:4326</SRS>
  <Layer><Name>coast</Name><Title>Coast</Title>
   <LatLonBoundingBox minx="-10" miny="48" maxx="3" maxy="62"/>
   <BoundingBox SRS="EPSG:4326" minx="-10" miny="48" maxx="3" maxy="62"/>
   <MaxScaleDenominator>2.5e+06</MaxScaleDenominator><MinScaleDenominator> 5e3 </MinScaleDenominator>
  </Layer>
  <Layer><Name>hint</Name><Title>Hint</Title><ScaleHint min="1.4142136" max="bad"/>
   <BoundingBox SRS="EPSG:4326" minx="-10" miny="48" maxx="3" maxy="62"/></Layer>
 </Layer></Capability>
</WMT_MS_Capabilities>)";

// The view from longitude -2 to 1 and latitude 50 to 52, 300 x 200 pixels.
struct GeographicView {
    // The view is set up for direct use by the tests: mapQuery, layersFor, Draw and Hit take it as
    // it stands, and a test changes a field when it wants another scale or place.
    Tview view;
    GeographicView() {
        view.box = {0, 0, 300, 200};
        view.centrex = -0.5;
        view.centrey = 51;
        // At 0.01 degrees a pixel, 300 pixels span 3 degrees and 200 span 2, so the centre gives
        // -0.5 - 1.5 = -2 to 1 in longitude and 51 - 1 = 50 to 52 in latitude. The expected BBOX
        // strings below rest on these numbers.
        view.setmp(0.01);
        // The scale is set by hand, apart from the pixel size. 20000 lies between the 10000 and
        // 50000 of the towns layer, so that layer shows unless a test moves the view or the scale.
        view.fscale = 20000;
    }
};

std::string queryPart(const std::string& query, const std::string& name) {
    const std::size_t at = query.find("&" + name + "=");
    if (at == std::string::npos) return "<none>";
    const std::size_t from = at + name.size() + 2;
    // For the last parameter find gives npos, and npos - from is still longer than what is left,
    // so substr stops at the end of the query.
    return query.substr(from, query.find('&', from) - from);
}

// Adds nothing to WebTest, which supplies the server, the served files, the scratch paths and os.
// The address test below needs none of these and is a plain TEST.
class WmsTest : public WebTest {};

// A normalised address can have parameters appended directly. One without a question mark gets it,
// one with a parameter after the mark gets an ampersand, and one that already ends in either stays
// as it is. An address without a scheme becomes https, while a given http is kept.
TEST(WmsNames, AddressEndsInAMarkOrAnAmpersand) {
    const struct {
        const char* given;
        const char* normalised;
    } cases[] = {
        {"http://maps.example/wms", "http://maps.example/wms?"},
        {"maps.example/wms", "https://maps.example/wms?"},
        {"https://maps.example/wms", "https://maps.example/wms?"},
        {"http://maps.example/wms?map=a", "http://maps.example/wms?map=a&"},
        {"http://maps.example/wms?", "http://maps.example/wms?"},
        {"http://maps.example/wms?map=a&", "http://maps.example/wms?map=a&"},
    };
    for (const auto& c : cases) EXPECT_EQ(Twms::normalisedURL(c.given), c.normalised) << c.given;
}

// setCapabilities takes the document as text, so the tree is built here without a request.
TEST_F(WmsTest, CapabilitiesRequest) {
    Twms wms;
    wms.setCapabilities("http://maps.example/wms", kCaps130);
    // The document says 1.3.0, yet the request names no version until useVersion is set.
    EXPECT_EQ(wms.capabilitiesURL(), "http://maps.example/wms?SERVICE=WMS&REQUEST=GetCapabilities&");
    wms.useVersion = "1.1.1";
    EXPECT_EQ(wms.capabilitiesURL(), "http://maps.example/wms?SERVICE=WMS&REQUEST=GetCapabilities&version=1.1.1&");
}

TEST_F(WmsTest, TreeOfA130Server) {
    Twms wms;
    wms.setCapabilities("http://maps.example/wms", kCaps130);
    ASSERT_TRUE(wms.valid());
    EXPECT_EQ(wms.version(), "1.3.0");
    // The document has spaces around this title, so the match shows that they are trimmed.
    EXPECT_EQ(wms.title, "Test maps");
    EXPECT_EQ(wms.description, "Maps for tests");
    EXPECT_TRUE(wms.hasHitableLayers());
    // The root is a node of our own above the server's top layers, here roads and towns. That is
    // why roads has level 1 and lanes level 2.
    ASSERT_EQ(wms.root->childCount(), 2);
    std::vector<std::string> rootNames;
    for (const TwmsCrs& crs : wms.root->projections) rootNames.push_back(crs.name);
    // The root gathers the systems of the layers below it in the order they are met and without
    // repeats: roads gives the first two, and towns adds just CRS:84, as EPSG:4326 is there
    // already.
    EXPECT_EQ(rootNames, (std::vector<std::string>{"EPSG:4326", "EPSG:27700", "CRS:84"}));

    const TwmsLayer& roads = *wms.root->getChild(0);
    EXPECT_EQ(roads.name, "roads");
    EXPECT_EQ(roads.description, "All roads");
    EXPECT_EQ(roads.level, 1);
    EXPECT_TRUE(roads.queryable);
    EXPECT_EQ(roads.minLong, -8);
    EXPECT_EQ(roads.maxLat, 61);
    ASSERT_EQ(roads.projections.size(), 2u);  // nothing inherited from the root
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // A box is looked up by the name of its system. The four results are shared by the calls that
    // follow, so the failed lookup below can show that it leaves them alone.
    ASSERT_TRUE(roads.bounds("EPSG:27700", x1, y1, x2, y2));
    EXPECT_EQ(x2, 700000);
    EXPECT_EQ(y2, 1300000);
    EXPECT_FALSE(roads.bounds("CRS:84", x1, y1, x2, y2));
    EXPECT_EQ(x2, 700000);  // untouched

    const TwmsLayer& lanes = *roads.getChild(0);
    EXPECT_EQ(lanes.level, 2);
    EXPECT_FALSE(lanes.queryable);
    // Titles are joined from the top layer down, and the root adds nothing in front.
    EXPECT_EQ(lanes.fullTitle(), "Roads|Lanes");
    // lanes states neither a system nor a box, so this answer comes by inheritance. Its
    // queryable="0" is its own and is not overridden by the parent's 1.
    ASSERT_TRUE(lanes.bounds("EPSG:4326", x1, y1, x2, y2));  // the parent's box
    EXPECT_EQ(x1, 49.5);
    EXPECT_EQ(y1, -8);
    // An inherited box is enough for bounds but not for layerOf, which finds a layer by system and
    // name only where the layer itself states a box. tracks repeats its parent's box for EPSG:4326
    // and is found there, but not under EPSG:27700, where only roads has a box.
    EXPECT_EQ(wms.layerOf("EPSG:4326", "lanes"), nullptr);  // no box of its own: no key
    EXPECT_EQ(wms.layerOf("EPSG:4326", "roads"), &roads);
    EXPECT_EQ(wms.layerOf("EPSG:4326", "tracks"), roads.getChild(1));
    EXPECT_EQ(wms.layerOf("EPSG:27700", "tracks"), nullptr);
}

TEST_F(WmsTest, TreeOfA111Server) {
    Twms wms;
    wms.setCapabilities("http://old.example/wms", kCaps111);
    ASSERT_TRUE(wms.valid());
    EXPECT_EQ(wms.version(), "1.1.1");
    EXPECT_EQ(wms.title, "Old server");
    // No layer in this document has a queryable attribute, and its absence counts as not
    // queryable.
    EXPECT_FALSE(wms.hasHitableLayers());
    const TwmsLayer& all = *wms.root->getChild(0);
    // A layer without scale limits gets the range 0 to 1e9, so the limits need no separate flag
    // for being absent.
    EXPECT_EQ(all.dropIn, 0);
    EXPECT_EQ(all.dropOut, 1e9);
    const TwmsLayer& coast = *all.getChild(0);
    // The limits may be written with an exponent or with spaces around them, and the maximum may
    // come before the minimum: 2.5e+06 is read as 2500000 and " 5e3 " as 5000.
    EXPECT_EQ(coast.dropOut, 2500000);
    EXPECT_EQ(coast.dropIn, 5000);
    EXPECT_EQ(coast.minLong, -10);
    EXPECT_EQ(coast.maxLat, 62);
    const TwmsLayer& hint = *all.getChild(1);
    // A ScaleHint is the diagonal of a pixel in metres. 1.4142136 is the diagonal of a pixel 1 m
    // square, so the scale is 1000 mm times the pixels in a millimetre. The comparison allows only
    // the last few bits to differ, so 1000.00003 in place of 1000 would fail.
    EXPECT_DOUBLE_EQ(hint.dropIn, 1000 * os->getppmm());
    EXPECT_EQ(hint.dropOut, 0);  // unreadable
}

TEST_F(WmsTest, AxisOrderIsDecidedPerRequest) {
    GeographicView g;
    Twms newer, older;
    newer.setCapabilities("http://maps.example/wms", kCaps130);
    older.setCapabilities("http://old.example/wms", kCaps111);
    const std::string latFirst = "50.000000,-2.000000,52.000000,1.000000";
    const std::string usual = "-2.000000,50.000000,1.000000,52.000000";
    // Version 1.3.0 puts latitude first for EPSG:4326, where 1.1.1 keeps longitude first. The same
    // view therefore gives two orders, depending on the server's version.
    EXPECT_EQ(queryPart(newer.image().mapQuery(g.view, "EPSG:4326", "roads"), "BBOX"), latFirst);
    EXPECT_TRUE(newer.latitudeFirst("EPSG:4326"));
    EXPECT_EQ(queryPart(older.image().mapQuery(g.view, "EPSG:4326", "coast"), "BBOX"), usual);
    // One server asked in two systems in turn.
    newer.image().addLayer("roads");
    // The view's numbers are compared with the box as they are: -2 to 1 by 50 to 52 overlaps 0 to
    // 700000 by 0 to 1300000, so roads counts as in view although the view is in degrees.
    EXPECT_EQ(newer.image().layersFor(g.view, "EPSG:27700", false), "roads");
    // isLatLong follows the system last asked for. The switch to EPSG:27700 and back shows that a
    // value left by one request does not decide the axis order of the next.
    EXPECT_FALSE(newer.image().isLatLong);
    EXPECT_EQ(queryPart(newer.image().mapQuery(g.view, "EPSG:27700", "roads"), "BBOX"), usual);
    EXPECT_EQ(newer.image().layersFor(g.view, "EPSG:4326", false), "roads");
    EXPECT_TRUE(newer.image().isLatLong);
    EXPECT_EQ(queryPart(newer.image().mapQuery(g.view, "EPSG:4326", "roads"), "BBOX"), latFirst);
}

TEST_F(WmsTest, LayersInScaleAndInView) {
    GeographicView g;
    Twms wms;
    wms.setCapabilities("http://maps.example/wms", kCaps130);
    // layersFor chooses among the names added here, so a layer that is in view but not added is
    // not listed.
    wms.image().addLayer("towns");
    const struct {
        double scale;
        bool shown;
    } scales[] = {{9999, false}, {10000, true}, {49999, true}, {50000, false}};
    // The lower limit belongs to the range and the upper one does not: 10000 is shown and 50000 is
    // not.
    for (const auto& s : scales) {
        g.view.fscale = s.scale;
        EXPECT_EQ(wms.image().layersFor(g.view, "EPSG:4326", false), s.shown ? "towns" : "") << s.scale;
    }
    // Out of view: the towns' box ends at longitude 2 (its maxy in latitude-first order).
    g.view.fscale = 20000;
    // The left edge is now 4 - 1.5 = 2.5, past the box's end at 2.
    g.view.centrex = 4;
    EXPECT_EQ(wms.image().layersFor(g.view, "EPSG:4326", false), "");
    g.view.centrex = 3.4;  // the view's left edge at 1.9
    // Read without the swap, the box would span longitudes 50 to 53 and miss this view, so the
    // name appears only if the axes are taken in the right order.
    EXPECT_EQ(wms.image().layersFor(g.view, "EPSG:4326", false), "towns");
}

TEST_F(WmsTest, QueryableLayersOnly) {
    GeographicView g;
    Twms wms;
    wms.setCapabilities("http://maps.example/wms", kCaps130);
    TwmsImage& image = wms.image();
    // The order matters: the result follows the order of adding, with tracks before roads, not the
    // order of the tree. lanes drops out for want of a box of its own, and missing because the
    // document has no such layer.
    for (const char* name : {"lanes", "tracks", "roads", "missing"}) image.addLayer(name);
    EXPECT_EQ(image.layersFor(g.view, "EPSG:4326", false), "tracks,roads");
    // With the last argument true, the layers that are not queryable go too; tracks has no
    // queryable attribute.
    EXPECT_EQ(image.layersFor(g.view, "EPSG:4326", true), "roads");
}

TEST_F(WmsTest, NamesAndSystemsAreEncoded) {
    const std::string doc = R"(<WMS_Capabilities version="1.3.0"><Capability><Layer queryable="1">
      <Name>roads &amp; rail,uk</Name><CRS>EPSG:4326</CRS>
      <BoundingBox CRS="EPSG:4326" minx="-90" miny="-180" maxx="90" maxy="180"/></Layer></Capability></WMS_Capabilities>)";
    GeographicView g;
    Twms wms;
    wms.setCapabilities("http://maps.example/wms", doc);
    // The name is added as it reads after XML decoding, with a plain ampersand instead of the
    // entity.
    wms.image().addLayer("roads & rail,uk");
    const std::string layers = wms.image().layersFor(g.view, "EPSG:4326", false);
    // This name goes out in double quotes, and the quotes, spaces, ampersand and comma are
    // percent-encoded, so that its comma does not read as the one between two layers.
    EXPECT_EQ(layers, "%22roads%20%26%20rail%2Cuk%22");
    const std::string query = wms.image().infoQuery(g.view, "EPSG:4326", layers, 10.4, 20.6);
    EXPECT_EQ(query,
              "service=wms&version=1.3.0&REQUEST=GetFeatureInfo&QUERY_LAYERS=%22roads%20%26%20rail%2Cuk%22&STYLES=&"
              "SRS=EPSG:4326&CRS=EPSG:4326&BBOX=50.000000,-2.000000,52.000000,1.000000&X=10&Y=21&I=10&J=21&"
              "WIDTH=300&HEIGHT=200&FORMAT=text/plain&INFO_FORMAT=text/xml");
}

TEST_F(WmsTest, DocumentsThatAreDamagedOrOdd) {
    Twms wms;
    wms.title = "kept";
    // The text ends with its elements still open, so it cannot be parsed, and no half-read tree is
    // kept.
    wms.setCapabilities("http://maps.example/wms", "<WMS_Capabilities version=\"1.3.0\"><Capability><Layer>");
    EXPECT_FALSE(wms.valid());
    EXPECT_EQ(wms.root, nullptr);
    wms.setCapabilities("http://maps.example/wms", "<WMS_Capabilities version=\"1.3.0\"/>");
    // A well-formed document without layers is valid: it gives a root without children, not a null
    // one.
    EXPECT_TRUE(wms.valid());
    EXPECT_EQ(wms.root->childCount(), 0);
    // Neither document has a title, so the one set beforehand survives both.
    EXPECT_EQ(wms.title, "kept");
    // Declared Latin-1: the title's byte E9 is an e with an acute accent.
    wms.setCapabilities("http://maps.example/wms",
                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><WMS_Capabilities version=\"1.3.0\">"
                        "<Service><Title>Caf\xE9</Title></Service></WMS_Capabilities>");
    // Text is kept as UTF-8 whatever encoding the document declares, so the single byte E9 becomes
    // the two bytes C3 A9.
    EXPECT_EQ(wms.title, "Caf\xC3\xA9");
}

TEST_F(WmsTest, NestingStopsAtItsLimit) {
    std::string doc = "<WMS_Capabilities version=\"1.3.0\"><Capability>";
    // Each layer is opened inside the one before, which gives 200 levels, each with a single
    // child.
    for (int i = 0; i < 200; ++i) doc += "<Layer><Title>" + std::to_string(i) + "</Title>";
    for (int i = 0; i < 200; ++i) doc += "</Layer>";
    doc += "</Capability></WMS_Capabilities>";
    Twms wms;
    wms.setCapabilities("http://maps.example/wms", doc);
    ASSERT_TRUE(wms.valid());
    int depth = 0;
    // The walk starts at the root with depth 0, so depth ends as the level of the deepest layer
    // kept. Layers beyond the limit are left out while the document stays valid.
    for (const TwmsLayer* node = wms.root.get(); node->childCount() > 0; node = node->getChild(0)) ++depth;
    EXPECT_EQ(depth, Twms::kMaxLayerDepth);
}

// The served picture: 300 x 200, red.
std::string redPicture() {
    plat::Bitmap picture(300, 200);
    picture.setPixelFormat(plat::PixelFormat::pf24bit);
    // Colours hold red in the lowest byte, so this is full red.
    picture.fill(0x0000FF);
    std::vector<std::uint8_t> jpeg;
    plat::encodeBitmap(picture, "jpeg", 0, 0, jpeg);
    return std::string(jpeg.begin(), jpeg.end());
}

TEST_F(WmsTest, FetchDrawAndHit) {
    // The three files answer the three kinds of request to the one address: capabilities, picture
    // and feature information.
    serve("maps.xml", kCaps130);
    serve("maps.jpg", redPicture());
    serve("maps.info.xml",
          "<FeatureInfoResponse><FIELDS name=\"A1\" lanes=\"2\"/><FIELDS name=\"B2\" lanes=\"4\"/></FeatureInfoResponse>");
    Twms wms;
    // The fetch is complete when setUrl returns, so valid can be asked at once. It also leaves
    // wms.txt in the temporary folder.
    wms.setUrl(server->http("/wms/maps"));
    ASSERT_TRUE(wms.valid());
    EXPECT_TRUE(fs::exists(os->getTempDir() + "wms.txt"));
    EXPECT_EQ(wms.capabilities(), kCaps130);

    GeographicView g;
    plat::Bitmap target(300, 200);
    target.setPixelFormat(plat::PixelFormat::pf32bit);
    // The target starts white, so the red found later can only come from the drawing.
    target.fill(0xFFFFFF);
    plat::Canvas canvas(target);
    // The view holds a bare pointer, so the canvas and its bitmap must live as long as the view is
    // drawn with, here down to the last Draw.
    g.view.canvas = &canvas;
    wms.image().addLayer("roads");
    ASSERT_TRUE(wms.image().Draw(g.view, "EPSG:4326"));
    // The mask keeps the upper four bits of each channel: a red of FE still gives F0, and a green
    // or blue of up to 15 gives 0.
    EXPECT_EQ(target.pixel(150, 100) & 0xF0F0F0, 0x0000F0);  // red, near enough after JPEG

    ASSERT_TRUE(wms.image().Hit(g.view, "EPSG:4326", 15, 25));
    // Each FIELDS element is one hit, and its attributes become name=value lines, two for each hit
    // here. An index past the last hit gives null.
    EXPECT_EQ(wms.image().hitcount(), 2);
    const TStringList* second = wms.image().getresult(1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->count(), 2);
    EXPECT_EQ((*second)[0], "name=B2");
    EXPECT_EQ(wms.image().getresult(2), nullptr);

    const std::vector<std::string> requests = server->requests();
    // One request each for the capabilities, the picture and the hit: neither Draw nor Hit fetches
    // the capabilities again.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "GET /wms/maps?SERVICE=WMS&REQUEST=GetCapabilities&");
    EXPECT_EQ(requests[1],
              "GET /wms/maps?service=wms&version=1.3.0&REQUEST=GetMap&LAYERS=roads&STYLES=&SRS=EPSG:4326&"
              "CRS=EPSG:4326&BBOX=50.000000,-2.000000,52.000000,1.000000&WIDTH=300&HEIGHT=200&FORMAT=image/jpeg");
    EXPECT_NE(requests[2].find("REQUEST=GetFeatureInfo&QUERY_LAYERS=roads&"), std::string::npos);

    // An answer that is no feature information, and a picture that is not one.
    serve("maps.info.xml", "<ServiceExceptionReport><ServiceException/></ServiceExceptionReport>");
    EXPECT_FALSE(wms.image().Hit(g.view, "EPSG:4326", 15, 25));
    // A failed Hit also clears the two hits of the one before, so old results cannot be taken for
    // new ones.
    EXPECT_EQ(wms.image().hitcount(), 0);
    serve("maps.jpg", "<ServiceExceptionReport/>");
    // The body arrives but does not decode as a picture, and Draw reports that as failure.
    EXPECT_FALSE(wms.image().Draw(g.view, "EPSG:4326"));
}

TEST_F(WmsTest, NoQueryableLayerAsksNothing) {
    serve("old.xml", kCaps111);
    Twms wms;
    wms.setUrl(server->http("/wms/old"));
    ASSERT_TRUE(wms.valid());
    // Drops the capabilities request from the log, so that an empty log afterwards shows that Hit
    // sent nothing.
    server->clearLog();
    GeographicView g;
    wms.image().addLayer("coast");
    // coast is added but not queryable, which leaves no layer to ask about, and Hit returns false
    // without a request.
    EXPECT_FALSE(wms.image().Hit(g.view, "EPSG:4326", 1, 1));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(WmsTest, FailedFetchLeavesNoTree) {
    Twms wms;
    wms.setUrl(server->http("/wms/absent"));  // 404
    EXPECT_FALSE(wms.valid());
    EXPECT_EQ(wms.root, nullptr);
    // No server is expected on this port, so the connection itself fails, where the address before
    // it got an answer with an error status.
    wms.setUrl("http://127.0.0.1:1/wms");
    EXPECT_FALSE(wms.valid());
}

TEST_F(WmsTest, CurlFetchesTheSameAnswers) {
    serve("maps.xml", kCaps130);
    serve("maps.jpg", redPicture());
    Twms wms;
    wms.setUrl(server->http("/wms/maps"));
    ASSERT_TRUE(wms.valid());
    GeographicView g;
    wms.image().addLayer("roads");
    // The server's address already ends in a question mark or ampersand, so the query is simply
    // appended.
    const std::string getMap = wms.serverURL() + wms.image().mapQuery(g.view, "EPSG:4326", "roads");
    // Saved through our own client first, as the copy to compare curl's download with.
    ASSERT_TRUE(wms.http->saveimage(getMap, path("ours.jpg")));
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(
        "curl", {"-s", "-o", path("caps.xml"), wms.capabilitiesURL(), "-o", path("curl.jpg"), getMap}, output));
    // The comparisons are byte for byte, so a change of encoding or line ends in our client would
    // show.
    EXPECT_EQ(readFileBytes(path("caps.xml")), wms.capabilities());
    EXPECT_EQ(readFileBytes(path("curl.jpg")), readFileBytes(path("ours.jpg")));
}

}  // namespace
