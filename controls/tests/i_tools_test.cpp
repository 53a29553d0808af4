// The tool chooser and the scrolling container.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_tools.h"
#include "controls/i_vscroll.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/form.h"
#include "platform/scroll_bar.h"
#include "platform/testing/native_probe.h"

namespace {

using ToolsTest = FormTest;

// Clicks in a column of tool buttons and scrolls a container, reading the results from button
// states and child positions. The chooser stacks its buttons and reports a choice through onTool
// only when it comes from a click. The container sizes its bar by the lowest edge of its children
// and moves the children as the bar moves.
TEST_F(ToolsTest, AClickSelectsItsToolAndFiresOnceSettingFromCodeFiresNothing) {
    auto* tools = new TQVtools(form.get());
    for (const int id : {1, 2, 3, 4}) tools->add(id, "Tool " + std::to_string(id));
    tools->setBounds(0, 0, tools->width(), tools->Naturalheight());
    EXPECT_EQ(tools->Naturalheight(), 4 * os->gp(34) + 1);
    EXPECT_EQ(tools->width(), os->gp(80));
    // Rows are gp(34) apart and a button is one pixel shorter than its row. If gp(34) is 34,
    // button 2 runs from 68 to 101 and the four rows need 137.
    EXPECT_EQ(tools->button(2)->boundsRect(), (plat::Rect{0, 2 * os->gp(34), os->gp(80), 3 * os->gp(34) - 1}));
    int fired = 0;
    // Adds 1 only when the sender is the chooser, so a call with a wrong sender leaves the count
    // too low.
    tools->onTool = [&](TObject* sender) { fired += sender == tools; };
    tools->setTool(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(tools->button(1)->state(), TQVbutton::pressed);
    plat::userClick(*tools->button(2), 10, 10);
    EXPECT_EQ(fired, 1);
    // Buttons count from 0 and the ids here from 1, so button 2 stands for tool 3.
    EXPECT_EQ(tools->tool(), 3);
    const std::vector<int> states = {tools->button(0)->state(), tools->button(1)->state(), tools->button(2)->state(),
                                     tools->button(3)->state()};
    EXPECT_EQ(states, (std::vector<int>{TQVbutton::released, TQVbutton::released, TQVbutton::pressed, TQVbutton::released}));
    tools->setTool(9);  // no such tool: none down
    EXPECT_EQ(tools->button(2)->state(), TQVbutton::released);
}

using VscrollTest = FormTest;

TEST_F(VscrollTest, ChildrenBelowTheBottomGiveABarAndScrollingToTheEndLiftsThem) {
    auto* box = new TVscrollControl(form.get());
    std::vector<plat::Control*> children;
    for (const int top : {0, 300, 600}) {
        auto* child = new TqvControl(box);
        child->setBounds(5, top, 100, 20);
        children.push_back(child);
    }
    box->SetBounds(0, 0, 300, 200);
    plat::ScrollBar& bar = *box->scrollBar();
    EXPECT_TRUE(bar.visible());
    // The lowest child starts at 600 and is 20 high, which makes 620.
    EXPECT_EQ(bar.maximum(), 620);
    EXPECT_EQ(bar.pageSize(), 200);
    EXPECT_EQ(box->vstep, 21);
    EXPECT_EQ(box->innerwidth(), 300 - plat::ScrollBar::systemWidth());
    // One notch down moves the children up by one vstep, 21. The wheel turns over a child, so the
    // child has to let the box have it.
    plat::userWheel(*children[1], 5, 5, -120);  // over an own control inside
    EXPECT_EQ(children[1]->boundsRect().top, 300 - 21);
    bar.setPosition(620);
    // With a page of 200 the bar goes no further than 620 - 200 = 420. The tops become -420, -120
    // and 180, and the last child ends at 200, right at the bottom of the box.
    for (std::size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->boundsRect().top, 300 * static_cast<int>(i) - 420);
    EXPECT_EQ(children[0]->boundsRect().left, 5);
}

TEST_F(VscrollTest, ChildrenThatFitHideTheBarAndTakeTheFullWidth) {
    auto* box = new TVscrollControl(form.get());
    auto* child = new TqvControl(box);
    child->setBounds(0, 0, 50, 150);
    // The margin counts as content: 150 + 40 = 190 still fits into 200, so no bar is needed.
    box->bottomMargin = 40;
    box->SetBounds(0, 0, 300, 200);
    EXPECT_FALSE(box->scrollBar()->visible());
    EXPECT_EQ(box->innerwidth(), 300);
    plat::userWheel(*child, 5, 5, -120);
    EXPECT_EQ(child->boundsRect().top, 0);
}

}  // namespace
