// A project whose layer was set up on the Style pages: saved, read and saved again it writes
// the same "style option", "modify ..." and "label ..." lines; a save killed at any moment
// leaves the old project file or the new one whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/testing/kill_sweep.h"
#include "manager/p_labelRules.h"
#include "manager/p_modRules.h"
#include "manager/p_styleRules.h"
#include "project/p_pageItem.h"
#include "style_rules_fixture.h"

namespace fs = std::filesystem;

namespace {

class StylePagesProjectTest : public StyleRulesTest {
protected:
    void SetUp() override {
        StyleRulesTest::SetUp();
        pages = std::make_unique<TpageItem>(ownProject.get());
    }
    void TearDown() override {
        pages.reset();
        StyleRulesTest::TearDown();
    }
    // The layer of a.dra in the map, set up as a user does on the pages.
    Tlayer& setUpLayer() {
        TStringList files;
        files.add(drawing("a.dra", {"pop"}, {{"5"}, {"70"}}));
        Tlayer& layer = *map->addLayer("", files);
        setUpPages(layer);
        return layer;
    }
    static void setUpPages(Tlayer& layer) {
        TstyleChoiceState choice;
        choice.setLay(&layer);
        choice.clickBox(2);
        TlabelChoiceState labels;
        labels.setLay(&layer);
        labels.click(labels.indexOfId(3));
        labels.pickStyle(2);
        TlabVisState vis;
        vis.bind(layer.styleLink.get());
        vis.setText(TlabVisEdit::dropIn, "5000");
        vis.setText(TlabVisEdit::x, "2.5");
        TmodEditState fill;
        fill.setType(&layer, nullptr, 6, false);
        fill.click(TmodBox::data);
        fill.pickSource(1);
        fill.getMod(nullptr);
        setHideEdge(*layer.styleLink, true);
    }
    // A project of its own with one layer of the drawing, set up on the pages or not, saved.
    static bool saveProject(const std::string& target, const std::string& dra, bool withPages) {
        Tproject own;
        Tmap ownMap(&own);
        TpageItem ownRoot(&own);
        own.loadFromFile(&ownRoot, "");
        TStringList files;
        files.add(dra);
        Tlayer* layer = ownMap.addLayer("", files);
        if (layer && withPages) setUpPages(*layer);
        return layer && own.saveToFile(target);
    }
    // The style-link lines of the file's first layer section.
    static std::vector<std::string> styleLines(const std::string& file) {
        const TQVini ini(file, true);
        std::vector<std::string> lines;
        const TStringList* section = ini.getSection("layer 1");
        if (!section) return lines;
        for (int i = 0; i < section->count(); ++i) {
            const std::string& l = (*section)[i];
            if (l.starts_with("style option") || l.starts_with("modify") || l.starts_with("label") ||
                l.starts_with("x offset"))
                lines.push_back(l);
        }
        return lines;
    }
    std::unique_ptr<TpageItem> pages;
};

TEST_F(StylePagesProjectTest, SavedReadAndSavedAgainTheLinesStay) {
    setUpLayer();
    ASSERT_TRUE(ownProject->saveToFile(path("p.geo")));
    const std::vector<std::string> first = styleLines(path("p.geo"));
    const std::vector<std::string> want{
        "style option=number by data:pop",
        "label option=area",
        "label drop in=5000",
        "x offset=2.5",
        "label style=circle,diameter=10,colour=white",
        "modify fill=simple,min colour=white,min data=5,max colour=black:50,max data=70,data=pop",
        "modify hide edge=yes"};
    EXPECT_EQ(first, want);

    ASSERT_TRUE(ownProject->loadFromFile(pages.get(), path("p.geo")));
    ASSERT_TRUE(ownProject->saveToFile(path("q.geo")));
    EXPECT_EQ(styleLines(path("q.geo")), first);
}

TEST_F(StylePagesProjectTest, AKilledSaveLeavesTheOldProjectOrTheNew) {
    const std::string dra = drawing("a.dra", {"pop"}, {{"5"}, {"70"}});
    fs::create_directories(root / "kills");
    const std::string target = (root / "kills" / "p.geo").string();
    TkillSweep sweep;
    sweep.writer = "Save project";
    sweep.target = target;
    sweep.putOld = [&] { EXPECT_TRUE(saveProject(target, dra, false)); };
    sweep.save = [&] { return saveProject(target, dra, true); };
    const auto readings = [](const std::vector<fs::path>& states) {
        std::vector<std::string> out;
        for (const fs::path& f : states) {
            std::string text;
            for (const std::string& l : styleLines(f.string())) text += l + "\n";
            out.push_back(text.empty() ? "unreadable" : text);
        }
        return out;
    };
    const TkillFigures f = runKillSweep(sweep, readings);
    EXPECT_GT(f.tried, 0);
    EXPECT_EQ(f.cut, 0) << testing::PrintToString(f.cutReadings);
    EXPECT_EQ(f.left, 0);
}

}  // namespace
