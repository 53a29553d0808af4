// The printer manager on a CUPS queue of the tests' own (furniture/testing/cups_queue.h): the
// printer's paper, resolution and papers read, the settings kept for it applied, the printer
// remembered, pages printed as PDF files read back by poppler, and the defaults without a
// printer.
#include "furniture/i_Print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "furniture/testing/cups_queue.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/testing/checker_run.h"

namespace fs = std::filesystem;

namespace {

// pdfinfo's page count and size and pdfimages' list of the queue's last job, one process.
struct Printed {
    int pages = 0;
    std::string pageSize;              // "595 x 842"
    std::vector<std::string> images;  // "420x594 51 image": size, x-ppi and encoding
};

Printed readPrinted(const std::string& file) {
    std::string output;
    plat::testing::runChecker("/bin/sh",
                              {"-c",
                               "pdfinfo \"$1\" | sed -n 's/^Pages: *//p;s/^Page size: *\\([0-9.]* x [0-9.]*\\).*/\\1/p'; "
                               "pdfimages -list \"$1\" | tail -n +3 | awk '{print $4 \"x\" $5 \" \" $13 \" \" $9}'",
                               "sh", file},
                              output);
    Printed p;
    std::istringstream lines(output);
    std::string line;
    if (std::getline(lines, line)) p.pages = std::atoi(line.c_str());
    std::getline(lines, p.pageSize);
    while (std::getline(lines, line)) p.images.push_back(line);
    return p;
}

class PrintTest : public FoundationTest {
protected:
    static void SetUpTestSuite() { CupsQueue::shared(); }
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        ASSERT_TRUE(queue().started()) << queue().failure;
        fs::remove(queue().output());
    }
    static CupsQueue& queue() { return CupsQueue::shared(); }
    // Prints nothing else meanwhile: the queue's output after every job is done.
    Printed printed() const {
        EXPECT_TRUE(queue().waitForJobs());
        if (!fs::exists(queue().output())) return {};
        return readPrinted(queue().output());
    }
};

TEST_F(PrintTest, ReadsTheQueuesPrinterAndRemembersIt) {
    TPrint p;
    EXPECT_EQ(p.printername(), CupsQueue::kQueue);
    EXPECT_EQ(p.name, CupsQueue::kQueue);
    EXPECT_EQ(settings()->readString("settings", "current printer", ""), CupsQueue::kQueue);
    EXPECT_EQ(p.dpi, 300);  // the driver's default resolution
    EXPECT_DOUBLE_EQ(p.dotsPermm, 300 / 25.4);
    EXPECT_EQ(p.PaperSizeCode, 9);  // A4
    EXPECT_NEAR(p.paperWidthMm, 210, 0.15);
    EXPECT_NEAR(p.paperHeightMm, 297, 0.15);
    EXPECT_FALSE(p.landscape);
    EXPECT_EQ(p.offsetX, 0);
    EXPECT_EQ(p.offsetY, 0);
    EXPECT_EQ(p.MaximumBitmapSize, 209715200u);
    EXPECT_EQ(p.MaxDPI, 600);

    // The driver's papers sorted by name, in millimetres, with their codes.
    const TStringList& names = p.currentPrinterPaperNames;
    ASSERT_GT(names.count(), 20);
    for (int i = 1; i < names.count(); ++i) EXPECT_LE(plat::compareTextNoCase(names[i - 1], names[i]), 0) << names[i];
    const int a5 = names.indexOf("A5");
    ASSERT_GE(a5, 0);
    const Tpaper* paper = reinterpret_cast<const Tpaper*>(names.object(a5));
    EXPECT_EQ(paper->windowsCode, 11);
    EXPECT_NEAR(paper->width, 148, 0.5);
    EXPECT_NEAR(paper->Height, 210, 0.5);
    // A0 has no paper code of its own (256, for a user's size): 0.
    const int a0 = names.indexOf("A0");
    ASSERT_GE(a0, 0);
    EXPECT_EQ(reinterpret_cast<const Tpaper*>(names.object(a0))->windowsCode, 0);
    EXPECT_EQ(p.currentPrinterPaperName(), "A4");
    EXPECT_EQ(p.papername(), "A4 (portrait)");

    p.setlandscape(true);
    EXPECT_TRUE(p.landscape);
    EXPECT_NEAR(p.paperWidth(), 297, 0.15);
    EXPECT_NEAR(p.paperHeight(), 210, 0.15);
    EXPECT_NEAR(p.paperWidthMm, 210, 0.15);  // kept in portrait order
    EXPECT_EQ(p.papername(), "A4 (landscape)");
    // The printer's own paper, as turned, is the first entry of the page-size table.
    EXPECT_EQ(p.papers->indexfromsize(297, 210), 0);
    EXPECT_EQ(p.papers->indexfromsize(210, 297), 1);
}

