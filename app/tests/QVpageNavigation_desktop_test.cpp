// The Navigate menu's dialogs and the map view's editors on a real display: a coordinate
// typed as a grid reference with a marker, a location saved to a gazetteer and gone to again,
// the marker renamed in its editor; and, in a suite of its own, a vertex of a live line
// deleted in the vertex editor, the line found again by the object finder and a layer's point
// by its ID; each checked in the project file saved after it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

class NavigationDesktopTest : public DesktopTest {
protected:
    // Navigate (the second menu) and its row at y: rows of 20 px from 31, a separator 2 px.
    void navigate(MenuRow row) { ASSERT_TRUE(chooseFromMenuBar(kBar + 46, {row})) << "the Navigate menu did not show"; }
    // The project saved to a new file, read back.
    std::string saved(const std::string& channel, const std::string& name) {
        const std::string file = path(name);
        EXPECT_EQ(send(channel, "command=save project,filename=" + file), 1);
        EXPECT_TRUE(written(file));
        return file;
    }
    static double number(const std::string& file, const std::string& key) {
        return TQVini(file, true).readFloatUK("map 1", key, -1);
    }
    // The "[markers]" line of the first marker after its index: x,y,"caption",...
    static std::string firstMarker(const std::string& file) {
        const TQVini project(file, true);
        const TStringList* lines = project.getSection("markers");
        if (!lines || lines->count() == 0) return "<none>";
        const std::string& line = (*lines)[0];
        return line.substr(line.find('=') + 1);
    }
    // The dialog's OK (at the right of its button row) and third button (at its left).
    std::string ok(const Shown& w) const { return clickIn(w.id, w.width - 16, w.height - 12); }
    std::string third(const Shown& w) const { return clickIn(w.id, 20, w.height - 12); }
    // A line of three vertices drawn with the line tool below the middle of the window, read
    // back from the project saved after it: its vertices and the view's metres a pixel.
    struct DrawnLine {
        int cx = 0, ly = 0;  // the middle vertex's pixel
        xyrec a, b;          // the first and middle vertices
        double mp = 0;
        std::string project;
    };
    DrawnLine drawLine(const std::string& channel) {
        DrawnLine d;
        EXPECT_EQ(send(channel, "command=tool,tool=line"), 1);
        d.cx = width / 2;
        d.ly = height / 2 + 120;
        // the left clicks fall on three points, so only the closing right click waits out a double click
        xdotool(clickIn(window, d.cx - 100, d.ly) + clickIn(window, d.cx, d.ly) + clickIn(window, d.cx + 100, d.ly) +
                click(d.cx + 100, d.ly, 3));
        EXPECT_EQ(send(channel, ""), 1);
        d.project = saved(channel, "first.geo");
        TgobArray live;
        if (!liveLayerOf(d.project, live) || live.getcount() != 1 || live.getItem(0)->xy[0].size() != 3) return d;
        d.a = live.getItem(0)->xy[0][0];
        d.b = live.getItem(0)->xy[0][1];
        d.mp = (d.b.x - d.a.x) / 100;
        return d;
    }
    // Text typed into the edit at (x, y) of the dialog, replacing what it held (xdotool's
    // "type" takes the rest of its command line, so it comes last). The clicks after it reach
    // the program behind the keys.
    void typeInto(const Shown& w, int x, int y, const std::string& text) const {
        xdotool(clickIn(w.id, x, y) + "key End key --repeat 24 BackSpace sleep 0.2 type --delay 60 '" + text + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
};

TEST_F(NavigationDesktopTest, ACoordinateWithAMarkerAGazetteerLocationAndTheMarkerEditor) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());

    // "Go to coordinate": the reference typed into its row (170 px in, 112 down the page,
    // the page at (1, 2)), "Place marker on go to" ticked, OK.
    navigate(1);
    const Shown coord = windowNamed("^Go to coordinate$");
    ASSERT_FALSE(coord.id.empty()) << "the dialog did not show";
    typeInto(coord, 1 + 170 + 40, 2 + 112 + 10, "TQ 300 800");
    xdotool(clickIn(coord.id, 1 + 16, 2 + 140 + 8) + ok(coord));
    EXPECT_TRUE(gone("^Go to coordinate$"));

    // A line to find the view's pixels by.
    const DrawnLine line = drawLine(channel);
    ASSERT_GT(line.mp, 0);
    const std::string& first = line.project;
    EXPECT_EQ(number(first, "centre x"), 530000);
    EXPECT_EQ(number(first, "centre y"), 180000);
    const std::string marker = firstMarker(first);
    EXPECT_EQ(marker.rfind("530000,180000,\"1\",", 0), 0u) << marker;
    EXPECT_NE(marker.find("yellow"), std::string::npos) << marker;
    const int mx = line.cx + static_cast<int>(std::lround((530000 - line.b.x) / line.mp));
    const int my = line.ly - static_cast<int>(std::lround((180000 - line.b.y) / line.mp));

