// The progress and abort state without a display, and what it tells a display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/i_waitstate.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

// Starts the OS services before each test and removes the wait state after it, so no percent,
// abort flag or display passes from one test to the next.
class WaitStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    void TearDown() override {
        finalizeWait();
        // A test's handler captures its locals by reference, so it must not stay on the shared os
        // object after the test.
        os->onPercent = nullptr;
        FoundationTest::TearDown();
    }
};

// Records what the manager asks of its display.
struct RecordingDisplay : TwaitDisplay {
    // Both pointers lead to the test's own locals, because the manager takes the display as a
    // unique_ptr and the test reads the results from outside it.
    std::vector<std::string>* shown;
    int* moves;
    RecordingDisplay(std::vector<std::string>* s, int* m) : shown(s), moves(m) {}
    // A null caption means hide; it is recorded apart from the empty caption of a sender that has
    // no key.
    void show(const std::string* caption) override { shown->push_back(caption ? *caption : "(hidden)"); }
    void progressed() override { ++*moves; }
};

TEST_F(WaitStateTest, OneManagerRelaysItsPercentAndClearResetsTheAbortFlag) {
    TwaitMan* man = waitMan();
    EXPECT_EQ(waitMan(), man);
    TObject* relayed = nullptr;
    os->onPercent = [&](TObject* sender) { relayed = sender; };
    man->setpercent(42.6);
    EXPECT_EQ(man->percent(), 42.6);
    // The base class reports whole percents, so 42.6 reads as 43 there while the manager keeps the
    // fraction.
    EXPECT_EQ(man->TqvObject::percent(), 43);
    EXPECT_EQ(relayed, man);
    man->faborted = true;
    man->quit();
    EXPECT_EQ(man->percent(), 0);
    EXPECT_FALSE(man->aborted());
}

TEST_F(WaitStateTest, WithoutADisplayShowingDrawsNothingAndTheStateIsKept) {
    TqvObject task;
    task.key = "Reading";
    waitMan()->doShow(&task);
    waitMan()->setpercent(10);
    waitMan()->doShow(nullptr);
    EXPECT_EQ(waitMan()->percent(), 10);
}

TEST_F(WaitStateTest, TheDisplayGetsTheSendersKeyAndEveryMoveOfThePercent) {
    std::vector<std::string> shown;
    int progressed = 0;
    waitMan()->display = std::make_unique<RecordingDisplay>(&shown, &progressed);
    TqvObject task;
    task.key = "Reading";
    // A plain TObject has no key, so showing it records "".
    TObject plain;
    waitMan()->doShow(&task);
    waitMan()->doShow(&plain);
    waitMan()->setpercent(5);
    waitMan()->clear();
    waitMan()->doShow(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Reading", "", "(hidden)"}));
    EXPECT_EQ(progressed, 2);
}

}  // namespace
