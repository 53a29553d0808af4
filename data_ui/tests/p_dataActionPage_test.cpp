// The actions tab: the list rebuilt from the inputs with the codes as item objects, its
// natural height, and a click on an action handing it to the owner.
#include "data_ui/p_dataActionPage.h"

#include <gtest/gtest.h>

#include "controls/i_listbox.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/native_probe.h"

namespace {

class DataActionPageTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

TEST_F(DataActionPageTest, AClickHandsTheActionToTheOwner) {
    TdataActionPage page(nullptr);
    page.setBounds(0, 0, 300, 400);
    page.setVisible(true);
    page.reenter();  // no object: nothing
    EXPECT_EQ(page.listBox->count(), 0);
    page.inputs = TactionInputs{false, 2, 9, 6, false, false, 2, 1};
    page.reenter();
    ASSERT_EQ(page.listBox->count(), 10);
    EXPECT_EQ(page.listBox->item(9), "Disaggregate multi-polygon");
    EXPECT_EQ(page.listBox->itemObject(9), 23);
    EXPECT_GT(page.naturalHeight(), 0);
    std::vector<int> codes;
    page.onAction = [&](TObject* sender) {
        EXPECT_EQ(sender, &page);
        codes.push_back(page.chosenAction());
    };
    const plat::Rect r = plat::shownItemRect(*page.listBox, 7);
    plat::userClick(*page.listBox, r.left + 4, r.top + 2);
    EXPECT_EQ(codes, std::vector<int>{21});

    page.inputs.cnt = 0;
    page.reenter();
    EXPECT_EQ(page.listBox->count(), 0);
}

}  // namespace
