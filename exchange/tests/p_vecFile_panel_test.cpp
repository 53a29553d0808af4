// The file preview panel on a shown form: the messages of files it does not open, layers
// drawn with their attributes, extent and styles under tabs chosen by real clicks, rasters,
// ECW files through the stand-in decoder, grids, RTF pages and text lines, the styles and
// data views, failures in maroon, the render again on a resize, and truncated and garbage
// files of every type it previews.
#include "exchange/p_vecFile_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "database/i_xls.h"
#include "exchange/p_dxf.h"
#include "exchange/p_mitab.h"
#include "exchange/p_vecFile.h"
#include "exchange/tests/preview_fixture.h"
#include "foundation/i_base_log.h"
#include "platform/application.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/native_probe.h"
#include "platform/testing/python_with.h"
#include "raster/i_ecw_library.h"
#include "raster/p_3d_files.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"

namespace {

// Pixel values hold red in the low byte, as the maroon test further down relies on, so this is a
// pale blue: red 0xE1, green 0xF0, blue 0xFF.
constexpr int kHatch = 0xFFF0E1;      // the frame's solid fill
constexpr int kHatchBack = 0xFFFAF0;  // the null pattern's ground

// The fixture gives each test its own 400 by 300 panel, and the literal boxes, centres and pixel
// thresholds in the tests are worked out from that size.
class PanelTest : public PreviewTest {
protected:
    // The base set-up has to run first, because the panel is constructed on its form. Pending
    // events are handled before the test body starts.
    void SetUp() override {
        PreviewTest::SetUp();
        panel = new TfilePreview(form.get());
        panel->setBounds(0, 0, 400, 300);
        plat::Application::processEvents(10);
    }

