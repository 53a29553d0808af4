// The page layout view's run on a real display: the Page tab, an A4 portrait page chosen
// under "Page setup", the page saved by the tab's "Save image" and by the File menu's "Save
// current view as", and printed by the macro command "print" with its furniture to the tests'
// own CUPS queue; pdfinfo and pdfimages read the three files in one sweep.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/checker_run.h"
#include "print_desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

struct PdfPage {
    int pages = 0;
    double width = 0, height = 0;  // points
    int imageWidth = 0, imageHeight = 0;  // the first image's pixels
};

// Each file's page count, first page size and first image, from one pdfinfo and pdfimages
// sweep.
std::vector<PdfPage> pdfPages(const std::vector<std::string>& files) {
    std::vector<std::string> arguments = {
        "-c",
        "for f; do pdfinfo \"$f\" | "
        "sed -n 's/^Pages: */pages /p;s/^Page size: *\\([0-9.]*\\) x \\([0-9.]*\\).*/size \\1 \\2/p'; "
        "pdfimages -list \"$f\" | awk 'NR == 3 {print \"image\", $4, $5}'; echo end; done",
        "sh"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::string out;
    plat::testing::runChecker("sh", arguments, out);
    std::istringstream lines(out);
    std::vector<PdfPage> pages(1);
    std::string line, word;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        PdfPage& p = pages.back();
        words >> word;
        if (word == "pages") words >> p.pages;
        if (word == "size") words >> p.width >> p.height;
        if (word == "image") words >> p.imageWidth >> p.imageHeight;
        if (word == "end") pages.emplace_back();
    }
    pages.pop_back();
    return pages;
}

constexpr double kPointsPerMm = 72 / 25.4;

class PagePrintDesktopTest : public PrintingDesktopTest {};

TEST_F(PagePrintDesktopTest, ThePageSavedAndPrintedFromThePageTabKeepsItsSize) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ASSERT_TRUE(queue().started()) << queue().failure;
    fs::remove(queue().output());
    const std::string a = drawing("a.dra"), saved = path("page.pdf"), menu = path("menu.pdf"),
                      printed = path("printed.pdf"), t = path("t.geo");
    // Pages at 100 dpi keep the run quick; their sizes in points do not depend on it.
    const std::string channel =
        startPrinting({{"settings", "max printer dpi", "100"}, {"preferences", "image dpi", "100"}});
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
    ASSERT_TRUE(findMainWindow());
    // The tool column on a screen of 1000 pixels: the tab strip at its top ("Page" the second
    // tab), then on the Page tab the four tool buttons, "Page setup" below them and, lower,
    // "Print" and "Save image". Page setup's list opens under it, 20 pixels a row: the
    // current printer's paper both ways, A5 both ways, then A4 portrait.
    xdotool(click(53, 13));
    ASSERT_NE(dropDown(window, 50, 157).id, 0) << "the page setup list did not drop down";
    ASSERT_TRUE(pointAtMenuRow(0, 4, true));
    // "Save image": the desktop's save dialogue, its name field focused.
    xdotool(click(52, 309));
    ASSERT_FALSE(windowNamed("^Save As$").id.empty());
    xdotool("type --delay 20 '" + saved + "'");  // type takes every word after it as text
    xdotool("key Return");
    ASSERT_TRUE(written(saved));
    // File, "Save current view as" (the fifteenth row) and its second item, "Save as PDF file":
    // the image size page, confirmed at the page's own size with its OK at the bottom right;
    // then the program's own picker, in the folder "Save image" used; its name edit and
    // "Create new file" lie at its bottom right.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{13, 8}, 1})) << "the File menu did not show";
    const Shown size = windowNamed("^Define extent of image$");
    ASSERT_FALSE(size.id.empty());
    xdotool(clickIn(size.id, size.width - 20, size.height - 12));
    const Shown dialog = windowNamed("^Save as PDF file$");
    ASSERT_FALSE(dialog.id.empty());
    const int w = dialog.width, h = dialog.height;
    xdotool(clickIn(dialog.id, w - 215, h - 41) + "key ctrl+a");
    xdotool("type --delay 20 menu.pdf");
    xdotool(clickIn(dialog.id, w - 37, h - 13));
    ASSERT_TRUE(written(menu));
    // The page with its furniture on the queue's printer.
    EXPECT_EQ(send(channel, std::string("command=print,with furniture=yes,printer=") + CupsQueue::kQueue, 60000), 1);
    ASSERT_TRUE(queue().waitForJobs());
    ASSERT_TRUE(written(queue().output()));
    fs::copy_file(queue().output(), printed);
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    TQVini settings(config + "Quorvale4.ini", true);
    EXPECT_EQ(settings.readString("preferences", "show layout", ""), "yes") << "the page view was shown";

    // The project's page, A4 portrait, in points.
    TQVini project(t, true);
    const double width = project.readFloatUK("version 4 project", "paper width", 0) * kPointsPerMm;
    const double height = project.readFloatUK("version 4 project", "paper height", 0) * kPointsPerMm;
    EXPECT_NEAR(width, 595.3, 0.5);
    EXPECT_NEAR(height, 841.9, 0.5);
    const std::vector<PdfPage> pages = pdfPages({saved, printed, menu});
    ASSERT_EQ(pages.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(pages[i].pages, 1) << i;
        EXPECT_NEAR(pages[i].width, width, 1) << i;
        EXPECT_NEAR(pages[i].height, height, 1) << i;
        ASSERT_GT(pages[i].imageWidth, 0) << i;
        EXPECT_NEAR(double(pages[i].imageHeight) / pages[i].imageWidth, height / width, 0.01)
            << "the page whole, " << i;
    }
    EXPECT_NEAR(pages[0].imageWidth, width / 72 * 100, 2) << "saved at the image resolution";
    EXPECT_NEAR(pages[1].imageWidth, width / 72 * 100, 2) << "printed at the printer's";
    // The menu's PDF item: a page image 277 mm wide, the page's shape kept.
    EXPECT_EQ(pages[2].pages, 1);
    EXPECT_NEAR(pages[2].width, 277 * kPointsPerMm, 1);
    EXPECT_NEAR(pages[2].height, 277 * kPointsPerMm * height / width, 2);
}

}  // namespace
