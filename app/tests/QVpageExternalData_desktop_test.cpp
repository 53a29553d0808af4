// A layer's external table on a real display: a project whose live layer links its captions to
// the codes of a CSV; the Data tool on the polygon shows the record panel with the CSV's
// fields under their own title (and the style number's name beside it); a value typed into
// one is written to the CSV, which Python's csv reads after the program ends.
#include <gtest/gtest.h>

#include <string>

#include "desktop_fixture.h"
#include "foundation/i_base_ini.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

class ExternalDataDesktopTest : public DesktopTest {
protected:
    // A project whose live layer is one square polygon from (0, 0) to (1000, 1000) captioned
    // "Wood" with the column "name", linked by caption to the codes of the CSV.
    std::string linkedProject(const std::string& csv) const {
        TgobArray g;
        g.getColumns().Add(1)->name = "name";
        Tgob& square = *g.getItem(g.add(6, TpolyXyValues{{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}}));
        square.setCaption("Wood");
        square.setdata("name", "old");
        g.updateBounds();
        TwriteDra writer;
        writer.withPercent = false;
        EXPECT_TRUE(writer.write(g, path("a.dra")));
        std::string hex;
        for (unsigned char ch : readFileBytes(path("a.dra"))) {
            static const char* digits = "0123456789ABCDEF";
            hex += digits[ch >> 4];
            hex += digits[ch & 15];
        }
        const std::string p = path("p.geo");
        TQVini ini(p);
        ini.writestring("live", "data", hex);
        ini.writestring("live", "external data", "file=" + csv + ",ext field=code,int field=caption");
        EXPECT_TRUE(ini.save());
        return p;
    }
};

TEST_F(ExternalDataDesktopTest, ACsvFieldOfTheRecordPanelIsWrittenToTheCsv) {
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string csv = path("owners.csv");
    writeFileBytes(csv, "code,owner\nWood,Forestry\n");
    const std::string p = linkedProject(csv);
    startProgram(display.name());
    const std::string channel = channelOfRunning();
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(send(channel, "command=load project,filename=" + p), 1);
    ASSERT_TRUE(findMainWindow());
    zoomToProjectExtent();
    EXPECT_EQ(send(channel, "command=tool,tool=data"), 1);
    settled(window);
    ASSERT_TRUE(changesRows(window, 207, 20, click(width / 2, height / 2))) << "the data-hit box did not show";
    // The record panel: "internal data" (14 px) over object type, style number, caption and
    // name (30 px each), then "external data" over code and owner; owner on the screen at 305.
    xdotool("mousemove 380 305 sleep 0.3 click 1 sleep 0.3 key End type --delay 40 ' Ltd'");
    // The link holds the value until 2 s after the last key or until it is freed: the
    // program's end writes it and the CSV back.
    EXPECT_EQ(send(channel, "command=save project,filename=" + p), 1);
    EXPECT_EQ(send(channel, "command=exit"), 1);
    EXPECT_TRUE(ended(15));
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(plat::testing::pythonWith("csv"),
                                          {"-c", "import csv,sys; print(list(csv.reader(open(sys.argv[1], newline=''))))", csv},
                                          output))
        << output;
    EXPECT_EQ(output, "[['code', 'owner'], ['Wood', 'Forestry Ltd']]\n");
}

}  // namespace

