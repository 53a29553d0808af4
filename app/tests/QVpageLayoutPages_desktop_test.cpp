// The furniture pages on a real display, through the Page tab's tools and the item edit
// dialog: a scale bar's third design and a text item typed at 12 points, saved and the page
// printed to the tests' own CUPS queue (pdftoppm shows the bar); then each tab of a legend
// and of the map box with one value changed (two styles chosen for the legend, the full
// collar with latitude and longitude), as the saved sections hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "platform/testing/checker_run.h"
#include "print_desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The furniture sections of a project file, in order, as their lines.
std::vector<Lines> furnitureSections(const std::string& file) {
    TQVini ini(file, true);
    std::vector<Lines> sections;
    for (int n = 1; ini.sectionExists("furniture " + std::to_string(n)); ++n) {
        TStringList lines;
        ini.ReadSectionValues("furniture " + std::to_string(n), lines);
        sections.emplace_back();
        for (int i = 0; i < lines.count(); ++i) sections.back().push_back(lines[i]);
    }
    return sections;
}

std::string keyValue(const Lines& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return "";
}

// The first section of the type; empty when there is none.
Lines sectionOfType(const std::vector<Lines>& sections, const std::string& type) {
    for (const Lines& s : sections)
        if (keyValue(s, "type") == type) return s;
    return {};
}

double mm(const Lines& lines, const std::string& key) {
    const std::string v = keyValue(lines, key);
    return v.empty() ? 0 : std::stod(v);
}

// A grey page image of pdftoppm (P5): its size and bytes.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
    int at(int x, int y) const { return static_cast<unsigned char>(pixels[std::size_t(y) * width + x]); }
};

Grey readPgm(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Grey g;
    in >> magic >> g.width >> g.height >> maxval;
    in.get();
    g.pixels.assign(std::istreambuf_iterator<char>(in), {});
    if (magic != "P5" || g.pixels.size() < std::size_t(g.width) * g.height) return {};
    return g;
}

class LayoutPagesDesktopTest : public PrintingDesktopTest {
protected:
    // A box of 200 x 60 pixels dragged from (x, y) with the Furniture tool, the row of the
    // menu of new types chosen at its middle (20 pixels a row): the item's dialog.
    bool newItem(int x, int y, int row, const std::string& caption) {
        xdotool(drag(x, y, x + 200, y + 60));
        if (!pointAtMenuRow(0, row, true)) return false;
        dialog = windowNamed("^Edit furniture: " + caption + "$");
        return !dialog.id.empty();
    }
    // The Page tab, then its first tool, Furniture, each once the program has handled it.
    bool furnitureTool() { return answered(channel, tapIn(window, 53, 13)) && answered(channel, tapIn(window, 50, 39)); }
    // With the Edit tool, a click inside the item opens its dialog.
    bool editItem(int x, int y, const std::string& caption) {
        if (!answered(channel, tapIn(window, 50, 65))) return false;
        xdotool(tapIn(window, x, y));
        dialog = windowNamed("^Edit furniture: " + caption + "$");
        return !dialog.id.empty();
    }
    // The tab of the dialog's strip at x, its page built.
    void tab(int x) { EXPECT_TRUE(answered(channel, tapIn(dialog.id, x, 14))) << "tab at " << x; }
    // A click at (x, y) of the dialog (a box ticked, an edit entered) and the keys typed, handled.
    void inDialog(int x, int y, const std::string& keys = "") {
        EXPECT_TRUE(answered(channel, tapIn(dialog.id, x, y) + keys)) << "click at " << x << ", " << y;
    }
    // OK at the dialog's bottom right; true once it has closed.
    bool ok() {
        xdotool(tapIn(dialog.id, dialog.width - 14, dialog.height - 12));
        return gone("^Edit furniture");
    }

    Shown dialog;
    std::string channel;
};

