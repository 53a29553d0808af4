// Saving images and printing on the map view fixture (400 x 300, margin 120, a black square
// at the centre) with a recording printer and page (app/testing/print_recorders.h); files read back by
// gdalinfo and pdfinfo, one shell a test.
#include "app/m_imagePrint.h"

#include <filesystem>
#include <sstream>

#include "app/tests/map_view_fixture.h"
#include "app/testing/print_recorders.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_ini.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "project/p_preferences.h"
#include "vector/i_Dra_read.h"

namespace fs = std::filesystem;

namespace {

// The fields keep their zeros and the flag stays false when gdalinfo prints no matching line, so a
// file without a geotransform is told apart by the flag, not by its numbers.
struct Info {
    int width = 0, height = 0;
    double originX = 0, originY = 0, pixelX = 0, pixelY = 0;
    bool georeferenced = false;
};

// gdalinfo's size and geotransform of each file, in one shell.
std::vector<Info> gdalInfo(const fs::path& dir, const std::vector<std::string>& files) {
    // A "##" line is echoed before each file, and the commands are joined by semicolons, so a file
    // gdalinfo cannot read still gets its own entry and the results stay in the order of the
    // names.
    std::string script = "cd '" + dir.string() + "'";
    for (const auto& f : files) script += "; echo '##'; gdalinfo '" + f + "' 2>/dev/null";
    std::string out;
    plat::testing::runChecker("sh", {"-c", script}, out);
    std::vector<Info> infos;
    std::istringstream blocks(out);
    std::string line;
    while (std::getline(blocks, line)) {
        if (line == "##") infos.emplace_back();
        // Output before the first marker is skipped, since back() on an empty vector is undefined.
        if (infos.empty()) continue;
        Info& i = infos.back();
        if (const auto n = numbersIn(afterKey(line, "Size is ")); n.size() == 2)
            i.width = int(n[0]), i.height = int(n[1]);
        if (const auto n = numbersIn(afterKey(line, "Origin = ")); n.size() == 2) i.originX = n[0], i.originY = n[1];
        // The pixel size line is what marks a file as georeferenced; a line without exactly two
        // numbers leaves the entry alone.
        if (const auto n = numbersIn(afterKey(line, "Pixel Size = ")); n.size() == 2)
            i.pixelX = n[0], i.pixelY = n[1], i.georeferenced = true;
    }
    return infos;
}

// pdfinfo's page sizes in points ("785.197 x 555.024"), one a file.
std::vector<std::string> pdfSizes(const fs::path& dir, const std::vector<std::string>& files) {
    std::string script = "cd '" + dir.string() + "'";
    // sed lets only the page size line through, so a file without one adds no entry and would
    // shift those after it. Check the count before using an index.
    for (const auto& f : files) script += "; pdfinfo '" + f + "' | sed -n 's/^Page size: *\\([0-9.]* x [0-9.]*\\).*/\\1/p'";
    std::string out;
    plat::testing::runChecker("sh", {"-c", script}, out);
    std::vector<std::string> sizes;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) sizes.push_back(line);
    return sizes;
}

// Reads the file back with the program's own reader, so a test of saving through it covers writer
// and reader together.
plat::Bitmap loaded(const std::string& file) {
    plat::Bitmap bm;
    TBitmapRead().getAsBMP(bm, file);
    return bm;
}