    // A click on the tab as the user gives it.
    void clickTab(Ttab* tab) {
        // Events are run before tabbox is read, so that the centre comes from the current layout,
        // and again after the click, so that its effect is in place when the caller checks the
        // lists.
        plat::Application::processEvents(10);
        const plat::Rect& r = tab->tabbox;
        plat::userClick(*panel->tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        plat::Application::processEvents(10);
    }
    static std::vector<std::string> items(const TlistBox& list) { return list.items(); }
    // The pixels of bm of the colour, within the box.
    int count(int colour, const plat::Rect& box) const {
        // The right and bottom edges are exclusive, and the mask drops the top byte so that only
        // the three colour channels are compared. The box must lie within the bitmap, as nothing
        // clips it.
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) n += (panel->bm.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }
    int count(int colour) const { return count(colour, {0, 0, panel->bm.width(), panel->bm.height()}); }
    // The box of the pixels darker than a quarter of full strength in every channel, inside
    // the frame; empty when none.
    plat::Rect darkBox() const {
        // The box starts inverted, left and top at the far edges and right and bottom at 0, so the
        // first dark pixel sets all four sides. A single one at (10, 20) gives {10, 20, 11, 21},
        // with right and bottom exclusive.
        plat::Rect box{panel->bm.width(), panel->bm.height(), 0, 0};
        for (int y = 1; y < panel->bm.height() - 1; ++y)
            for (int x = 1; x < panel->bm.width() - 1; ++x) {
                const int c = panel->bm.pixel(x, y);
                if ((c & 0xFF) < 0x40 && ((c >> 8) & 0xFF) < 0x40 && ((c >> 16) & 0xFF) < 0x40)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        return box;
    }
    // The pixels of the box that are neither the frame's fill nor the pattern.
    int ink(const plat::Rect& box) const {
        // White counts as ink, since it is none of the three ground colours. The RTF test
        // therefore has to take its page away from this count.
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const int c = panel->bm.pixel(x, y) & 0xFFFFFF;
                n += c != kHatch && c != kHatchBack && c != dlgColour;
            }
        return n;
    }
    // The count of the attribute list's "records: " line.
    int recordCount() const { return std::stoi(panel->ld->items().front().substr(std::string("records: ").size())); }
    // The extension is compared exactly as the file has it, capitals included: "QVstyles" must
    // give "Invalid file(error=filetype: QVstyles)". The file name goes with each failure because
    // the last test calls this in a loop.
    void expectInvalid(const std::string& ext) {
        EXPECT_FALSE(panel->valid()) << panel->filename();
        EXPECT_EQ(panel->message(), "Invalid file(error=filetype: " + ext + ")") << panel->filename();
        EXPECT_EQ(panel->messageColour(), TfilePreview::maroon);
    }

    TfilePreview* panel = nullptr;
};

TEST_F(PanelTest, MessagesOfFilesNotPreviewed) {
    // 104857600 bytes. A TIFF of this size is refused here, while the ECW test further down
    // expects a file of the same size to be previewed.
    const std::uintmax_t big = 100u * 1024 * 1024;
    // The files are written while the array is initialised, so they all exist before the first one
    // is opened. Only gone.shp is named without being made.
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {"", "No file selected"},
        {path("gone.shp"), "File does not exist"},
        {sized("big.tif", plainTiff(8, 8), big), "File too large to preview"},
        {file("letter.doc", "x"), "No preview available"},
        {file("letter.docx", "x"), "No preview available"},
        {file("logo.emf", "x"), "No preview available"},
        {file("table.dbf", "x"), "No preview available"},  // only in the data view
    };
    for (const Case& c : cases) {
        // One panel takes all the cases in turn, so each also shows that the message of the file
        // before it is replaced.
        panel->setFilename(c.name);
        EXPECT_EQ(panel->message(), c.message) << c.name;
        EXPECT_EQ(panel->messageColour(), 0);
        // A file that is merely not previewed stays valid and its message is black; not valid and
        // maroon are kept for files whose reading failed.
        EXPECT_TRUE(panel->valid()) << c.name;
        EXPECT_FALSE(panel->tabs->visible());
        const plat::Rect text = darkBox();
        EXPECT_NEAR((text.left + text.right) / 2, 200, 4) << c.name << ": the text is centred, in black";
        EXPECT_NEAR((text.top + text.bottom) / 2, 150, 4) << c.name;
    }
}

TEST_F(PanelTest, ShapefileListsRecordsFieldsAndExtentUnderItsTabs) {
    panel->setFilename(twoColumnShapefile());
    EXPECT_TRUE(panel->valid());
    EXPECT_EQ(panel->message(), "");
    ASSERT_TRUE(panel->tabs->visible());
    EXPECT_TRUE(panel->dataT->enabled);
    EXPECT_FALSE(panel->styleT->enabled) << "no styles in a shapefile";
    EXPECT_EQ(panel->tabs->selected(), panel->previewT);
    EXPECT_FALSE(panel->ld->visible());
    // The layer has only three points, so a handful of pixels is all that can be asked for.
    EXPECT_GT(ink({0, 0, 400, 300 - panel->tabs->tabHeight}), 10) << "the points are drawn";

    clickTab(panel->dataT);
    ASSERT_TRUE(panel->ld->visible());
    EXPECT_FALSE(panel->ex->visible());
    // The record count comes first, which recordCount() depends on. "style number" and "caption"
    // stand ahead of the file's own two columns, and only field names are listed, not values.
    EXPECT_EQ(items(*panel->ld),
              (std::vector<std::string>{"records: 3", "   fields", "style number", "caption", "NAME", "AREA"}));
    EXPECT_EQ(panel->ld->boundsRect().top, panel->tabs->tabHeight);

    clickTab(panel->extentT);
    EXPECT_FALSE(panel->ld->visible());
    ASSERT_TRUE(panel->ex->visible());
    // The lines are compared as text, so the two decimals and the order, minimum before maximum
    // and X before Y, are part of what is checked.
    EXPECT_EQ(items(*panel->ex), (std::vector<std::string>{"minimum X: 0.00", "minimum Y: 10.00", "maximum X: 2.00",
                                                           "maximum Y: 12.00"}));
    clickTab(panel->previewT);
    EXPECT_FALSE(panel->ex->visible());
}

TEST_F(PanelTest, GmlReportsItsProgressThroughThePanel) {
    // Without options copy_file throws when the target exists, so this relies on topo.gml not yet
    // being in the test's folder.
    std::filesystem::copy_file(std::string(plat::testing::testDir()) + "data/topographic.gml", path("topo.gml"));
    std::vector<int> percents;
    // The handler has to be in place before setFilename, because the reports are checked straight
    // after that call with no events run in between.
    panel->onPercent = [&](TObject*) { percents.push_back(panel->percent()); };
    panel->setFilename(path("topo.gml"));
    EXPECT_TRUE(panel->valid()) << panel->message();
    // A fatal check, since the next two read the largest and the last element. Two is the least
    // that can hold both a value above 0 and the closing 0.
    ASSERT_GE(percents.size(), 2u);
    EXPECT_GT(*std::max_element(percents.begin(), percents.end()), 0);
    EXPECT_EQ(percents.back(), 0) << "reset at the end";
}

TEST_F(PanelTest, DrawingStylesShowUnderStylesOnlyWhenItHasThem) {
    panel->setFilename(drawing("plain.dra", false));
    EXPECT_TRUE(panel->valid());
    EXPECT_TRUE(panel->dataT->enabled);
    EXPECT_FALSE(panel->styleT->enabled);
    ASSERT_TRUE(panel->dra);
    EXPECT_EQ(panel->dra->getcount(), 21);

    // The same panel goes on to the second drawing, so the styles tab must change from disabled to
    // enabled with the file.
    panel->setFilename(drawing("styled.dra", true));
    ASSERT_TRUE(panel->styleT->enabled);
    // Having styles only enables the tab; the list stays hidden until the tab is clicked.
    EXPECT_FALSE(panel->ls->visible());
    clickTab(panel->styleT);
    ASSERT_TRUE(panel->ls->visible());
    // Plain text order would be 10003, 20005, 7. Having 7 first shows that the names are not
    // simply sorted as strings.
    EXPECT_EQ(items(*panel->ls), (std::vector<std::string>{"7", "10003", "20005"})) << "by kind, then by name";
    EXPECT_TRUE(panel->ls->readonly);
    // Filling the list must not mark the style set as changed.
    EXPECT_FALSE(panel->ssr->changed);
}

TEST_F(PanelTest, ADxfThatFailsShowsItsStepInMaroon) {
    // The length is given because the literal contains a zero byte, at which the string would
    // otherwise end: 18 characters of text, CR, LF, 0x1A and 0 make 22.
    panel->setFilename(file("broken.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "binary groups"));
    expectInvalid("dxf");
    int reddish = 0;  // the text's pixels, smoothed towards the pattern
    for (int y = 0; y < panel->bm.height(); ++y)
        for (int x = 0; x < panel->bm.width(); ++x) {
            const int c = panel->bm.pixel(x, y);
            // Red must be above 0x60 with green and blue below it. Black text fails on red and the
            // pale ground fails on green and blue, so only maroon strokes and their darker edges
            // are counted.
            reddish += (c & 0xFF) > 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
        }
    EXPECT_GT(reddish, 20);
    EXPECT_FALSE(panel->tabs->visible());
}

TEST_F(PanelTest, FailuresAreLoggedWithTheFileAndStepAndNeverShown) {
    // Both globals are set before the file is opened and get their former values back when the
    // test ends. The folder carries a trailing slash, and the log is then read from log.txt
    // directly inside it.
    TscopedValue<bool> logOn(logging, true);
    TscopedValue<std::string> logFolder(logdir, root.string() + "/");
    const std::string name = file("broken.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "binary groups");
    panel->setFilename(name);  // the reader's error box would fail the test
    const std::string logged = readFileBytes(root / "log.txt");
    // Two entries are expected: the reader's own reason, and the step at which the preview failed.
    // The step is the same text that the panel shows in its message.
    EXPECT_NE(logged.find("preview of " + name + ": DXF: " + name + " is a binary DXF file"), std::string::npos) << logged;
    EXPECT_NE(logged.find("** preview of " + name + " failed at filetype: dxf"), std::string::npos) << logged;
}

TEST_F(PanelTest, UncalibratedTiffShowsItsSizeAndImage) {
    panel->setFilename(file("plain.tif", plainTiff(37, 21, '\x40')));
    EXPECT_TRUE(panel->valid());
    ASSERT_TRUE(panel->tabs->visible());
    EXPECT_FALSE(panel->dataT->enabled);
    // At 400 pixels wide the 37 by 21 image is about 227 high, some 90000 pixels, against 777 if
    // it were drawn unscaled. The grey has equal channels, so their order does not matter.
    EXPECT_GT(count(0x404040), 300 * 100) << "fitted to the panel's width";
    clickTab(panel->extentT);
    EXPECT_EQ(items(*panel->ex), (std::vector<std::string>{"not calibrated", "width: 37 pixels", "height: 21 pixels"}));

    // Four times the panel's size: read reduced, the same grey.
    panel->setFilename(file("large.tif", plainTiff(1600, 1200, '\x40')));
    EXPECT_TRUE(panel->valid());
    EXPECT_GT(count(0x404040), 380 * 250);
    // The list gives the height stored in the file, not that of the reduced image.
    EXPECT_EQ(items(*panel->ex).back(), "height: 1200 pixels");
}

TEST_F(PanelTest, HundredMebibyteEcwIsPreviewedThroughTheDecoder) {
    // A missing decoder fails the test here instead of skipping it, so that later failures are not
    // mistaken for faults in the preview.
    ASSERT_TRUE(ecwDecoderLibrary().present());
    const std::string name = sized("big.ecw", standinEcw(640, 480), 100u * 1024 * 1024);
    panel->setFilename(name);
    EXPECT_TRUE(panel->valid());
    EXPECT_EQ(panel->message(), "");
    ASSERT_TRUE(panel->tabs->visible());
    EXPECT_GT(ink({0, 0, 400, 300 - panel->tabs->tabHeight}), 300 * 200);
    clickTab(panel->extentT);
    const std::vector<std::string> lines = items(*panel->ex);
    // The count is checked fatally before the lines are indexed. The calibration comes first, then
    // the four extent values, and the size in pixels after them.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "calibration type: integral calibration");
    EXPECT_EQ(lines[1], "minimum X: 1000.00");
    EXPECT_EQ(lines[4], "maximum Y: 2000.00");
    EXPECT_EQ(lines[6], "width: 640 pixels");
}

TEST_F(PanelTest, GridIsShadedWithoutTabs) {
    panel->setFilename(file("hill.asc", asciiGrid()));
    EXPECT_TRUE(panel->valid());
    EXPECT_FALSE(panel->tabs->visible());
    EXPECT_GT(ink({0, 0, 400, 300}), 200 * 150);
    // The .ter is converted from the hill.asc written above, so that file has to be made first.
    ASSERT_TRUE(terFromAscii(path("hill.asc"), path("hill.ter")));
    panel->setFilename(path("hill.ter"));
    EXPECT_TRUE(panel->valid());
    EXPECT_GT(ink({0, 0, 400, 300}), 200 * 150);
}

TEST_F(PanelTest, RtfIsDrawnAsAPageAndTextFilesAsLines) {
    panel->setFilename(file("note.rtf", rtfText("A note on the survey of the north field.")));
    EXPECT_TRUE(panel->valid());
    EXPECT_FALSE(panel->tabs->visible());
    // A page stretched over the whole panel would give nearly 120000 white pixels. The limits of
    // 30000 and 60000 admit an upright page with ground left beside it.
    const int page = count(0xFFFFFF);
    EXPECT_GT(page, 150 * 200) << "a white page";
    EXPECT_LT(page, 400 * 300 / 2) << "of A4's shape";
    EXPECT_GT(ink({0, 0, 400, 300}) - page, 20) << "with text on it";

    // The final newline must not add an empty fourth line. The lines go into the list that shows
    // the extent for other files, here over the whole panel.
    panel->setFilename(file("points.csv", "x,y,name\n1,2,church\n3,4,mill\n"));
    EXPECT_TRUE(panel->valid());
    ASSERT_TRUE(panel->ex->visible());
    EXPECT_EQ(items(*panel->ex), (std::vector<std::string>{"x,y,name", "1,2,church", "3,4,mill"}));
    EXPECT_EQ(panel->ex->boundsRect(), (plat::Rect{0, 0, 400, 300}));
}

TEST_F(PanelTest, AResizeRendersAgainAtTheNewSize) {
    panel->setFilename(twoColumnShapefile());
    EXPECT_EQ(panel->bm.width(), 400);
    // The file is not set again: the new size alone must bring about the new rendering.
    panel->setBounds(0, 0, 260, 200);
    plat::Application::processEvents(10);
    EXPECT_EQ(panel->bm.width(), 260);
    EXPECT_EQ(panel->bm.height(), 200);
    EXPECT_TRUE(panel->tabs->visible());
    EXPECT_GT(ink({0, 0, 260, 200 - panel->tabs->tabHeight}), 10);
    // No click has opened the data list, yet its width must follow the panel, or it would have the
    // old width when its tab is chosen.
    EXPECT_EQ(panel->ld->boundsRect().right, 260);
}

// A picker on a narrow screen leaves the panel no room: what it shows is still judged valid.
TEST_F(PanelTest, APanelWithoutRoomJudgesTheFileAllTheSame) {
    panel->setBounds(0, 0, 6, 6);
    // The names are all built before the loop starts, so the four files exist before the first is
    // opened. They cover a raster, the decoder, a page and a layer.
    for (const std::string& name : {file("plain.tif", plainTiff(37, 21)), file("flat.ecw", standinEcw(64, 48)),
                                    file("note.rtf", rtfText("note")), twoColumnShapefile()}) {
        panel->setFilename(name);
        EXPECT_TRUE(panel->valid()) << name << ": " << panel->message();
    }
    // The counterpart to the loop: a small panel must not make everything valid, so the content
    // still has to be read and judged.
    panel->setFilename(file("junk.tif", "not an image"));
    EXPECT_FALSE(panel->valid());
}

TEST_F(PanelTest, StylesViewListsAStyleSetFile) {
    // The flag is set before setFilename, which is the call that decides what to show for the
    // file.
    panel->asStyles = true;
    // The point style is written ahead of the line style, yet 10002 is expected first, so the list
    // does not keep the file's order.
    panel->setFilename(file("set.QVstyles", "[styles]\n20001.type=point\n20001.name=well\n10002.type=line\n10002.name=path\n"));
    EXPECT_TRUE(panel->valid());
    ASSERT_TRUE(panel->ls->visible());
    EXPECT_EQ(items(*panel->ls), (std::vector<std::string>{"10002", "20001"}));
    EXPECT_EQ(panel->ls->boundsRect(), (plat::Rect{0, 0, 400, 300}));
    EXPECT_TRUE(panel->ssr->fileName().empty() || !panel->ssr->changed) << "never saved back";

    // Nothing to list is not a failure: the empty list stays visible, whereas the unreadable set
    // below hides it.
    panel->setFilename(drawing("plain.dra", false));
    EXPECT_TRUE(panel->valid()) << "a drawing without styles lists none";
    EXPECT_TRUE(panel->ls->visible());
    EXPECT_EQ(panel->ls->count(), 0);

    panel->setFilename(file("junk.QVstyles", "\x01\x02 not a style set"));
    expectInvalid("QVstyles");
    EXPECT_FALSE(panel->ls->visible());
}

TEST_F(PanelTest, DataViewListsTheTablesOfAFile) {
    panel->asData = true;
    // Only columns are added, so the table has no records and the list must still name its fields.
    // The message test expects "No preview available" for a .dbf when this flag is off.
    TdbfMake make;
    make.add("NAME", 'C', 10, 0);
    make.add("COUNT", 'N', 8, 0);
    ASSERT_TRUE(make.save(path("t.dbf")));
    panel->setFilename(path("t.dbf"));
    EXPECT_TRUE(panel->valid());
    ASSERT_TRUE(panel->ld->visible());
    EXPECT_EQ(panel->ld->boundsRect(), (plat::Rect{0, 0, 400, 300}));
    EXPECT_EQ(items(*panel->ld), (std::vector<std::string>{"records: 0", "   fields", "NAME", "COUNT"}));

    {
        // The inner block destroys the workbook before the panel opens the file; no separate save
        // is called.
        Txls book;
        book.setfile(path("book.xlsx"));  // made with the one sheet "new"
        book.setsheetname(0, "roads");
        book.AddTable("wells");
        for (int sheet : {0, 1}) {
            // The calls below act on the selected sheet, so it is chosen first, and the columns
            // and rows are set before their items are filled. Indexes start at 0.
            book.setsheet(sheet);
            book.setcolumns(1);
            book.setcolName(0, "id");
            book.setRows(1);
            book.setItem(0, 0, "1");
        }
    }
    panel->setFilename(path("book.xlsx"));
    EXPECT_TRUE(panel->valid());
    const std::vector<std::string> lines = items(*panel->ld);
    // Each table takes four lines, its name, its record count, the heading and one field, so the
    // second table starts at index 4 and two tables need 8.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "table: roads");
    EXPECT_EQ(lines[1], "   records: 1");
    EXPECT_EQ(lines[2], "      fields");
    EXPECT_EQ(lines[4], "table: wells");

    panel->setFilename(file("junk.mdb", std::string(4096, 'x')));
    expectInvalid("mdb");
}

TEST_F(PanelTest, DataViewListsTheSheetsOfALegacyWorkbook) {
    const std::string python = plat::testing::pythonWith("xlwt");
    if (python.empty()) GTEST_SKIP() << "python3-xlwt is not installed";
    const std::string book = path("old.xls");
    std::string output;
    // The script gets the path as an argument, so it needs no quoting inside the code. Row 0 of
    // each sheet holds the headings, and the data rows follow, two for wells and one for pumps.
    ASSERT_TRUE(plat::runProgramForOutput(
        python, {"-c", "import sys, xlwt\nb = xlwt.Workbook()\nfor name, rows in (('wells', 2), ('pumps', 1)):\n"
                       "    s = b.add_sheet(name)\n    s.write(0, 0, 'id')\n    s.write(0, 1, 'depth')\n"
                       "    for r in range(rows): s.write(r + 1, 0, r); s.write(r + 1, 1, 2.5)\nb.save(sys.argv[1])\n",
                 book},
        output))
        << output;
    panel->asData = true;
    panel->setFilename(book);
    EXPECT_TRUE(panel->valid()) << panel->message();
    const std::vector<std::string> lines = items(*panel->ld);
    // Two tables of five lines each: name, record count, heading and two fields, so pumps starts
    // at index 5. The heading row is not counted: wells has three rows written and 2 records.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "table: wells");
    EXPECT_EQ(lines[1], "   records: 2");
    EXPECT_EQ(lines[3], "id");
    EXPECT_EQ(lines[4], "depth");
    EXPECT_EQ(lines[5], "table: pumps");
    EXPECT_EQ(lines[6], "   records: 1");
}

// Whatever is clicked is opened: a copy cut in half and a file of garbage of every type the
// panel reads show "Invalid file" in maroon and leave it not valid.
TEST_F(PanelTest, TruncatedAndGarbageFilesOfEveryTypeAreInvalid) {
    TgobArray layer;
    fill(layer);
    // cutReads: the format's reader keeps what it read of a file cut short, as its rules say,
    // and a preview shows that part (fewer records); the others see the cut.
    struct Source {
        // Serves both as the file's extension and as the text expected in the error message.
        std::string ext;
        // Left empty where no whole file is at hand; the whole and cut checks are then skipped and
        // only the garbage is tried.
        std::string whole;
        bool cutReads = false, asData = false, asStyles = false;
    };
    std::vector<Source> sources;
    // The writer runs while the arguments are evaluated, so whole.ext is on disk when the body
    // reads it. The fatal check leaves only this lambda: a failed writer adds no source and the
    // remaining types are still tried.
    auto written = [&](const std::string& ext, bool ok, bool cutReads = false) {
        ASSERT_TRUE(ok) << ext;
        sources.push_back({ext, readFileBytes(root / ("whole." + ext)), cutReads});
    };
    { TwriteDra w; written("dra", w.write(layer, path("whole.dra"))); }
    { TwriteSHP w; written("shp", w.Write(layer, path("whole.shp"))); }
    { TwriteDXF w; written("dxf", w.write(layer, path("whole.dxf")), true); }
    { TwriteKml w; written("kml", w.write(layer, path("whole.kml")), true); }
    { TwriteGpx w; written("gpx", w.write(layer, path("whole.gpx"))); }
    { TwriteOsm w; written("osm", w.write(layer, path("whole.osm"))); }
    { TwriteMapInfo w; written("mif", w.write(layer, path("whole.mif"))); }
    sources.push_back({"tif", plainTiff(40, 30)});
    sources.push_back({"asc", asciiGrid()});
    sources.push_back({"rtf", rtfText("text")});
    sources.push_back({"QVstyles", "[styles]\n20001.type=point\n20001.name=well\n10002.type=line\n", true, false, true});
    ASSERT_TRUE(terFromAscii(file("g.asc", asciiGrid()), path("whole.ter")));
    sources.push_back({"ter", readFileBytes(root / "whole.ter")});
    std::string garbage;
    // A fixed sequence, so each run tests the same bytes: 13, then 7932 % 256 = 252, and so on. As
    // 7919 is odd, every 256 steps pass through all byte values.
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    // The stand-in decoder's files are no ECW files: only garbage is theirs to refuse.
    for (const char* ext : {"ecw", "bmp", "jpg", "png", "gml", "jp2", "loc", "tab"}) sources.push_back({ext, ""});
    // These are read in the data view, so asData is set; the false before it is cutReads.
    for (const char* ext : {"mdb", "accdb", "xls", "xlsx"}) sources.push_back({ext, "", false, true});

    for (const Source& s : sources) {
        // Both flags are assigned for every source, since the panel is reused and a true would
        // otherwise carry over to the next type.
        panel->asData = s.asData;
        panel->asStyles = s.asStyles;
        if (!s.whole.empty()) {
            panel->setFilename(file("whole." + s.ext, s.whole));
            EXPECT_TRUE(panel->valid()) << "whole " << s.ext << ": " << panel->message();
            // Read before the cut file is opened, because that refills the list. Without an
            // enabled data tab there is no "records: " line to parse, and 0 stands for that.
            const int records = panel->dataT->enabled ? recordCount() : 0;
            panel->setFilename(file("cut." + s.ext, s.whole.substr(0, s.whole.size() / 2)));
            // A format that keeps what it read is compared by its record count. Where there was
            // none to compare, as with a style set, the result of the cut file is left open.
            if (!s.cutReads) {
                expectInvalid(s.ext);
            } else if (records > 0) {
                EXPECT_TRUE(panel->valid()) << "cut " << s.ext;
                EXPECT_LT(recordCount(), records) << "cut " << s.ext << ": fewer records";
            }
        }
        panel->setFilename(file("junk." + s.ext, garbage));
        expectInvalid(s.ext);
    }
}

}  // namespace
