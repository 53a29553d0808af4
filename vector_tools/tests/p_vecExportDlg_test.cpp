// The export dialog's page headless: the styles of the source drawing listed, an unchecked
// one left out of the KML written by "Save result as" (read back by ogrinfo), only the first
// of three sources written there, and the dialog closed after it.
#include <gtest/gtest.h>

#include <sstream>

#include "controls/i_forms.h"
#include "exchange/p_vecFile_picker.h"
#include "controls/i_listbox.h"
#include "foundation/i_File.h"
#include "platform/application.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecExportDlg.h"
#include "vector_tools/p_vecLive.h"

namespace {

class VecExportDlgTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        if (!gdalPresent()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        connectVecAct(*map);
        vecActor().showDone = [] {};
    }
    void TearDown() override {
        plat::Application::processEvents(20);
        disconnectVecAct();
        delete recent;
        recent = nullptr;
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    // Lines of style 12 ("lane", "alley") and 13 ("road") in latitude and longitude.
    std::string roads(const std::string& name) {
        TgobArray g;
        const struct {
            double x;
            int style;
            const char* caption;
        } lines[] = {{-1.0, 10012, "lane"}, {-1.1, 10013, "road"}, {-1.2, 10012, "alley"}};
        for (const auto& l : lines) add(g, 2, {{l.x, 51.0}, {l.x + 0.05, 51.05}}, l.style, l.caption);
        g.updateBounds();
        return drawing(name, g);
    }
    // The captions of the KML's placemarks, by ogrinfo.
    static std::string names(const std::string& kml) {
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker("sh", {"-c", "ogrinfo -ro -al -q \"$1\" | grep -E '^  Name \\(String\\) = '", "sh", kml},
                                              output))
            << output;
        return output;
    }
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
};

TEST_F(VecExportDlgTest, AnUncheckedStyleIsLeftOutAndOnlyTheFirstSourceIsWritten) {
    TStringList chosen;
    for (const char* name : {"a.dra", "b.dra", "c.dra"}) chosen.add(roads(name));
    auto* page = new TvecExportDlg(125, "");
    page->display();
    EXPECT_EQ(page->dlg->caption(), "Export to Google Earth (*.kml)");
    EXPECT_FALSE(page->featureBox->enabled());
    page->frame.openSource("", chosen);
    ASSERT_EQ(page->featureBox->count(), 2);
    EXPECT_EQ(page->featureBox->items()[0], "line: style 12");
    page->featureBox->setSelected(0, false);
    page->doClick(page->featureBox);
    page->state.nameChoice = 2;  // "Caption"
    bool closed = false;
    page->frame.closeDialogue = [&closed, close = page->frame.closeDialogue] {
        closed = true;
        close();
    };
    page->saveBut->files.fname = path("out.kml");  // as the button's choice leaves it
    page->doClick(page->saveBut);
    EXPECT_EQ(names(path("out.kml")), "  Name (String) = road\n");
    plat::Application::processEvents(50);
    EXPECT_TRUE(closed) << "the dialog closes after saving";
}

TEST_F(VecExportDlgTest, TheExportCodesOpenOnceThePageIsRegistered) {
    TutilityMan man;
    EXPECT_FALSE(man.opens(58));
    registerVecExportDialog(nullptr);
    for (const int code : {52, 53, 55, 56, 57, 58, 59, 60}) EXPECT_TRUE(man.opens(code)) << code;
    registerVecDialog("TvecExportDlg", nullptr);
}

}  // namespace