// Connects the print jobs to a recording printer, a recording page and a preference store of the
// test's own. The file picker is replaced by a hook that notes each request and answers with the
// name the test has set, so no dialog opens.
class ImagePrintTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        store = std::make_unique<TQVini>();
        prefs = std::make_unique<Tpreferences>(*store);
        preferences = prefs.get();
        // 100 dpi keeps the pages small; the tests of the resolution set their own.
        store->writestring("preferences", "image dpi", "100");
        // The printer counts in dots a millimetre: 100 / 25.4 is about 3.94. It matches the
        // preference above, so both sources give the same resolution by default.
        printer.requested = 100 / 25.4;
        page = std::make_unique<RecordingPage>(map.get());
        jobs = std::make_unique<TimagePrint>(*map, view, printer);
        jobs->page = page.get();
        jobs->hooks.pickFile = [this](const TimagePick& p) {
            picks.push_back(p);
            return nextFile.empty() ? std::string() : path(nextFile);
        };
    }
    // Takes things down in the reverse order of their use: the jobs first, then the global pointer
    // before the preferences it points to, then the store the preferences were built on, and the
    // map view last.
    void TearDown() override {
        jobs.reset();
        preferences = nullptr;
        prefs.reset();
        store.reset();
        MapViewTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // The printing state is back as it was before the job.
    void expectRestored() const {
        EXPECT_FALSE(printing);
        EXPECT_FALSE(isPrinting);
        EXPECT_EQ(live().printCv, nullptr);
        // These are the view's values before a job: 4 pixels a millimetre, one unit a pixel,
        // centred on (1000, 1000). A job that changes the view for printing has to put back all of
        // them, also when it fails.
        EXPECT_DOUBLE_EQ(mapView().ppmm(), 4);
        EXPECT_DOUBLE_EQ(mapView().mp(), 1);
        EXPECT_DOUBLE_EQ(mapView().centrex, 1000);
        EXPECT_DOUBLE_EQ(mapView().centrey, 1000);
    }
    // The page images left in the temporary folder.
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> names;
        // Only .bmp files count, so other files in the temporary folder do not disturb the check.
        for (const auto& e : fs::directory_iterator(os->getTempDir()))
            if (e.path().extension() == ".bmp") names.push_back(e.path().filename().string());
        return names;
    }

    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
    RecordingPrinter printer;
    std::unique_ptr<RecordingPage> page;
    std::unique_ptr<TimagePrint> jobs;
    // Every file request so far, in order; a test can tell from the count whether a cancelled job
    // got as far as asking.
    std::vector<TimagePick> picks;
    // The name the picker hook answers with, under the test root. Empty stands for a cancelled
    // picker.
    std::string nextFile;
};

// The page's prints and images run as a suite of their own.
class PagePrintTest : public ImagePrintTest {};

TEST_F(ImagePrintTest, SaveAsBitmapStretchesWhenSmallerAndRedrawsWhenLarger) {
    // The live bitmap is 640 x 540 (the client and the margin), one unit a pixel.
    int width = 0, height = 0;
    // The hook takes width and height by reference, so each round of the loop below sets the size
    // the image-size page will answer with.
    jobs->hooks.imageSize = [&](const plat::Bitmap& source, int& w, int& h) {
        EXPECT_EQ(source.width(), kWidth + 2 * kMargin);
        w = width;
        h = height;
        return true;
    };
    // The width of 640 units is spread over the chosen pixels: 640 / 320 gives 2 units a pixel,
    // 640 / 1280 gives 0.5.
    const struct {
        const char* file;
        int width, height;
        bool redraws;
        double mp;
    } cases[] = {{"small.bmp", 320, 270, false, 2}, {"large.tif", 1280, 1080, true, 0.5}};
    for (const auto& c : cases) {
        width = c.width;
        height = c.height;
        nextFile = c.file;
        const int draws = mapDraws;
        jobs->doSaveView("1");
        // The difference in the draw count shows which way was taken: the smaller image is made
        // from the bitmap at hand, the larger one needs a fresh draw to gain detail.
        EXPECT_EQ(mapDraws - draws, c.redraws ? 1 : 0) << c.file;
        const plat::Bitmap saved = loaded(path(c.file));
        ASSERT_EQ(saved.width(), c.width) << c.file;
        // The mask drops the top byte, so only the colour is compared. The centre lies in the
        // black square and the point an eighth of the way in lies outside it.
        EXPECT_EQ(saved.pixel(c.width / 2, c.height / 2) & 0xFFFFFF, kBlack) << c.file;
        EXPECT_EQ(saved.pixel(c.width / 8, c.height / 8) & 0xFFFFFF, kWhite) << c.file;
        expectRestored();
    }
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].title, "Save as bitmap image");
    EXPECT_EQ(picks[0].types, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(picks[0].history, "image");
    const auto infos = gdalInfo(root, {"small.bmp", "large.tif"});
    ASSERT_EQ(infos.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(infos[i].width, cases[i].width);
        EXPECT_EQ(infos[i].height, cases[i].height);
        ASSERT_TRUE(infos[i].georeferenced);
        EXPECT_NEAR(infos[i].pixelX, cases[i].mp, 1e-9);
        // The vertical pixel size is negative because rows run downwards while map coordinates
        // grow upwards.
        EXPECT_NEAR(infos[i].pixelY, -cases[i].mp, 1e-9);
        // The whole live bitmap: 640 units wide about the centre (1000, 1000).
        EXPECT_NEAR(infos[i].originX, 1000 - 320, cases[i].mp);
        // The origin is the top left corner, (680, 1270). The tolerance is one pixel of the image
        // at hand, 2 or 0.5 units.
        EXPECT_NEAR(infos[i].originY, 1000 + 270, cases[i].mp);
    }
}