TEST_F(LayoutPagesDesktopTest, AScaleBarsThirdDesignAndATwelvePointTextAreSavedAndTheBarPrinted) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ASSERT_TRUE(queue().started()) << queue().failure;
    fs::remove(queue().output());
    const std::string t = path("t.geo"), printed = path("printed.pdf");
    channel = startPrinting({{"settings", "max printer dpi", "100"}});
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    // The Furniture tool; the boxes inside the blank project's map box. The scale bar is the
    // menu's second row, the text its third.
    ASSERT_TRUE(furnitureTool());
    const int x = width / 2 - 100, y = height / 3 - 50;
    ASSERT_TRUE(newItem(x, y, 1, "Scale bar"));
    // The Style tab's design list below the italic box, 60 pixels an entry: the third.
    inDialog(200, 145 + 2 * 60 + 30);
    ASSERT_TRUE(ok());
    ASSERT_TRUE(newItem(x, y + 150, 2, "Text"));
    // The Style tab's editor, then its size box's list, which opens on its 12 points.
    inDialog(200, 200, "type --delay 30 Hello");
    ASSERT_NE(dropDown(dialog.id, 147, 61).id, 0) << "the size list did not drop down";
    xdotool("key Return");
    ASSERT_TRUE(ok());
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, std::string("command=print,with furniture=yes,printer=") + CupsQueue::kQueue, 60000), 1);
    ASSERT_TRUE(queue().waitForJobs());
    ASSERT_TRUE(written(queue().output()));
    fs::copy_file(queue().output(), printed);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));

    const std::vector<Lines> saved = furnitureSections(t);
    const Lines map = sectionOfType(saved, "map"), bar = sectionOfType(saved, "scale bar"),
                text = sectionOfType(saved, "text");
    ASSERT_FALSE(bar.empty());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(keyValue(bar, "scale type"), "1") << "the third design";
    EXPECT_EQ(keyValue(text, "font size"), "4.23") << "12 points in millimetres";
    EXPECT_NE(keyValue(text, "data").find("48656C6C6F"), std::string::npos) << "Hello in the text's RTF";

    // The printed page at 50 dots an inch: ink within the scale bar's box, inside the map box.
    ASSERT_EQ(keyValue(bar, "parent"), "0");
    std::string out;
    ASSERT_TRUE(plat::testing::runChecker("pdftoppm", {"-r", "50", "-gray", "-singlefile", printed, path("page")}, out))
        << out;
    const Grey page = readPgm(path("page.pgm"));
    ASSERT_GT(page.width, 0);
    const double px = 50 / 25.4;
    // The landscape page prints turned onto the portrait sheet: its left edge at the bottom.
    TQVini project(t, true);
    const double paperWidth = project.readFloatUK("version 4 project", "paper width", 0);
    ASSERT_GT(paperWidth, project.readFloatUK("version 4 project", "paper height", 0));
    ASSERT_LT(page.width, page.height);
    const double barLeft = mm(map, "left mm") + mm(bar, "left mm"), barTop = mm(map, "top mm") + mm(bar, "top mm");
    const int left = int(barTop * px), right = int((barTop + mm(bar, "height mm")) * px);
    const int top = int((paperWidth - barLeft - mm(bar, "width mm")) * px), bottom = int((paperWidth - barLeft) * px);
    ASSERT_LT(right, page.width);
    ASSERT_LT(bottom, page.height);
    int dark = 0;
    for (int yy = top; yy < bottom; ++yy)
        for (int xx = left; xx < right; ++xx) dark += page.at(xx, yy) < 128;
    EXPECT_GT(dark, 20) << "the bar and its labels";
}

// A suite of its own, so that it runs beside the other.
class ItemTabsDesktopTest : public LayoutPagesDesktopTest {};

TEST_F(ItemTabsDesktopTest, EachTabOfALegendAndOfTheMapBoxKeepsTheValueChangedOnIt) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string t = path("t.geo");
    startProgram(display.name());
    channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    ASSERT_TRUE(furnitureTool());
    const int x = width / 2 - 100, y = height / 3 - 50;
    // The legend, the menu's seventh row: its tabs Option, Legend items and Legend style.
    ASSERT_TRUE(newItem(x, y, 6, "Legend"));
    ASSERT_TRUE(ok());
    ASSERT_TRUE(editItem(x + 100, y + 20, "Legend"));
    tab(23);  // Option: only the dynamic legend is open without predefined legends
    tab(82);
    inDialog(12, 188);  // "Show text" off
    // "Show only styles selected below", the open list's second row; then the polygon and
    // point styles ticked.
    ASSERT_TRUE(chooseFromDropDown(dialog.id, 200, 89, 16 + 8)) << "the option list did not drop down";
    inDialog(250, 140, tapIn(dialog.id, 250, 220));
    tab(152);
    inDialog(115, 48, "type --delay 30 Key");
    ASSERT_TRUE(ok());
    // The map box, clear of the legend: Collar, Grid and Margin text.
    ASSERT_TRUE(editItem(x + 300, y + 150, "Map"));
    inDialog(30, 108);  // "Full collar with lat/long"
    tab(58);
    inDialog(12, 34);  // "Show grid"
    tab(107);
    inDialog(124, 52, "type --delay 30 North");
    xdotool("sleep 0.8");  // a margin text takes its change 500 ms after the last key
    ASSERT_TRUE(ok());
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));

    const std::vector<Lines> saved = furnitureSections(t);
    const Lines legend = sectionOfType(saved, "legend"), map = sectionOfType(saved, "map");
    ASSERT_FALSE(legend.empty());
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(keyValue(legend, "text"), "no") << "Legend items";
    EXPECT_EQ(keyValue(legend, "title"), "Key") << "Legend style";
    EXPECT_EQ(keyValue(legend, "option"), "selected") << "Legend items";
    EXPECT_EQ(keyValue(legend, "styles"), "1,20001") << "Legend items";
    EXPECT_EQ(keyValue(map, "collar type"), "5") << "Collar";
    EXPECT_EQ(keyValue(map, "with grid"), "yes") << "Grid";
    EXPECT_EQ(keyValue(map, "top left text"), "North") << "Margin text";
}

}  // namespace
