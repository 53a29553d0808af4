// Text tokens of the project: names, coordinates, metadata, the map's tokens and tokens
// without a value; the project's own state.
#include "project/p_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/i_date.h"
#include "geometry/i_LL.h"
#include "project_fixture.h"

namespace {

using ProjectTokensTest = ProjectTest;

// ProcessTokens replaces the tokens it can resolve, raises found when it did, and leaves the rest
// of the text as written. With y at 0 the x:1 token stays even though x is 123.456, and at 0, 0
// the y:1 token falls through to the metadata entry of that name.
TEST_F(ProjectTokensTest, TokensAndTheirValues) {
    Tproject p;
    p.fname = "/maps/north/Harbour.geo";
    // The bar in a metadata value becomes a line break in the result, so Ann|Bo comes out as two
    // lines.
    p.metadata.add("Author=Ann|Bo");
    p.metadata.add("y:1=from metadata");
    struct Case {
        std::string text;
        double x, y;
        std::string expected;
        bool found;
    } cases[] = {
        {"plain text", 1, 1, "plain text", false},
        {"<Project Name> in <project location>", 0, 0, "Harbour in /maps/north/", true},
        {"<X:1>,<y>", 123.456, 7, "123.5,7", true},
        {"<x:1>", 123.456, 0, "<x:1>", false},
        {"<y:1>", 0, 0, "from metadata", true},
        {"<author>", 0, 0, "Ann\r\nBo", true},
        {"<os6> <unknown thing>", 5, 5, "<os6> <unknown thing>", false},
        {"a <author", 0, 0, "a Ann\r\nBo", true},
        {"a > b", 0, 0, "a > b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, since a call can raise the flag but not lower it, and a hit would
        // otherwise carry over.
        bool found = false;
        EXPECT_EQ(p.ProcessTokens(c.text, found, c.x, c.y), c.expected);
        EXPECT_EQ(found, c.found);
    }
    bool found = true;
    p.ProcessTokens("nothing", found, 0, 0);
    EXPECT_TRUE(found);  // never cleared
    EXPECT_EQ(p.ProcessTokens("<long date>", 0, 0), dateman->LongDateStrDT(dateman->LocalTime()));
    // Without a file name there is nothing to take the project name from, so the token stays.
    Tproject unnamed;
    EXPECT_EQ(unnamed.ProcessTokens("<project name>", 0, 0), "<project name>");
}

// The map's tokens read its view and coordinate system: a grid reference only on the
// National Grid, whatever the metadata holds.
TEST_F(ProjectTokensTest, MapTokensFollowTheView) {
    Tproject p;
    Tview view;
    TlatLong grid;
    // The fractions lie on either side of a half, so the centre token must round to 412346 and
    // 298765, not truncate.
    view.centrex = 412345.6;
    view.centrey = 298765.4;
    view.setscale(25000);
    p.mapView = &view;
    p.mapLL = &grid;
    // A metadata entry with the name of a map token: off the grid it must not step in for the grid
    // reference.
    p.metadata.add("os6=from metadata");
    const struct {
        const char* text;
        std::string expected;
    } onGrid[] = {
        {"<os4>", Tunits::OrdnanceSurveyStr(412345.6, 298765.4, 80)},
        {"<OSxxxxxxxx>", Tunits::OrdnanceSurveyStr(412345.6, 298765.4, 82)},
        {"<os6>", Tunits::OrdnanceSurveyStr(412345.6, 298765.4, 81)},
        {"<centre xy>", "412346, 298765"},
        {"<scale>", units->scalestr(25000)},
        {"<projection>", grid.getName()},
    };
    for (const auto& c : onGrid) EXPECT_EQ(p.ProcessTokens(c.text, 0, 0), c.expected) << c.text;

    TlatLong other;
    other.setdef("lat/long (wgs84)");
    p.mapLL = &other;
    bool found = false;
    EXPECT_EQ(p.ProcessTokens("<os6>", found, 0, 0), "<os6>");
    EXPECT_FALSE(found);
    EXPECT_EQ(p.ProcessTokens("<projection>", 0, 0), other.getName());
}

TEST_F(ProjectTokensTest, EachProjectHasItsOwnLinkStoreFile) {
    // The names are copied out of the block because both projects, and their store files with
    // them, are gone by its end.
    std::string first, second;
    {
        Tproject a, b;
        EXPECT_NE(a.id, 0);
        first = a.linkIni->fname;
        second = b.linkIni->fname;
        EXPECT_NE(first, second);
        EXPECT_TRUE(std::filesystem::exists(first));
        a.linkIni->addSection("links:roads:kind", TStringList());
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(Tproject::itemTypeName(14), "Location map");
    EXPECT_EQ(Tproject::itemTypeName(8), "");
}

}  // namespace