TEST_F(ImagePrintTest, TifCarriesItsGeoreferenceAndThePdfItemNone) {
    nextFile = "view.tif";
    jobs->doSaveView("1");
    nextFile = "view.pdf";
    jobs->doSaveView("pdf 1");
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1].title, "Save as PDF file");
    EXPECT_EQ(picks[1].types, (std::vector<int>{33}));
    // Only the tif has a world file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().stem() == "view") names.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"view.pdf", "view.tfw", "view.tif"}));
    // A copy without the world file is placed alike by its own GeoTIFF tags.
    fs::copy_file(root / "view.tif", root / "tags.tif");
    const auto infos = gdalInfo(root, {"view.tif", "tags.tif"});
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].width, kWidth + 2 * kMargin);
    EXPECT_TRUE(infos[0].georeferenced);
    EXPECT_NEAR(infos[0].pixelX, 1, 1e-9);
    EXPECT_TRUE(infos[1].georeferenced);
    EXPECT_EQ(infos[1].originX, infos[0].originX);
    EXPECT_EQ(infos[1].originY, infos[0].originY);
    EXPECT_EQ(infos[1].pixelX, infos[0].pixelX);
    const auto sizes = pdfSizes(root, {"view.pdf"});
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].substr(0, 5), "785 x");  // 277 mm
}

// The first call stops at the picker. The other two stop at the image-size page, which comes
// before the picker, so the count of requests stays at one. The "bitmap" item goes through a
// temporary page image, which must be gone after the cancel too.
TEST_F(ImagePrintTest, CancelledPickerOrSizePageWritesNothing) {
    nextFile.clear();
    jobs->doSaveView("1");
    jobs->hooks.imageSize = [](const plat::Bitmap&, int&, int&) { return false; };
    nextFile = "never.bmp";
    jobs->doSaveView("1");
    jobs->doSaveView("bitmap");
    EXPECT_EQ(picks.size(), 1u) << "a cancelled image-size page asks for no file";
    EXPECT_FALSE(fs::exists(path("never.bmp")));
    EXPECT_EQ(tempFiles(), std::vector<std::string>{});
    EXPECT_EQ(jobs->tempPrintBm, nullptr);
}

// A4 landscape less 10 mm on each side leaves 277 x 190 mm. The resolution is the larger of 3000 /
// 277 = 10.83 and 2000 / 190 = 10.53, so the image fits both ways without losing pixels. The whole
// sheet is then 297 x 10.83 = 3217 by 210 x 10.83 = 2274 pixels.
TEST_F(ImagePrintTest, QuickPrintTurnsLandscapeAndFitsTheImage) {
    plat::Bitmap image(3000, 2000);
    image.setPixelFormat(plat::PixelFormat::pf24bit);
    image.fill(kRed);
    ASSERT_TRUE(jobs->quickPrint(image, 2));
    EXPECT_TRUE(printer.landscape);
    ASSERT_EQ(printer.sheets.size(), 1u);
    const RecordingPrinter::Sheet& s = printer.sheets[0];
    EXPECT_NEAR(s.dpmm, 10.83, 0.005);
    EXPECT_EQ(s.into, (plat::Rect{0, 0, 3217, 2274}));
    EXPECT_EQ(s.width, 3217);
    const plat::Bitmap& sheet = *printer.lastSheet;
    EXPECT_EQ(sheet.pixel(1608, 1137), kRed);
    EXPECT_EQ(sheet.pixel(50, 50), kWhite);
    // The left margin of 10 mm is 108 pixels at 10.83 dots a millimetre, which is where the frame
    // runs.
    EXPECT_EQ(sheet.pixel(108, 1137), kBlack) << "the frame";
    int grey = 0;  // the scale and date lines under the frame
    // The image takes 2000 of the 2274 rows; centred, it ends at 2137, so the search starts just
    // below it. Any pixel that is not white will do, which keeps the test free of fonts and of the
    // date.
    for (int y = 2140; y < 2215; ++y)
        for (int x = 108; x < 700; ++x) grey += sheet.pixel(x, y) != kWhite;
    EXPECT_GT(grey, 0);
    EXPECT_EQ(jobs->percent, 0);
}

