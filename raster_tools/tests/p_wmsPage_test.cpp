// The WMS dialogue against a loopback server of the test's own: capabilities fetched into
// rows and saved, a stored site read back without a request, a failed update that leaves no
// rows, and a tile drawn from the server's map, whitened and saved where GDAL reads it.
#include "raster_tools/p_wmsPage.h"

#include <gtest/gtest.h>

#include "controls/i_forms.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/testing/local_web_server.h"
#include "raster/i_wms.h"
#include "raster_tools/p_bitmapPages.h"
#include "raster_tools/tests/gdal_check.h"
#include "raster_tools_fixture.h"

namespace {

// The outer layer has a title but no name, so it becomes a row that cannot be chosen. The two
// boxes overlap only in part, so the bounds of both layers differ from those of either one.
const char* const kCapabilities = R"(<?xml version="1.0" encoding="UTF-8"?>
<WMS_Capabilities version="1.3.0" xmlns="http://www.opengis.net/wms">
 <Service><Name>WMS</Name><Title>Loop maps</Title><Abstract>Maps of the loop</Abstract></Service>
 <Capability>
  <Layer>
   <Title>Everything</Title><CRS>EPSG:27700</CRS><CRS>EPSG:4326</CRS>
   <Layer queryable="1"><Name>roads</Name><Title>Roads</Title>
    <BoundingBox CRS="EPSG:27700" minx="100" miny="200" maxx="300" maxy="400"/></Layer>
   <Layer><Name>rivers</Name><Title>Rivers</Title>
    <BoundingBox CRS="EPSG:27700" minx="50" miny="250" maxx="250" maxy="600"/></Layer>
  </Layer>
 </Capability>
</WMS_Capabilities>)";

// Each test registers its answers with the server first, then opens the dialogue through sitePage
// and drives the pages directly. A page is found by its path and query together, so a registered
// query must match the request exactly.
class WmsPageTest : public RasterToolsTest {
protected:
    std::string url() const { return server.url("/wms"); }
    void serveCapabilities() { server.page("/wms?SERVICE=WMS&REQUEST=GetCapabilities&", kCapabilities); }
    // Events are run once so that the dialogue is up before a test touches its controls. The
    // reference returned belongs to tabs and is of use only while the dialogue in kept exists.
    TwmsPage& sitePage() {
        tabs = new TwmsTabs();
        kept.reset(tabs->display());
        plat::Application::processEvents(50);
        return *tabs->wp;
    }

    plat::testing::LocalWebServer server;
    TwmsTabs* tabs = nullptr;
    // Declared after the server and so destroyed before it.
    std::unique_ptr<TqvDialogue> kept;
};

TEST_F(WmsPageTest, UpdateBuildsTheRowsAndAStoredSiteReadsBackWithoutARequest) {
    serveCapabilities();
    TwmsPage& page = sitePage();
    EXPECT_EQ(kept->caption(), "Import WMS image");
    page.urledit->setText(url());
    ASSERT_TRUE(page.update());
    EXPECT_EQ(page.site.read("url"), url());
    EXPECT_EQ(page.site.read("layers"), "roads");
    EXPECT_EQ(page.site.read("layers available"), "roads,rivers");
    // Row 0 is the parent, row 1 roads and row 2 rivers. The first leaf is chosen without a click.
    EXPECT_EQ(page.listBox->count(), 3);
    EXPECT_TRUE(page.listBox->selected(1));
    // The mark is set first and the handler called after it, as with a real click; the handler
    // then takes the mark off a parent row.
    page.listBox->setSelected(0, true);
    page.rowClicked(0);  // the parent row
    EXPECT_FALSE(page.listBox->selected(0));
    page.listBox->setSelected(2, true);
    page.rowClicked(2);
    EXPECT_EQ(page.site.read("layers"), "roads,rivers");
    // The larger of 400 for roads and 600 for rivers.
    EXPECT_EQ(page.site.read("maxy"), "600");
    const std::string saved = path("loop.QVwms");
    ASSERT_TRUE(page.saveAs(saved));

    server.page("/wms?SERVICE=WMS&REQUEST=GetCapabilities&", "");  // a request now gets nothing
    // A wrong version in the working copy shows that the value read below comes from loading the
    // file.
    page.site.write("version", "0.9");
    page.setFile(saved);
    EXPECT_EQ(page.listBox->count(), 3) << "rows from the stored capabilities";
    EXPECT_EQ(page.site.read("version"), "1.3.0");
    EXPECT_EQ(page.urledit->gettext(), url());
}

