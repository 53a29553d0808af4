// The print dialog, the orientation dialog, the image size page and the custom page size on
// a real display: an A3 landscape page printed from the Page tab's "Print" through the print
// dialog with its middle pane clicked off (one job of two pages to the tests' own CUPS
// queue, read by pdfinfo); the map turned on the dial of the status bar's north arrow (the
// rotation the project then saves); the page saved as a bitmap 2000 pixels wide (gdalinfo);
// and a custom page of 300 x 200 mm (the paper size the project then saves).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/testing/checker_run.h"
#include "print_desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

class PrintDialogDesktopTest : public PrintingDesktopTest {
protected:
    // A dialog's OK button: the rightmost of its bottom row.
    static std::string okOf(const Shown& dialog) { return tapIn(dialog.id, dialog.width - 20, dialog.height - 12); }
    // The file's first value of the key in the output of the checker line.
    static std::string valueOf(const std::string& output, const std::string& key) {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(key, 0) == 0) return line.substr(key.size());
        return "";
    }
};

TEST_F(PrintDialogDesktopTest, PanesPrintAsOneJobTheDialTurnsTheMapTheImageTakesItsWidthAndTheCustomPageItsSize) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ASSERT_TRUE(queue().started()) << queue().failure;
    fs::remove(queue().output());
    const std::string a = drawing("a.dra"), printed = path("printed.pdf"), t = path("t.geo");
    const std::string channel = startPrinting({{"settings", "max printer dpi", "100"}});
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=add layer,filename=" + a), 1);
    ASSERT_TRUE(findMainWindow());
    // The Page tab, "Page setup" and its eighth row, A3 landscape (rows of 20 pixels from the
    // printer's own paper both ways, A5 both ways, A4 both ways, A3 portrait).
    ASSERT_TRUE(answered(channel, tapIn(window, 53, 13)));
    ASSERT_NE(dropDown(window, 50, 157).id, 0) << "the page setup list did not drop down";
    ASSERT_TRUE(pointAtMenuRow(0, 7, true));
    // "Print": the print dialog, the page image fitted right of 300 pixels into 390 x 280 at
    // 0.93 pixels a millimetre: the middle pane alone between 210 and 400 mm of the page's 420.
    xdotool(tapIn(window, 52, 285));
    const Shown print = windowNamed("^Print map$");
    ASSERT_FALSE(print.id.empty());
    ASSERT_TRUE(answered(channel, tapIn(print.id, 1 + 300 + 283, 2 + 150)));
    xdotool(okOf(print));
    ASSERT_TRUE(gone("^Print map$"));
    ASSERT_TRUE(queue().waitForJobs());
    ASSERT_TRUE(written(queue().output()));
    fs::copy_file(queue().output(), printed);

    // The status bar's north arrow: right of the menu bar (141 pixels on this screen) and the
    // status bar's scale (320), 21 pixels square; then the dial: a click left of its centre
    // (100, 124 in the page) turns the map's left side up.
    xdotool(tapIn(window, kBar + 141 + 320 + 11, 10));
    const Shown north = windowNamed("^Orientation$");
    ASSERT_FALSE(north.id.empty());
    ASSERT_TRUE(answered(channel, tapIn(north.id, 1 + 40, 2 + 124)));
    xdotool(okOf(north));
    ASSERT_TRUE(gone("^Orientation$"));

    // File's "Save current view as" (its fourteenth row, at 301 on this screen) and, on the
    // Page tab, its first choice "Save as bitmap": the image size page with the page's width
    // at the printer's resolution; 2000 typed, OK; then our file dialogue.
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{13, 8}, 0})) << "the File menu did not show";
    const Shown size = windowNamed("^Define extent of image$");
    ASSERT_FALSE(size.id.empty());
    ASSERT_TRUE(answered(channel, tapIn(size.id, 150, 18) + "key ctrl+a type --delay 20 2000"));
    xdotool(okOf(size));
    const Shown picker = windowNamed("^Save as bitmap image$");
    ASSERT_FALSE(picker.id.empty()) << "the file dialogue did not show";
    EXPECT_EQ(send(channel, ""), 1);  // answered once the dialogue's own loop runs
    ASSERT_TRUE(answered(channel, tapIn(picker.id, 500, picker.height - 43) + "type --delay 20 page.bmp"));
    xdotool(tapIn(picker.id, picker.width - 30, picker.height - 13));
    const std::string image = home + "/Documents/My Maps/page.bmp";
    ASSERT_TRUE(written(image));

    // "Page setup"'s list shows ten of its 25 rows; the wheel turned past its end shows the
    // last, "Custom", as the tenth (clicked once the program has handled the turns): the
    // custom page size, 300 x 200 typed.
    ASSERT_NE(dropDown(window, 50, 157).id, 0) << "the page setup list did not drop down";
    ASSERT_TRUE(answered(channel, "mousemove --window " + window + " 80 300 sleep 0.1 click --repeat 20 --delay 20 5 "));
    xdotool(tapIn(window, 80, 169 + 9 * 20 + 10));
    const Shown custom = windowNamed("^Custom page size$");
    ASSERT_FALSE(custom.id.empty());
    ASSERT_TRUE(answered(channel, tapIn(custom.id, 125, 18) + "key ctrl+a type --delay 20 300"));
    ASSERT_TRUE(answered(channel, tapIn(custom.id, 125, 42) + "key ctrl+a type --delay 20 200"));
    xdotool(okOf(custom));
    ASSERT_TRUE(gone("^Custom page size$"));

    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));

    std::string out;
    plat::testing::runChecker("sh", {"-c", "pdfinfo \"$1\" | sed -n 's/^Pages: */pages=/p'", "sh", printed}, out);
    EXPECT_EQ(valueOf(out, "pages="), "2") << out;
    EXPECT_NE(readFileBytes(t).find("rotation=-90.0"), std::string::npos);
    TQVini saved(t, true);
    EXPECT_DOUBLE_EQ(saved.readFloat("version 4 project", "paper width", 0), 300);
    EXPECT_DOUBLE_EQ(saved.readFloat("version 4 project", "paper height", 0), 200);
    ASSERT_TRUE(plat::testing::runChecker("gdalinfo", {image}, out)) << out;
    EXPECT_NE(out.find("Size is 2000, 1414"), std::string::npos) << out;
}

}  // namespace