TEST_F(ImagePrintTest, QuickPrintRefusesPaperOfTwentyMillimetres) {
    TreportRecorder reports;
    // Margins of 10 mm on both sides use up all of a 20 mm sheet. The job must then report and
    // send no sheet at all.
    printer.widthMm = 20;
    EXPECT_FALSE(jobs->saveImage("", 3));
    EXPECT_TRUE(printer.sheets.empty());
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "The paper is too small for a quick print");
    // On A4 the map view three times finer goes on one sheet.
    printer.widthMm = 210;
    const int draws = mapDraws;
    EXPECT_TRUE(jobs->saveImage("", 3));
    EXPECT_EQ(mapDraws - draws, 1);
    ASSERT_EQ(printer.sheets.size(), 1u);
    EXPECT_TRUE(printer.landscape);
    // The 400 x 300 view three times finer is 1200 x 900 pixels. 900 / 190 = 4.74 is more than
    // 1200 / 277 = 4.33, so here the height decides.
    EXPECT_NEAR(printer.sheets[0].dpmm, std::max(1200 / 277.0, 900 / 190.0), 1e-9);
    expectRestored();
}

TEST_F(PagePrintTest, ImageDpiSetsThePageResolution) {
    // 297 mm at 300 dpi, then a 100 mm page: the printer's 300 dpi for what is no
    // whole number above 0, the printer's cap for a huge one.
    const struct {
        const char* dpi;
        double pageWidth;
        int maxDpi;
        int width;
    } cases[] = {{"300", 297, 600, 3508}, {"0", 100, 600, 1181}, {"-300", 100, 600, 1181}, {"150", 100, 600, 591},
                 {"99999999", 100, 100, 394}, {"x", 100, 600, 1181}};
    // The expected width is the page width times dpi / 25.4, rounded: 100 mm gives 1181 at 300
    // dpi, 591 at 150 and 394 at the cap of 100. The printer's own resolution is set anew in each
    // round because the unusable values fall back on it.
    for (const auto& c : cases) {
        page->width = c.pageWidth;
        page->height = 70;
        SCOPED_TRACE(c.dpi);
        store->writestring("preferences", "image dpi", c.dpi);
        printer.requested = 300 / 25.4;
        printer.maxDpi = c.maxDpi;
        page->drawn.clear();
        ASSERT_TRUE(jobs->printpage(0, path("page.bmp")));
        EXPECT_EQ(loaded(path("page.bmp")).width(), c.width);
        ASSERT_EQ(page->drawn.size(), 1u);
        const RecordingPage::Drawn& d = page->drawn[0];
        // The flags are recorded while the page draws, since they are cleared again by the time
        // printpage returns.
        EXPECT_TRUE(d.printing && d.isPrinting && d.liveOnView);
        EXPECT_EQ(d.box.width(), c.width);
        EXPECT_NEAR(d.mapPpmm, d.ppmm, 1e-9) << "the map view at the page's resolution";
        expectRestored();
    }
    // After the job the page is set back to one whole sheet with no offset, or it would go on
    // showing a part.
    EXPECT_EQ(page->sheetsSet.back().width, 100);
    EXPECT_EQ(page->sheetsSet.back().offsetX, 0);
    // One redraw for each of the six cases.
    EXPECT_EQ(page->redraws, 6);
}

TEST_F(PagePrintTest, PageFilesByType) {
    TreportRecorder reports;
    EXPECT_FALSE(jobs->printpage(0, path("page.png")));
    EXPECT_FALSE(fs::exists(path("page.png")));
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "A page cannot be saved as this type of file: " + path("page.png"));
    // The file type is judged only after rendering, so a refused type still costs one draw.
    EXPECT_EQ(page->drawn.size(), 1u) << "rendered all the same";
    ASSERT_TRUE(jobs->printpage(0, path("page.pdf")));
    ASSERT_TRUE(jobs->printpage(0, path("page.jpg")));
    // Without a name the page goes to the printer as one job.
    ASSERT_TRUE(jobs->printpage(0, ""));
    EXPECT_EQ(printer.printedPages.size(), 1u);
    const auto sizes = pdfSizes(root, {"page.pdf"});
    ASSERT_EQ(sizes.size(), 1u);
    // 297 / 25.4 x 72 is 841.9 points, which appears as 842.
    EXPECT_EQ(sizes[0].substr(0, 5), "842 x");  // 297 mm
    const auto infos = gdalInfo(root, {"page.jpg"});
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].width, 1169);  // 297 mm at 100 dpi
    // A page is a sheet of paper, not a piece of the map, so its image carries no placement.
    EXPECT_FALSE(infos[0].georeferenced);
}

