// The layer set-up's rules: tabs by layer kind, Visibility and raster Style enabling, kind
// and box texts, scale texts and the change "Change files" makes.
#include "manager/p_setupRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

// Feeds TsetupRules plain layer numbers, texts and file lists, and checks the small structs it
// returns, with no set-up window made. Most rules turn on the layer's class, where 1 is vector, 2
// raster and 4 terrain, and some also on the file type within the class, as only drawings of type
// 1 take snapping. An input that says nothing usable, such as an empty scale or an empty choice of
// files, has to change nothing.
TEST(SetupRules, TheDataTabFollowsTheLayerKind) {
    struct Case {
        const char* what;
        int fileclass, fileType, files;
        bool enabled, grayed, readOnly;
        TstylePageKind style;
    };
    // Enabled and grayed are separate: two shapefiles leave the data tab enabled but grayed, while
    // a raster's is disabled and not grayed. A terrain has no style page of its own, so it keeps
    // the one that is there.
    const Case cases[] = {
        {"a drawing", 1, 1, 1, true, false, false, TstylePageKind::vector},
        {"two shapefiles", 1, 7, 2, true, true, true, TstylePageKind::vector},
        {"a raster", 2, 4, 1, false, false, true, TstylePageKind::raster},
        {"a terrain", 4, 30, 1, false, false, true, TstylePageKind::keep},
    };
    for (const Case& c : cases) {
        const TsetupTabs t = TsetupRules::tabs(c.fileclass, c.fileType, c.files);
        EXPECT_EQ(t.dataEnabled, c.enabled) << c.what;
        EXPECT_EQ(t.dataGrayed, c.grayed) << c.what;
        EXPECT_EQ(t.dataReadOnly, c.readOnly) << c.what;
        EXPECT_EQ(t.style, c.style) << c.what;
    }
}

TEST(SetupRules, HidingALayerDisablesTheOtherVisibilityControls) {
    // The arguments are class, file type and whether the layer is hidden. Being shown depends on
    // the first two, being enabled on the third.
    const TvisControls shown = TsetupRules::visibility(1, 1, false);
    EXPECT_TRUE(shown.hideObsShown && shown.snapShown);
    EXPECT_TRUE(shown.hideObsEnabled && shown.scalesEnabled && shown.opacityEnabled);
    const TvisControls hidden = TsetupRules::visibility(1, 1, true);
    EXPECT_FALSE(hidden.hideObsEnabled || hidden.scalesEnabled || hidden.opacityEnabled);
    const TvisControls raster = TsetupRules::visibility(2, 4, false);
    EXPECT_FALSE(raster.hideObsShown || raster.snapShown);
    EXPECT_FALSE(TsetupRules::visibility(1, 7, false).snapShown) << "snapping only to drawings";
}

TEST(SetupRules, OneAndEightBitRastersEnableOppositeControls) {
    const TrasterControls mono = TsetupRules::raster(1, false);
    EXPECT_TRUE(mono.colour && mono.precedence);
    EXPECT_FALSE(mono.grey || mono.merge);
    // Both depths must give the same answer: anything above one bit has grey and merge in place of
    // colour and precedence.
    for (int depth : {8, 24}) {
        const TrasterControls r = TsetupRules::raster(depth, true);
        EXPECT_FALSE(r.colour || r.precedence) << depth;
        EXPECT_TRUE(r.grey && r.merge) << depth;
    }
}

TEST(SetupRules, KindAndBoxTexts) {
    EXPECT_EQ(TsetupRules::kindWord(1, false, false), "Vector layer");
    // Both flags are set here and monochrome wins over grey.
    EXPECT_EQ(TsetupRules::kindWord(2, true, true), "Monochrome raster layer");
    EXPECT_EQ(TsetupRules::kindWord(2, false, true), "Grayscaleraster layer");
    EXPECT_EQ(TsetupRules::kindWord(2, false, false), "Colour raster layer");
    EXPECT_EQ(TsetupRules::kindWord(4, false, false), "3D terrain layer");
    EXPECT_EQ(TsetupRules::kindWord(3, false, false), "");
    // Numbers are rounded to two decimals and lose trailing zeros, so 4.006 gives 4.01, 300.5
    // keeps one decimal and -2 has none.
    EXPECT_EQ(TsetupRules::boxText(1.234, -2, 300.5, 4.006), "1.23, -2, 300.5, 4.01");
}

TEST(SetupRules, ScaleTextsAndAnEmptyEditKeepingTheScale) {
    EXPECT_EQ(TsetupRules::scaleText(25000), "25000");
    EXPECT_EQ(TsetupRules::scaleText(1250.12345), "1250.123");
    // readScale answers whether it took a number and writes to its argument only then, so the 7
    // has to outlive all three refusals.
    double scale = 7;
    EXPECT_FALSE(TsetupRules::readScale("", scale));
    EXPECT_FALSE(TsetupRules::readScale("  ", scale));
    EXPECT_FALSE(TsetupRules::readScale("abc", scale));
    EXPECT_EQ(scale, 7);
    EXPECT_TRUE(TsetupRules::readScale("50000", scale));
    EXPECT_EQ(scale, 50000);
}

TEST(SetupRules, ChangingFilesRemovesTheDroppedAndLoadsTheChosen) {
    const std::vector<std::string> files{"/m/a.dra", "/m/b.dra", "/m/c.dra"};
    // Only b.dra, at index 1, is missing from the choice and is removed. The chosen list holds
    // every pick with the folder put in front, files already loaded included.
    const TfileChange c = TsetupRules::changeFiles(files, "/m/", {"a.dra", "c.dra", "d.dra"});
    EXPECT_EQ(c.remove, std::vector<int>{1});
    EXPECT_EQ(c.chosen, (std::vector<std::string>{"/m/a.dra", "/m/c.dra", "/m/d.dra"}));
    // The folder is accepted without its closing slash. Indexes come highest first, because
    // removing file 0 first would shift file 2 down to 1.
    const TfileChange two = TsetupRules::changeFiles(files, "/m", {"b.dra"});
    EXPECT_EQ(two.remove, (std::vector<int>{2, 0})) << "from the last file to the first";
    const TfileChange none = TsetupRules::changeFiles(files, "/m/", {});
    EXPECT_FALSE(none.changes());
    EXPECT_TRUE(none.remove.empty()) << "nothing chosen changes nothing";
    EXPECT_EQ(TsetupRules::bareName("/m/x/y.shp"), "y.shp");
}

}  // namespace
