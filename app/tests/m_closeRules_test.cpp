#include "app/m_closeRules.h"

#include <gtest/gtest.h>

namespace {

using A = TcloseAction;

TEST(CloseRulesTest, DecidesByTheProjectAndThePreferences) {
    struct {
        TcloseState state;
        bool unattended;
        A action;
        bool deleteTemp, hideFirst, keepCrashCopy;
    } const cases[] = {
        // named: saved only with "On close save the project" yes; temp.geo goes either way
        {{true, true, false, "", true}, false, A::saveToFile, true, true, false},
        {{true, true, false, "", false}, false, A::discard, true, true, false},
        {{true, true, false, "last", false}, true, A::discard, true, true, false},
        // unnamed with "last": to temp.geo unasked, changed or not
        {{false, true, false, "last", false}, false, A::saveToTemp, false, true, false},
        // unnamed without lasting changes: to temp.geo
        {{false, false, false, "", false}, false, A::saveToTemp, false, true, false},
        {{false, false, true, "c:/x.geo", false}, false, A::saveToTemp, false, true, false},
        // unnamed, changed, empty: dropped, the window not hidden first
        {{false, true, true, "", false}, false, A::drop, false, false, false},
        // unnamed, changed, not empty: asked; unattended it goes to temp.geo and the crash copy stays
        {{false, true, false, "", false}, false, A::ask, false, false, false},
        {{false, true, false, "other.geo", true}, true, A::saveToTemp, false, true, true},
    };
    for (const auto& c : cases) {
        const TcloseDecision d = closeDecision(c.state, c.unattended);
        SCOPED_TRACE(testing::Message() << "named " << c.state.named << " changes " << c.state.lastingChanges << " empty "
                                        << c.state.empty << " start '" << c.state.startProject << "' unattended "
                                        << c.unattended);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.deleteTemp, c.deleteTemp);
        EXPECT_EQ(d.hideFirst, c.hideFirst);
        EXPECT_EQ(d.keepCrashCopy, c.keepCrashCopy);
    }
}

}  // namespace