TEST_F(PagePrintTest, FailuresPutThePrintingStateBack) {
    TreportRecorder reports;
    printer.failStart = true;
    EXPECT_FALSE(jobs->printpage(0, path("page.bmp")));
    EXPECT_FALSE(fs::exists(path("page.bmp")));
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "The page could not be rendered");
    expectRestored();
    printer.failStart = false;
    page->failDraw = true;
    // An exception from the page's drawing passes through printpage to the caller under every
    // option, so the state has to be put back on that way out as well, not only on a normal
    // return.
    for (int option : {0, 1, 2}) {
        EXPECT_THROW(jobs->printpage(option, path("page.bmp")), std::runtime_error) << option;
        expectRestored();
    }
    page->failDraw = false;
    printer.failPrint = true;
    // Here the page renders and the printer then refuses it, a later failure with its own message.
    EXPECT_FALSE(jobs->printpage(0, ""));
    EXPECT_EQ(reports.reports.back().text, "The page could not be printed");
    expectRestored();
}

TEST_F(PagePrintTest, TiledPrintCallsTheTileOncePerSheet) {
    page->width = 297;  // A3 portrait on A4 portrait
    page->height = 420;
    ASSERT_TRUE(jobs->printpage(2, ""));
    // One preview and four tiles: the A3 page needs two columns and two rows of A4.
    ASSERT_EQ(page->drawn.size(), 5u);
    // The preview at 2 dots a millimetre with both flags, then each tile with printing alone.
    EXPECT_EQ(page->drawn[0].box, (plat::Rect{0, 0, 594, 840}));
    EXPECT_TRUE(page->drawn[0].isPrinting);
    EXPECT_NEAR(page->drawn[0].mapPpmm, 4, 1e-9) << "the preview keeps the map's screen resolution";
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(page->drawn[i].printing);
        EXPECT_FALSE(page->drawn[i].isPrinting);
        EXPECT_TRUE(page->drawn[i].liveOnView);
    }
    ASSERT_EQ(page->sheetsSet.size(), 5u);
    // Neighbouring sheets overlap by 10 mm, so the steps are 210 - 10 = 200 across and 297 - 10 =
    // 287 down.
    const double offsets[4][2] = {{0, 0}, {0, 287}, {200, 0}, {200, 287}};  // column by column
    for (int i = 0; i < 4; ++i) {
        // The first entry belongs to the preview, hence the shift by one.
        const auto& s = page->sheetsSet[i + 1];
        EXPECT_EQ(s.width, 210);
        EXPECT_EQ(s.height, 297);
        EXPECT_EQ(s.offsetX, offsets[i][0]);
        EXPECT_EQ(s.offsetY, offsets[i][1]);
    }
    EXPECT_EQ(printer.printedPages.size(), 4u);
    EXPECT_GE(page->screenBoxCalls, 5);
    expectRestored();
    // The square at 10-30 mm falls on the first sheet only.
    EXPECT_EQ(printer.bm->pixel(100, 100), kWhite);
}

