// GUI test programs run with the application object up, and fail on any message box or
// folder picker that a test did not answer itself.
#include <gtest/gtest.h>

#include "platform/testing/gui_test_hooks.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::testing::startTestApplication();
    return RUN_ALL_TESTS();
}
