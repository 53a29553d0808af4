// Text tokens of the project: names, coordinates, metadata and tokens without a value.
#include "project/p_project.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/i_date.h"
#include "project_fixture.h"

namespace {

using ProjectTokensTest = ProjectTest;

TEST_F(ProjectTokensTest, TokensAndTheirValues) {
    Tproject p;
    p.fname = "/maps/north/Harbour.geo";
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
        bool found = false;
        EXPECT_EQ(p.ProcessTokens(c.text, found, c.x, c.y), c.expected);
        EXPECT_EQ(found, c.found);
    }
    bool found = true;
    p.ProcessTokens("nothing", found, 0, 0);
    EXPECT_TRUE(found);  // never cleared
    EXPECT_EQ(p.ProcessTokens("<long date>", 0, 0), dateman->LongDateStrDT(dateman->LocalTime()));
    Tproject unnamed;
    EXPECT_EQ(unnamed.ProcessTokens("<project name>", 0, 0), "<project name>");
}

}  // namespace