TEST_F(WmsPageTest, AFailedUpdateReportsAndLeavesNoRows) {
    serveCapabilities();
    TwmsPage& page = sitePage();
    page.urledit->setText(url());
    ASSERT_TRUE(page.update());
    page.urledit->setText(server.url("/absent"));
    // Created after the successful update, so it holds only what the failing one reports: a sound,
    // then the message.
    TreportRecorder recorder;
    EXPECT_FALSE(page.update());
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::sound);
    EXPECT_EQ(recorder.reports[1].text, "Failed to connect to the Web Map Server");
    EXPECT_EQ(page.listBox->count(), 0);
    EXPECT_TRUE(page.site.rows().empty());
    EXPECT_EQ(page.site.read("layers"), "roads") << "nothing written";
}

TEST_F(WmsPageTest, TheTileIsTheServersMapWhitenedAndPlacedRoundItsCentre) {
    serveCapabilities();
    TwmsPage& page = sitePage();
    page.urledit->setText(url());
    ASSERT_TRUE(page.update());
    const std::string site = path("tile.QVwms");
    ASSERT_TRUE(page.saveAs(site));

    // The map the server answers for the tile's view: grey 250 with one pixel of (240, 255, 255).
    Tview view;
    // The 1024 pixels span 100 units round (200, 300), which is 150 to 250 across and 250 to 350
    // up.
    view.centrex = 200, view.centrey = 300;
    view.setmp(100.0 / 1024);
    view.box = plat::Rect{0, 0, 1024, 1024};
    Twms client;
    client.setCapabilities(url(), kCapabilities);
    // The query is built by the same client code from the same view, projection and layer as the
    // tile page will use. If any of them differed, the server would have no map under the
    // requested address.
    const std::string query = client.image().mapQuery(view, "EPSG:27700", "roads");
    plat::Bitmap map(1024, 1024);
    map.setPixelFormat(plat::PixelFormat::pf24bit);
    map.fill(0xFAFAFA);
    // Red is the lowest byte, so 0xFFFFF0 is red 240 with green and blue 255.
    map.setPixel(10, 10, 0xFFFFF0);
    const std::string png = saved(map, "map.png");
    server.page("/wms?" + query, readFileBytes(png));

    tabs->tabs()->setSel(tabs->tileTab);
    tabs->showTile();
    TwmsTilePage& tile = *tabs->tileP;
    tile.setFile(site);
    tile.xedit->settext("200");
    tile.yedit->settext("300");
    tile.wedit->settext("100");
    const std::string before = readFileBytes(site);
    EXPECT_TRUE(tile.update());
    EXPECT_EQ(readFileBytes(site), before) << "the site file is only read";
    ASSERT_TRUE(tile.bm);
    // The mask drops the byte above the three colour channels. The grey is still 250 here because
    // whitening happens in saveTile and not in update.
    EXPECT_EQ(tile.bm->pixel(500, 500) & 0xFFFFFF, 0xFAFAFA);
    ASSERT_TRUE(tile.saveTile(path("tile.tif")));
    EXPECT_EQ(tile.bm->pixel(500, 500) & 0xFFFFFF, 0xFFFFFF) << "250 grey turns white";
    EXPECT_EQ(tile.bm->pixel(10, 10) & 0xFFFFFF, 0xFFFFF0) << "a channel of 240 keeps the pixel";

    const auto reads = gdalSweep(root, {"info tile.tif"});
    const TgdalRead& r = reads.at("tile.tif");
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.width, 1024);
    // Half the width of 100 to the left of 200, and half of it above 300 for the top.
    EXPECT_DOUBLE_EQ(r.left, 150);
    EXPECT_DOUBLE_EQ(r.top, 350);
    EXPECT_DOUBLE_EQ(r.pixelWidth, 100.0 / 1024);
}

TEST_F(WmsPageTest, UtilitiesOpensTheDialogueByItsCode) {
    TbitmapPages pages;
    EXPECT_TRUE(TbitmapPages::has(1030));
    ASSERT_TRUE(pages.open(1030));
    const auto open = pages.openDialogues();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(dynamic_cast<TwmsTabs*>(open[0]->win()), nullptr);
    open[0]->close();
    // Lets the closing finish while pages still exists.
    plat::Application::processEvents(100);
}

}  // namespace
