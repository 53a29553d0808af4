// Page templates on a real display: a project's layout saved from the File menu as a page
// template, then imported from the menu's recent templates into a blank project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_fixture.h"

namespace {

// The lines of one section of a file.
std::vector<std::string> sectionLines(const std::string& file, const std::string& section) {
    TQVini ini(file, true);
    TStringList list;
    ini.ReadSectionValues(section, list);
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
    return lines;
}

// A suite of its own, so that it runs beside the others.
class TemplatesDesktopTest : public DesktopTest {};

TEST_F(TemplatesDesktopTest, ALayoutSavedAsATemplateImportsIntoABlankProject) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string p = path("p.geo"), loaded = path("loaded.geo"), t = path("t.geo");
    const std::string layout = home + "/Documents/My Maps/layout.QVpage";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    // A project whose map box holds a legend.
    EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
    std::string text = readFileBytes(p);
    const std::size_t boxes = text.find("boxes=1\r\n");
    ASSERT_NE(boxes, std::string::npos);
    text.replace(boxes, 9, "boxes=2\r\n");
    text += "[furniture 2]\r\ntype=legend\r\nparent=0\r\nleft mm=5.00\r\ntop mm=6.00\r\nwidth mm=40.00\r\n"
            "height mm=50.00\r\nopacity=100\r\npanel colour=yellow\r\nauto height=no\r\n\r\n";
    writeFileBytes(p, text);
    EXPECT_EQ(send(channel, "command=load project,filename=" + p), 1);
    EXPECT_EQ(send(channel, "command=save project,filename=" + loaded), 1);  // its items as the program keeps them
    ASSERT_TRUE(findMainWindow());
    // The Page tab (the tool column's second tab), then File (right of the tool column) and
    // "Save layout as page template", its twelfth row: rows of 20 px, separators of 2.
    xdotool(click(53, 13));
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{11, 6}})) << "the File menu did not show";
    // The program's own picker in "My Maps" of a new user: its name edit and "Create new
    // file" lie at its bottom right.
    const Shown picker = windowNamed("^Save as page template$");
    ASSERT_FALSE(picker.id.empty()) << "the file dialogue did not show";
    EXPECT_EQ(send(channel, ""), 1);  // answered once the dialogue's own loop runs
    xdotool(clickIn(picker.id, picker.width - 215, picker.height - 41) + "key ctrl+a");
    xdotool("type --delay 20 layout.QVpage");  // type takes every word after it as text
    xdotool(clickIn(picker.id, picker.width - 37, picker.height - 13));
    ASSERT_TRUE(written(layout)) << "no template saved";

    // A blank project, then "Import page template": its sub-menu lists Browse, a separator
    // and the template just saved.
    EXPECT_EQ(send(channel, "command=load project"), 1);
    ASSERT_TRUE(chooseFromMenuBar(kBar + 11, {{12, 6}, {1, 2}})) << "the File menu did not show";
    EXPECT_EQ(send(channel, "command=save project,filename=" + t), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    for (const char* section : {"furniture 1", "furniture 2"})
        EXPECT_EQ(sectionLines(t, section), sectionLines(loaded, section)) << section;
    ASSERT_GT(sectionLines(t, "furniture 2").size(), 1u);
    EXPECT_EQ(sectionLines(t, "furniture 2")[1], "parent=0");
    EXPECT_TRUE(sectionLines(t, "furniture 3").empty());
}

}  // namespace