TEST_F(PagePrintTest, PrintDialogKeepsTheOverlapWhenConfirmed) {
    page->width = 297;
    page->height = 420;
    store->writestring("preferences", "page overlap", "12.5");
    double offered = 0;
    bool confirm = true;
    // Plays the user of the dialog: notes the overlap on offer, changes it, and has the panes
    // worked out again before printing, since they depend on the overlap.
    jobs->hooks.printDialog = [&](const plat::Bitmap& preview, TprintOut& out) {
        EXPECT_EQ(preview.width(), 594);
        offered = out.overlap;
        out.overlap = 15;
        if (confirm) {
            out.RefreshPanes();
            out.printPanes(true);
        }
        return confirm;
    };
    ASSERT_TRUE(jobs->printpage(1, ""));
    EXPECT_DOUBLE_EQ(offered, 12.5);
    EXPECT_EQ(prefs->read("page overlap", ""), "15.00");
    // With an overlap of 15 the second column starts at 210 - 15 = 195. Index 3 follows the
    // preview and the two panes of the first column.
    EXPECT_EQ(page->sheetsSet[3].offsetX, 195);  // the second column's first pane
    confirm = false;
    EXPECT_FALSE(jobs->printpage(1, ""));
    EXPECT_EQ(prefs->read("page overlap", ""), "15.00");
    // An overlap beyond half the sheet is held below it, so the tiling ends.
    store->writestring("preferences", "page overlap", "1e9");
    confirm = true;
    jobs->hooks.printDialog = [&](const plat::Bitmap&, TprintOut& out) {
        offered = out.overlap;
        out.RefreshPanes();
        return out.printPanes(true) > 0;
    };
    ASSERT_TRUE(jobs->printpage(1, ""));
    // Half of 210 is 105, and the limit stays 0.01 below it. A step of 210 - 104.99 = 105.01 mm is
    // left, whereas an overlap as wide as the sheet would never move on.
    EXPECT_NEAR(offered, 104.99, 1e-9);
    // The held value is stored, not the huge one that was read.
    EXPECT_EQ(prefs->read("page overlap", ""), "104.99");
}

TEST_F(PagePrintTest, PageImagesRenderThroughATemporaryFileRemovedAfter) {
    page->width = 148;  // A6 landscape: 583 pixels at 100 dpi
    page->height = 105;
    int width = 0;
    jobs->hooks.imageSize = [&](const plat::Bitmap& source, int& w, int& h) {
        EXPECT_EQ(source.width(), 583);
        w = width;
        // Keeps the proportions of the source, as the height must follow the chosen width.
        h = source.height() * width / source.width();
        return true;
    };
    // 148 mm at 100 dpi is 583 pixels. 300 is narrower and is made from the page already rendered;
    // 1166 is twice as wide and needs a second rendering.
    for (const int w : {300, 1166}) {
        width = w;
        nextFile = "page" + std::to_string(w) + ".jpg";
        page->drawn.clear();
        jobs->doSaveView("bitmap");
        EXPECT_EQ(tempFiles(), std::vector<std::string>{}) << w;
        EXPECT_EQ(jobs->tempPrintBm, nullptr);
        EXPECT_EQ(loaded(path(nextFile)).width(), w);
        // A wider image renders the page again at exactly its resolution.
        ASSERT_EQ(page->drawn.size(), w > 583 ? 2u : 1u);
        if (w > 583) {
            EXPECT_EQ(page->drawn[1].box.width(), w);
        }
        // The resolution forced for the second rendering must be cleared, or the next page would
        // still be drawn with it.
        EXPECT_EQ(jobs->forcedpmm, 0);
    }
    nextFile = "page.pdf";
    width = 583;
    jobs->doSaveView("pdf");
    EXPECT_EQ(tempFiles(), std::vector<std::string>{});
    const auto sizes = pdfSizes(root, {"page.pdf"});
    ASSERT_EQ(sizes.size(), 1u);
    // The PDF is 277 mm wide whatever the pixel count: 277 / 25.4 x 72 = 785.2 points.
    EXPECT_EQ(sizes[0].substr(0, 5), "785 x");
    EXPECT_FALSE(fs::exists(path("page.pfw")));
}

TEST_F(ImagePrintTest, DrawingExtractsOfTheLiveLayerAndALayer) {
    nextFile = "layer.dra";
    jobs->doSaveView("layer 0");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].title, "Save as DRA file");
    EXPECT_EQ(picks[0].types, (std::vector<int>{1}));
    TgobArray g;
    TreadDra reader;
    ASSERT_TRUE(reader.read(g, path("layer.dra")));
    EXPECT_EQ(g.getcount(), 1) << "the square inside the view";
    // A live point inside the view and one outside.
    live().add(1, {{990, 1010}});
    live().add(1, {{5000, 5000}});
    live().updateBounds();
    nextFile = "live.dra";
    jobs->doSaveView("live");
    TgobArray extracted;
    ASSERT_TRUE(TreadDra().read(extracted, path("live.dra")));
    ASSERT_EQ(extracted.getcount(), 1);
    // The count alone could be met by the wrong point, so the coordinate shows that the one inside
    // was kept.
    EXPECT_DOUBLE_EQ(extracted.getItem(0)->xy[0][0].x, 990);
}

}  // namespace