TEST_F(PrintTest, KeptSettingsApplyWhenThePrinterIsChosen) {
    plat::PrinterSettings kept;
    kept.paperCode = 11;  // A5
    kept.paperWidthMm = 148;
    kept.paperHeightMm = 210;
    kept.landscape = true;
    kept.resolution = 600;
    settings()->writeBinaryStream("printers", CupsQueue::kQueue, TprinterRecord::write(kept));
    TPrint p;
    EXPECT_EQ(p.PaperSizeCode, 11);
    EXPECT_TRUE(p.landscape);
    EXPECT_EQ(p.dpi, 600);
    // Measured in whole pixels of 600 dpi: 148.2 x 209.9.
    EXPECT_NEAR(p.paperWidthMm, 148, 0.25);
    EXPECT_NEAR(p.paperHeightMm, 210, 0.25);
    EXPECT_EQ(p.papername(), "A5 (landscape)");

    // A record of another length changes nothing.
    std::vector<std::uint8_t> longer = TprinterRecord::write(plat::PrinterSettings{});
    longer.push_back(0);
    settings()->writeBinaryStream("printers", CupsQueue::kQueue, longer);
    EXPECT_FALSE(p.getStoredPrinter());
    p.refresh();
    EXPECT_EQ(p.PaperSizeCode, 11);
    settings()->EraseValue("printers", CupsQueue::kQueue);
    EXPECT_FALSE(p.getStoredPrinter());

    // A size of the user's own: code 0, the size as defined.
    plat::PrinterSettings custom;
    custom.paperWidthMm = 100;
    custom.paperHeightMm = 150;
    settings()->writeBinaryStream("printers", CupsQueue::kQueue, TprinterRecord::write(custom));
    TPrint own;
    EXPECT_EQ(own.PaperSizeCode, 0);
    EXPECT_DOUBLE_EQ(own.paperWidthMm, 100);
    EXPECT_DOUBLE_EQ(own.paperHeightMm, 150);
}

TEST_F(PrintTest, AnUninstalledNameChangesNothingAndWritesNothing) {
    TPrint p;
    settings()->EraseValue("settings", "current printer");
    p.setPrinterName("Not installed");
    EXPECT_EQ(p.printername(), CupsQueue::kQueue);
    EXPECT_FALSE(settings()->valueExists("settings", "current printer"));
    // A remembered printer that is gone leaves the system's.
    settings()->writestring("settings", "current printer", "Gone");
    TPrint again;
    EXPECT_EQ(again.printername(), CupsQueue::kQueue);
}

TEST_F(PrintTest, WithoutAPrinterTheDefaultsHold) {
    ASSERT_TRUE(queue().removeQueue());
    {
        TPrint p;
        EXPECT_EQ(p.name, "no printer");
        EXPECT_EQ(p.printername(), "");
        EXPECT_EQ(p.dpi, 300);
        EXPECT_DOUBLE_EQ(p.paperWidthMm, 210);
        EXPECT_DOUBLE_EQ(p.paperHeightMm, 297);
        EXPECT_EQ(p.PaperSizeCode, 9);
        EXPECT_FALSE(p.landscape);
        EXPECT_EQ(p.offsetX + p.offsetY, 0);
        EXPECT_EQ(p.currentPrinterPaperNames.count(), 0);
        EXPECT_EQ(p.startEX(2), nullptr);  // no job starts
        // A page bitmap is still made, at the default resolution.
        ASSERT_NE(p.StartBM(100, 50), nullptr);
        EXPECT_EQ(p.bm->width(), 1181);
    }
    ASSERT_TRUE(queue().addQueue());
}

TEST_F(PrintTest, PageBitmapPrintsOverTheWholePaper) {
    TPrint p;
    p.dotsPermm = 2;  // 50.8 dpi
    p.copies = 2;
    plat::Canvas* canvas = p.StartBM(210, 297);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(p.bm->width(), 420);
    EXPECT_EQ(p.bm->height(), 594);
    EXPECT_DOUBLE_EQ(p.printdpmm, 2);
    canvas->setBrushColour(0);
    canvas->fillRect({10, 10, 100, 100});
    p.PrintBM();
    EXPECT_FALSE(p.isPrinting);
    const Printed out = printed();
    EXPECT_EQ(out.pages, 2);  // two copies
    EXPECT_EQ(out.pageSize, "595 x 842");
    ASSERT_FALSE(out.images.empty());
    EXPECT_EQ(out.images[0], "420x594 51 image");  // the whole A4 page at 50.8 dpi, not as JPEG

    // The bitmap stays and is resized for the next page.
    const plat::Bitmap* kept = p.bm.get();
    ASSERT_NE(p.StartBM(100, 100), nullptr);
    EXPECT_EQ(p.bm.get(), kept);
    EXPECT_EQ(p.bm->width(), 200);
}

