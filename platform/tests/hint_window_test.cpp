/*
 * Replaces the program's hint window with a callback that records each rectangle and text, then
 * drives a form through hint requests and a click. An empty text in the record means the hint is
 * hidden. The callback refers to a local vector, so it has to be taken out before the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/form.h"

namespace {

struct Shown {
    plat::Rect rect;
    std::string hint;
};

}  // namespace

TEST(HintWindow, TheHookShowsTheHintBelowTheCursorAndAClickHidesIt) {
    std::vector<Shown> shown;
    plat::Application::setHintWindow([&](const plat::Rect& r, const std::string& h) { shown.push_back({r, h}); });
    plat::Form form;
    form.setBounds(100, 50, 200, 100);
    form.setHint("Zoom – in");
    EXPECT_EQ(form.hint(), "Zoom – in");
    form.show();
    form.sendHintRequest(10, 10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].hint, "Zoom – in");
    EXPECT_GT(shown[0].rect.top, 10);
    form.sendLeftClick(10, 10);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().hint, "");  // hidden

    form.setHint("");
    form.sendHintRequest(10, 10);
    // Holds whether the request reports another empty text or makes no call, as the last record
    // was already empty.
    EXPECT_EQ(shown.back().hint, "");  // no hint: nothing shown

    const std::size_t before = shown.size();
    plat::Application::setHintWindow(nullptr);  // back to the platform's
    form.setHint("Zoom – in");
    form.sendHintRequest(10, 10);
    EXPECT_EQ(shown.size(), before);
}
