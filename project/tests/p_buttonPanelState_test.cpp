// The button panel's state: its section read and written, its place in the map view, the
// buttons' layout and what a click asks for.
#include "project/p_buttonPanelState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "project_fixture.h"
#include "style/i_style_colour.h"

namespace {

// Checks the panel's state without making a window: sections are built from lines of text, loaded
// into a state, saved again and compared as text. Placing, layout and the meaning of a click are
// called on the class itself and work from their arguments alone, apart from a click on a project,
// which depends on a file being there. Load and save are both given the project's folder, which
// turns <root> into a full path on the way in and back into the token on the way out. A panel
// shows either a page or buttons, and the page wins in both directions.
class PanelStateTest : public ProjectTest {
protected:
    static TQVini iniOf(const std::vector<std::string>& text) {
        TStringList list;
        for (const std::string& line : text) list.add(line);
        return TQVini(list);
    }
    // Keeps the lines in their written order, so the tests check order as well as content. A
    // missing section gives an empty result.
    static std::vector<std::string> sectionOf(TQVini& ini) {
        std::vector<std::string> out;
        const TStringList* s = ini.getSection("button panel");
        for (int i = 0; s && i < s->count(); ++i) out.push_back((*s)[i]);
        return out;
    }
    // The slash at the end is needed, as <root>next.geo becomes this text followed directly by
    // next.geo.
    std::string dir() const { return path("proj") + "/"; }
    TbuttonPanelState state;
};

TEST_F(PanelStateTest, ButtonsFromTheSection) {
    // Blanks round a caption are dropped, and a button without a bar gets an empty command. The
    // key is matched by case, so Button 4 is passed over.
    TQVini ini = iniOf({"[button panel]", "align=top left", "title=Tour", "colour=red", "button 1= Zoom |command=zoom,scale=1000",
                        "button 2=Next|<root>next.geo", "button 3=Bare", "other=1", "Button 4=case|x"});
    state.load(ini, dir());
    EXPECT_EQ(state.align, "top left");
    EXPECT_EQ(state.title, "Tour");
    EXPECT_EQ(state.colour, 255);
    EXPECT_FALSE(state.page);
    EXPECT_EQ(state.buttons, (std::vector<TpanelButton>{{"Zoom", "command=zoom,scale=1000"},
                                                        {"Next", dir() + "next.geo"},
                                                        {"Bare", ""}}));
}

TEST_F(PanelStateTest, AnAddressWinsOverButtons) {
    TQVini ini = iniOf({"[button panel]", "url=file:///tmp/tour.html", "scrollbars=no", "width=300", "button 1=A|b"});
    state.load(ini, dir());
    EXPECT_TRUE(state.buttons.empty());
    ASSERT_TRUE(state.page);
    // The section gives no height, so 350 is the default.
    EXPECT_EQ(*state.page, (TpanelPage{300, 350, false}));
    EXPECT_EQ(state.furl, "file:///tmp/tour.html");
    EXPECT_EQ(state.align, "bottom right");
}

TEST_F(PanelStateTest, DefaultsOfAnEmptySection) {
    TQVini ini = iniOf({"[other]", "a=1"});
    state.load(ini, dir());
    EXPECT_EQ(state.align, "bottom right");
    EXPECT_EQ(state.colour, styleColours::colourFromName("yellow:20"));
    EXPECT_TRUE(state.buttons.empty());
    EXPECT_FALSE(state.page);
    // A state that was never loaded has its own starting colour, given as a number; load puts the
    // named default in its place.
    TbuttonPanelState fresh;
    EXPECT_EQ(fresh.colour, 14483455);
}

TEST_F(PanelStateTest, ASavedPageWritesItsFiveKeysOnly) {
    state.furl = "http://127.0.0.1/tour.html";
    state.page = TpanelPage{320, 240, false};
    state.title = "Unused";
    state.buttons.push_back({"A", "b"});  // not written beside a page
    // The old button must vanish: save replaces the section rather than adding to it.
    TQVini ini = iniOf({"[button panel]", "button 9=old|x"});
    state.save(ini, dir());
    EXPECT_EQ(sectionOf(ini), (std::vector<std::string>{"align=bottom right", "url=http://127.0.0.1/tour.html",
                                                         "width=320", "height=240", "scrollbars=no"}));
}

TEST_F(PanelStateTest, SavedButtonsInTokenFormRoundTrip) {
    state.title = "";
    state.colour = 255;
    state.buttons = {{"Next", dir() + "next.geo"}, {"Zoom", "command=zoom,scale=1000"}, {"None", ""}};
    TQVini ini;
    // Buttons are numbered from 1 in list order, the colour goes out by name, and an empty command
    // keeps its bar. Unlike saveToList, save also writes an empty title.
    state.save(ini, dir());
    EXPECT_EQ(sectionOf(ini), (std::vector<std::string>{"align=bottom right", "title=", "colour=red",
                                                         "button 1=Next|<root>next.geo",
                                                         "button 2=Zoom|command=zoom,scale=1000", "button 3=None|"}));
    TStringList list;
    state.saveToList(list, dir());
    ASSERT_EQ(list.count(), 7);  // header, no empty title, five lines, empty line
    EXPECT_EQ(list[0], "[button panel]");
    EXPECT_EQ(list[2], "colour=red");
    EXPECT_EQ(list[6], "");
    TbuttonPanelState back;
    TQVini again(list);
    back.load(again, dir());
    EXPECT_EQ(back.buttons, state.buttons);
    EXPECT_EQ(back.colour, 255);

    // A state with neither page nor buttons adds nothing, not even the header.
    TStringList none;
    TbuttonPanelState().saveToList(none, dir());
    EXPECT_EQ(none.count(), 0);
}

// The bounds are 8 wider than the width passed in, 80 giving 88, while the height is used as it
// is. With a margin of 8 the right edge is 1000 - 8 = 992 and the left 992 - 88 = 904; the bottom
// is 800 - 8 = 792 and the top 792 - 76 = 716.
TEST_F(PanelStateTest, PlacesByCorner) {
    struct Case {
        const char* align;
        plat::Rect bounds;
    };
    for (const Case& c : std::vector<Case>{{"top left", {8, 8, 96, 84}},
                                           {"top right", {904, 8, 992, 84}},
                                           {"bottom left", {8, 716, 96, 792}},
                                           {"bottom right", {904, 716, 992, 792}}}) {
        plat::Rect bounds;
        ASSERT_TRUE(TbuttonPanelState::place(c.align, 80, 76, 1000, 800, bounds)) << c.align;
        EXPECT_EQ(bounds, c.bounds) << c.align;
    }
    plat::Rect kept{1, 2, 3, 4};
    // An unknown corner returns false and leaves the caller's rectangle untouched.
    EXPECT_FALSE(TbuttonPanelState::place("middle", 80, 76, 1000, 800, kept));
    EXPECT_EQ(kept, (plat::Rect{1, 2, 3, 4}));
}

TEST_F(PanelStateTest, ThreeButtonsBottomRight) {
    const auto same = [](int v) { return v; };
    // The widest caption sets the width of all three. Each button is 20 high and takes a step of
    // 24, so from a top of 4 the height is 4 + 3 x 24 = 76.
    const TpanelLayout l = TbuttonPanelState::layout({80, 60, 80}, false, 0, same);
    EXPECT_EQ(l.width, 80);
    EXPECT_EQ(l.height, 76);
    EXPECT_EQ(l.buttons, (std::vector<plat::Rect>{{4, 4, 84, 24}, {4, 28, 84, 48}, {4, 52, 84, 72}}));
    plat::Rect bounds;
    ASSERT_TRUE(TbuttonPanelState::place("bottom right", l.width, l.height, 1000, 800, bounds));
    EXPECT_EQ(bounds.left, 904);
    EXPECT_EQ(bounds.top, 716);
    EXPECT_EQ(bounds.width(), 88);
    EXPECT_EQ(bounds.height(), 76);

    // The title is wider than the button, so 120 wins over 50, and it moves the first button down
    // to 20. Doubling makes the button 40 high and the step 48: 20 + 48 = 68.
    const TpanelLayout titled = TbuttonPanelState::layout({50}, true, 120, [](int v) { return 2 * v; });
    EXPECT_EQ(titled.width, 120);
    EXPECT_EQ(titled.buttons, (std::vector<plat::Rect>{{4, 20, 124, 60}}));
    EXPECT_EQ(titled.height, 68);
}

TEST_F(PanelStateTest, WhatAClickAsksFor) {
    using K = TpanelAction::Kind;
    // The file has to exist: a .geo that is there is loaded, while the missing one below asks for
    // nothing.
    const std::string project = file("tour.geo", "[project]\r\n");
    struct Case {
        std::string s;
        TpanelAction action;
    };
    // Text before command= is dropped after "run: " or a folder, but a string where it follows
    // another setting is viewed whole. Otherwise the ending decides: .exe is launched, .QVscript
    // runs as a macro, and .pdf is viewed. An empty string gives the default action.
    for (const Case& c : std::vector<Case>{
             {"command=zoom,scale=1000", {K::macro, "command=zoom,scale=1000"}},
             {"run: command=zoom,scale=1000", {K::macro, "command=zoom,scale=1000"}},
             {"/x/command=goto,place=Old Mill", {K::macro, "command=goto,place=Old Mill"}},
             {"scale=1000,command=zoom", {K::view, "scale=1000,command=zoom"}},
             {project, {K::loadProject, project}},
             {path("missing.geo"), {}},
             {"/usr/bin/tool.exe", {K::launch, "/usr/bin/tool.exe"}},
             {"/tmp/tour.QVscript", {K::macro, "/tmp/tour.QVscript"}},
             {"/tmp/notes.pdf", {K::view, "/tmp/notes.pdf"}},
             {"", {}}}) {
        EXPECT_EQ(TbuttonPanelState::action(c.s), c.action) << c.s;
    }
}

}  // namespace