TEST_F(PrintTest, PageBitmapKeepsToTheResolutionAndByteLimits) {
    TPrint p;
    p.dotsPermm = 1200 / 25.4;  // lowered to MaxDPI 600
    ASSERT_NE(p.StartBM(210, 297), nullptr);
    EXPECT_EQ(p.bm->width(), 4961);
    EXPECT_EQ(p.bm->height(), 7016);
    // A0 at 600 dpi passes the 200 MiB: about 212 dpi.
    ASSERT_NE(p.StartBM(841, 1189), nullptr);
    EXPECT_EQ(p.bm->width(), 7032);
    EXPECT_EQ(p.bm->height(), 9941);
    EXPECT_NEAR(p.printdpmm, 8.3611, 5e-5);
    EXPECT_EQ(p.bm->pixel(7031, 9940), 0xFFFFFF);
    p.dotsPermm = 150 / 25.4;
    ASSERT_NE(p.StartBM(841, 1189), nullptr);
    EXPECT_DOUBLE_EQ(p.printdpmm, 150 / 25.4);
    // No bitmap for a page of no size.
    EXPECT_EQ(p.StartBM(0, 100), nullptr);
}

TEST_F(PrintTest, QuickPrintOfALandscapePage) {
    TPrint p;
    p.setlandscape(true);
    std::unique_ptr<plat::Bitmap> page = p.PageBitmap(2);
    EXPECT_EQ(page->width(), 594);
    EXPECT_EQ(page->height(), 420);
    ASSERT_NE(p.startEX(2), nullptr);
    EXPECT_TRUE(p.isPrinting);
    p.PrintBitmap({0, 0, page->width(), page->height()}, *page);
    EXPECT_TRUE(p.finish());
    EXPECT_EQ(p.canvas, nullptr);
    const Printed out = printed();
    EXPECT_EQ(out.pages, 1);
    // The paper goes through portrait, the landscape page turned onto it whole.
    EXPECT_EQ(out.pageSize, "595 x 842");
    ASSERT_FALSE(out.images.empty());
    EXPECT_EQ(out.images[0], "594x420 51 image");
}

TEST_F(PrintTest, AnAbortedJobPrintsNothing) {
    TPrint p;
    p.dotsPermm = 1;
    ASSERT_NE(p.StartBM(210, 297), nullptr);
    p.aborted = true;
    p.PrintBM();
    ASSERT_NE(p.startEX(1), nullptr);
    p.PrintBitmap({0, 0, 10, 10}, *p.bm);
    EXPECT_FALSE(p.finish());
    EXPECT_FALSE(p.isPrinting);
    EXPECT_TRUE(queue().waitForJobs());
    EXPECT_FALSE(fs::exists(queue().output()));
}

TEST_F(PrintTest, DebugShowsThePageInsteadOfPrintingIt) {
    std::vector<std::string> opened;
    const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    std::string first;
    {
        TPrint p;
        p.debug = true;
        p.dotsPermm = 1;
        ASSERT_NE(p.StartBM(50, 40), nullptr);
        EXPECT_EQ(p.bm->pixel(0, 0), 0);  // the debug border
        p.PrintBM();
        ASSERT_EQ(opened.size(), 1u);
        first = opened[0];
        EXPECT_EQ(fs::path(first).parent_path(), fs::path(os->getTempDir()).parent_path());
        plat::Bitmap shown;
        ASSERT_TRUE(shown.loadFromBmpFile(first));
        EXPECT_EQ(shown.width(), 50);
        EXPECT_EQ(shown.height(), 40);
        p.displayBM();
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_NE(opened[1], first);
        EXPECT_FALSE(fs::exists(first));  // the next picture removes the last
    }
    EXPECT_FALSE(fs::exists(opened[1]));  // and the manager's end its own
    plat::setShellHook(previous);
    EXPECT_TRUE(queue().waitForJobs());
    EXPECT_FALSE(fs::exists(queue().output()));
}

TEST_F(PrintTest, SetUpDialogRefreshesWhenConfirmed) {
    TPrint p;
    const plat::PrintSetupHook previous = plat::setPrintSetupHook([](plat::Printer& printer) {
        printer.setLandscape(true);
        return true;
    });
    EXPECT_TRUE(p.setUp());
    EXPECT_TRUE(p.landscape);
    plat::setPrintSetupHook([](plat::Printer&) { return false; });
    EXPECT_FALSE(p.setUp());
    plat::setPrintSetupHook(previous);
}

TEST_F(PrintTest, ABitmapBudgetBeyondFourGibibytesIsClampedAndReported) {
    settings()->writeInteger("settings", "max printer bitmap size", 5000);
    settings()->writeInteger("settings", "max printer dpi", 300);
    TreportRecorder recorder;
    TPrint p;
    EXPECT_EQ(p.MaximumBitmapSize, 4095u * 1048576u);
    EXPECT_EQ(p.MaxDPI, 300);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::warning);
    EXPECT_NE(recorder.reports[0].text.find("5000"), std::string::npos);
}

}  // namespace