    // "Save location to gazetteer" as "home" (its name edit at the page's top), away, and
    // "Go to gazetteer location" with the first row chosen.
    navigate({7, 4});
    const Shown save = windowNamed("^Save location to gazetteer$");
    ASSERT_FALSE(save.id.empty());
    typeInto(save, 1 + 60, 2 + 26, "home");
    xdotool(ok(save));
    EXPECT_TRUE(gone("^Save location to gazetteer$"));
    EXPECT_EQ(send(channel, "command=goto,x=400000,y=300000"), 1);
    navigate({8, 4});
    const Shown go = windowNamed("^Go to gazetteer location$");
    ASSERT_FALSE(go.id.empty());
    xdotool(clickIn(go.id, 1 + 30, 2 + 56 + 8) + ok(go));
    EXPECT_TRUE(gone("^Go to gazetteer location$"));
    const std::string back = saved(channel, "back.geo");
    EXPECT_EQ(number(back, "centre x"), 530000);
    EXPECT_EQ(number(back, "centre y"), 180000);
    EXPECT_NE(TQVini(back, true).readString("gazetteer:" + std::string("Default gazetteer"), "home", ""), "");

    // The edit tool's click on the marker opens its editor: renamed "M1", OK.
    EXPECT_EQ(send(channel, "command=tool,tool=edit"), 1);
    xdotool(click(mx, my));
    const Shown edit = windowNamed("^Edit marker$");
    ASSERT_FALSE(edit.id.empty()) << "the marker editor did not show";
    typeInto(edit, 1 + 100, 2 + 18, "M1");
    xdotool(ok(edit));
    EXPECT_TRUE(gone("^Edit marker$"));
    const std::string renamed = saved(channel, "renamed.geo");
    EXPECT_EQ(firstMarker(renamed).rfind("530000,180000,\"M1\",", 0), 0u) << firstMarker(renamed);

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

// A suite of its own, so that it runs beside the other.
class FindersDesktopTest : public NavigationDesktopTest {};

TEST_F(FindersDesktopTest, AVertexDeletedInItsEditorAndTheLineFoundByTheFinderAndAPointByItsId) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(findMainWindow());
    const DrawnLine line = drawLine(channel);
    ASSERT_GT(line.mp, 0);
    const int cx = line.cx, ly = line.ly;
    const xyrec b = line.b;
    const double mp = line.mp;

    // With the line tool (no line under way), a right click on the line's middle vertex
    // opens the vertex editor in place of the menu: "Delete vertex".
    EXPECT_EQ(send(channel, "command=tool,tool=line"), 1);
    xdotool(hover(cx, ly) + click(cx, ly, 3));
    const Shown vertex = windowNamed("^Edit vertex$");
    ASSERT_FALSE(vertex.id.empty()) << "the vertex editor did not show";
    xdotool(third(vertex));
    EXPECT_TRUE(gone("^Edit vertex$"));
    const std::string deleted = saved(channel, "deleted.geo");
    TgobArray after;
    ASSERT_TRUE(liveLayerOf(deleted, after));
    ASSERT_EQ(after.getcount(), 1);
    EXPECT_EQ(after.getItem(0)->xy[0].size(), 2u);

    // "Go to live layer object(s)" with the line's row chosen (the list 132 px down the
    // page), from far away: the view's centre comes to the line's middle.
    EXPECT_EQ(send(channel, "command=goto,x=400000,y=300000"), 1);
    navigate({5, 2});
    const Shown objects = windowNamed("^Go to object or objects$");
    ASSERT_FALSE(objects.id.empty()) << "the finder did not show";
    xdotool(clickIn(objects.id, 1 + 4 + 30, 2 + 132 + 8) + ok(objects));
    EXPECT_TRUE(gone("^Go to object or objects$"));
    const std::string found = saved(channel, "found.geo");
    EXPECT_NEAR(number(found, "centre x"), b.x, 2 * mp);
    EXPECT_NEAR(number(found, "centre y"), b.y, 2 * mp);

    // "Go to object ID" with the caption of a layer's point typed, Return: the view goes to it.
    TgobArray wells;
    wells.getItem(wells.addPoint(123456, 654321))->setCaption("Well7");
    wells.updateBounds();
    TwriteDra writer;
    writer.withPercent = false;
    ASSERT_TRUE(writer.write(wells, path("wells.dra")));
    EXPECT_EQ(send(channel, "command=add layer,filename=" + path("wells.dra")), 1);
    navigate(2);
    const Shown id = windowNamed("^Go to object ID$");
    ASSERT_FALSE(id.id.empty()) << "the ID dialog did not show";
    typeInto(id, 1 + 100 + 40, 2 + 8 + 10, "Well7");
    xdotool("key Return");
    EXPECT_TRUE(gone("^Go to object ID$"));
    const std::string byId = saved(channel, "by-id.geo");
    EXPECT_EQ(number(byId, "centre x"), 123456);
    EXPECT_EQ(number(byId, "centre y"), 654321);

    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
}

}  // namespace
