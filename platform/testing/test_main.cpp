// GUI test programs run with the application object up, and fail on any message box or
// folder picker that a test did not answer itself. The application object ends with the
// tests, so that the web engine stops before the static destructors.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/testing/gui_test_hooks.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::testing::startTestApplication();
    const int result = RUN_ALL_TESTS();
    plat::Application::end();
    return result;
}
