// The navigation buttons panel on a real display: a project whose panel holds a zoom button
// shows it over the map's bottom right corner, where a click zooms in; Navigate › "Edit
// navigation buttons" lists the project's button, a button added and renamed there is the
// panel's, and the project saved after it keeps both.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"

namespace {

class ButtonsDesktopTest : public DesktopTest {
protected:
    // The project saved to a new file.
    std::string saved(const std::string& channel, const std::string& name) {
        const std::string file = path(name);
        EXPECT_EQ(send(channel, "command=save project,filename=" + file), 1);
        EXPECT_TRUE(written(file));
        return file;
    }
    static double metresPerPixel(const std::string& file) {
        return TQVini(file, true).readFloatUK("map 1", "metres per pixel", -1);
    }
};

TEST_F(ButtonsDesktopTest, APanelButtonZoomsAndTheEditorAddsAButtonThatIsSaved) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    const std::string tour = saved(channel, "tour.geo");
    writeFileBytes(tour, readFileBytes(tour) + "\r\n[button panel]\r\nalign=bottom right\r\ntitle=Tour\r\nbutton 1=Closer|command=zoom relative,factor=2\r\n");
    EXPECT_EQ(send(channel, "command=load project,filename=" + tour), 1);
    const double before = metresPerPixel(saved(channel, "before.geo"));

    // The panel's one button lies 8 px in from the view's corner, itself 4 px in the panel.
    xdotool(clickIn(window, width - 22, height - 22));
    EXPECT_EQ(send(channel, ""), 1);
    const double after = metresPerPixel(saved(channel, "after.geo"));
    EXPECT_NEAR(after, before / 2, before / 1000) << "the panel's button did not zoom in";

    // Navigate (the second menu), its twelfth row "Edit navigation buttons" below three
    // separators. On the page (1, 2 in the dialog): "Add button" at 8, 332, the caption edit
    // from 106, 356; OK at the right of the button row.
    xdotool(click(kBar + 46, 10));
    ASSERT_TRUE(pointAtMenuRow(0, 11, true, 20, 6)) << "the Navigate menu did not show";
    const Shown dialog = windowNamed("^Edit navigation buttons panel$");
    ASSERT_FALSE(dialog.id.empty()) << "the editor did not show";
    xdotool(clickIn(dialog.id, 29, 344) + clickIn(dialog.id, 200, 368) + "key ctrl+a");
    xdotool("type --delay 40 Castle");  // type takes every word after it
    xdotool(clickIn(dialog.id, dialog.width - 16, dialog.height - 12));
    EXPECT_TRUE(gone("^Edit navigation buttons panel$"));

    const std::string edited = saved(channel, "edited.geo");
    TQVini project(edited, true);
    EXPECT_EQ(project.readString("button panel", "title", ""), "Tour");
    EXPECT_EQ(project.readString("button panel", "button 1", ""), "Closer|command=zoom relative,factor=2");
    EXPECT_EQ(project.readString("button panel", "button 2", ""), "Castle|");
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
