// The style link and the labels over a layer's data link: style numbers read from the
// external table through the id list, labels from an external column, the file of the link,
// and smart boundaries drawn through the layers' seam.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "project/p_boundaries.h"
#include "project/p_captions.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "project/tests/data_link_fixture.h"
#include "topology/p_nodesLinks_lite.h"

namespace {

class ExternalSeamTest : public DataLinkTest {
protected:
    // The rows cover three kinds of style cell: a number, none, and one that is no number. The
    // link ties an object's caption to the code column, and layer and style link both get a plain
    // pointer to the same link.
    void SetUp() override {
        DataLinkTest::SetUp();
        ASSERT_TRUE(os->WriteTextFile(path("styles.csv"), "code,style,name\nA1,7,Ayr\nB2,,Bude\nC3,x,Cove\n"));
        link = std::make_unique<TdataLink>(&objects);
        link->setdef("file=" + path("styles.csv") + ",ext field=code,int field=caption");
        layer.externalData = link.get();
        layer.styleLink->externalData = link.get();
    }
    // The test owns the link, so both pointers are cleared before it is freed; otherwise layer and
    // style link would be left with dangling ones.
    void TearDown() override {
        layer.externalData = nullptr;
        layer.styleLink->externalData = nullptr;
        link.reset();
        DataLinkTest::TearDown();
    }
    // An object of the type captioned with a link value.
    Tgob& add(int obType, const std::string& code) {
        Tgob& g = *objects.getItem(objects.add(obType, TpolyXyValues{{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}));
        g.setCaption(code);
        return g;
    }
    TgobArray objects;
    Tlayer layer;
    std::unique_ptr<TdataLink> link;
};

}  // namespace

// The number from the table is shifted by the type of object: 6 by 0, 2 by 10000, 1 by 20000 and
// 20 by 30000, so A1 with style 7 gives 10007 on type 2. An empty or unreadable style cell, or a
// code missing from the table, counts as 0 before the shift, and a1 finds A1.
TEST_F(ExternalSeamTest, NumberByExternalDataGivesTheStyleOfTheObjectsBand) {
    struct Case {
        int obType;
        const char* code;
        int number;
    };
    const std::vector<Case> cases = {{6, "A1", 7},  {2, "A1", 10007}, {1, "a1", 20007}, {20, "A1", 30007},
                                     {6, "B2", 0},  {2, "C3", 10000}, {1, "Z9", 20000}};
    for (const Case& c : cases) add(c.obType, c.code);
    TstyleLink& styles = *layer.styleLink;
    styles.setProperty("style option", "number by data:external:style");
    styles.prepareToDraw(objects);
    EXPECT_EQ(styles.IdStyleList.count(), 3);
    EXPECT_EQ(styles.IdStyleList[0], "A1=7");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(styles.getStyleNumber(*objects.getItem(static_cast<int>(i))), cases[i].number) << i;
    EXPECT_EQ(link->sc->rows(), 3) << "the id list adds no rows";
}

// Answers kept from one draw to the next follow a new link value, an object moved to another
// position, the list made again from an edited table and another style column.
TEST_F(ExternalSeamTest, KeptStylesFollowTheObjectsTheListAndTheStyle) {
    ASSERT_TRUE(os->WriteTextFile(path("kept.csv"), "code,style,other\nA1,7,3\nB2,5,4\n"));
    link->setdef("file=" + path("kept.csv") + ",ext field=code,int field=caption");
    TstyleLink& styles = *layer.styleLink;
    styles.setProperty("style option", "number by data:external:style");
    for (const char* code : {"A1", "B2", "A1"}) add(6, code);
    const auto draw = [&] {
        styles.prepareToDraw(objects);
        std::vector<int> numbers;
        for (int i = 0; i < objects.getcount(); ++i) numbers.push_back(styles.getStyleNumber(*objects.getItem(i)));
        return numbers;
    };
    EXPECT_EQ(draw(), (std::vector<int>{7, 5, 7}));
    objects.getItem(0)->setCaption("b2");
    EXPECT_EQ(draw(), (std::vector<int>{5, 5, 7})) << "a new link value";
    // The third object moves to position 1. An answer kept by position alone would give it the 5
    // of the deleted object instead of 7.
    objects.Delete(1);
    EXPECT_EQ(draw(), (std::vector<int>{5, 7})) << "an object moved";
    // getRow makes the object's row, A1, the current one; setValue then writes its column 1,
    // style, counted from 0. The new 8 is drawn after commitChange and refresh, which has the list
    // made again.
    ASSERT_TRUE(link->getRow(objects.getItem(1)));
    ASSERT_TRUE(link->setValue(1, "8"));
    link->commitChange();
    styles.refresh();
    EXPECT_EQ(draw(), (std::vector<int>{5, 8})) << "the list made again";
    styles.setProperty("style option", "number by data:external:other");
    EXPECT_EQ(draw(), (std::vector<int>{4, 3})) << "another column";
}

TEST_F(ExternalSeamTest, LabelsComeFromAnExternalColumnAndTheLinkKnowsItsLabels) {
    add(6, "C3");
    add(6, "B2");
    add(6, "none");
    layer.styleLink->setProperty("label option", "external data:name");
    layer.styleLink->prepareToDraw(objects);
    Tcaptions labels;
    // setlay also enters the labels in the layer's link, which is how the link comes to know them.
    labels.setlay(&layer);
    EXPECT_EQ(link->captions, &labels);
    EXPECT_EQ(labels.getCaption(*objects.getItem(0)), "Cove");
    EXPECT_EQ(labels.getCaption(*objects.getItem(1)), "Bude");
    // A link value without a row in the table gives an empty label.
    EXPECT_EQ(labels.getCaption(*objects.getItem(2)), "");
    // Columns count from 0 and names ignore case, so NAME is 2.
    EXPECT_EQ(layer.styleLink->externalField("NAME"), 2);
    EXPECT_EQ(layer.styleLink->externalRowValue(*objects.getItem(1), 2), "Bude");
    EXPECT_EQ(dataLinkFile(link.get()), path("styles.csv"));
    EXPECT_EQ(dataLinkFile(nullptr), "");
}

TEST_F(ExternalSeamTest, SmartBoundariesAreRemadeOnTheFirstPassAndDrawnOnBoth) {
    objects.addColumn("region", "", 1);
    for (const double x : {0.0, 10.0}) {
        Tgob& g = *objects.getItem(objects.add(6, TpolyXyValues{{{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}}}));
        g.setcol(1, x == 0 ? "A" : "B");
    }
    Tview view;
    // Without boundaries there is nothing to draw, and the answer is false.
    EXPECT_FALSE(drawSmartBoundaries(nullptr, view, false));
    Tboundaries boundaries(&objects);
    boundaries.sk = layer.styleLink.get();
    // Setting the property does not remake the boundaries by itself. The first pass, with the last
    // argument false, does so and takes the level and its field from the property.
    layer.styleLink->setProperty("smart boundary", "Parishes,level 1=region");
    EXPECT_EQ(boundaries.lk->maxLevel(), 0) << "not remade yet";
    EXPECT_TRUE(drawSmartBoundaries(&boundaries, view, false));
    EXPECT_EQ(boundaries.lk->maxLevel(), 1);
    EXPECT_EQ(boundaries.levDef[1].field, "region");
    EXPECT_TRUE(drawSmartBoundaries(&boundaries, view, true));
}
