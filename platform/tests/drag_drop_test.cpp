// Drags inside the program: a target hears the moves and the drop of a running drag with its
// source, refuses what it does not accept, and hears nothing outside a drag.
#include "platform/drag_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/form.h"
#include "platform/testing/drag_path.h"

namespace {

// Sets a source and a drop target side by side in a visible form and logs what the target hears,
// in order.
class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.setBounds(0, 0, 300, 200);
        form.setVisible(true);
        source.setBounds(0, 0, 100, 100);
        target.setBounds(100, 0, 100, 100);
        drops = std::make_unique<plat::DropTarget>(target);
        // Positions are the target's own: x 70 here is 170 in the form, as the target starts at
        // 100.
        drops->onDragOver = [this](plat::Control* from, int x, int y, bool& accept) {
            heard.push_back("over " + name(from) + " " + std::to_string(x) + "," + std::to_string(y));
            accept = x < 50;  // the left half takes drops
        };
        drops->onDrop = [this](plat::Control* from, int x, int y) {
            heard.push_back("drop " + name(from) + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    std::string name(plat::Control* c) const { return c == &source ? "source" : c ? "other" : "none"; }

    plat::Form form;
    plat::Control& source = *new plat::Control(&form);  // the form frees them
    plat::Control& target = *new plat::Control(&form);
    // Declared after the form, so it is destroyed before the form frees the control it refers to.
    std::unique_ptr<plat::DropTarget> drops;
    std::vector<std::string> heard;
};

TEST_F(DragDropTest, TheTargetHearsTheMovesAndTheDropWithTheSource) {
    // The path has to exist before startDrag, which runs the whole drag before returning. At x 70
    // the target refuses, at x 10 it accepts, and the drop lands on that last place.
    DragPath path({{&target, 70, 5}, {&target, 10, 20}});
    EXPECT_TRUE(plat::startDrag(source));
    EXPECT_EQ(path.accepted, (std::vector<bool>{false, true}));
    EXPECT_EQ(heard, (std::vector<std::string>{"over source 70,5", "over source 10,20", "drop source 10,20"}));
    EXPECT_EQ(plat::dragSource(), nullptr);  // the drag has ended
}

TEST_F(DragDropTest, ARefusedPlaceTakesNoDropAndNothingOutsideADrag) {
    {
        DragPath path({{&target, 60, 5}});
        EXPECT_FALSE(plat::startDrag(source));
        EXPECT_EQ(path.accepted, std::vector<bool>{false});
    }
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const std::string& s) { return s.starts_with("drop"); }), 0);
    heard.clear();
    // The point lies in the accepting half, so the refusal comes from there being no drag, and the
    // handlers are not even asked.
    EXPECT_FALSE(plat::dragOver(target, 10, 10));
    EXPECT_FALSE(plat::dropOn(target, 10, 10));
    EXPECT_TRUE(heard.empty());
}

TEST_F(DragDropTest, OneDragAtATime) {
    // Starts as true, so only a refused inner startDrag can make it false.
    bool nested = true;
    plat::DragHook previous = plat::setDragHook([&] {
        EXPECT_EQ(plat::dragSource(), &source);
        nested = plat::startDrag(target);
    });
    // The hook drops nothing, so the outer drag fails as well.
    EXPECT_FALSE(plat::startDrag(source));
    EXPECT_FALSE(nested);
    // The hook refers to locals of this test, so it must be replaced before they go.
    plat::setDragHook(previous);
}

}  // namespace
