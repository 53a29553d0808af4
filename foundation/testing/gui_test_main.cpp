// Test programs of the libraries that draw or show windows: the application object up, and
// a message box, folder picker or report that a test does not answer or record fails it.
#include <gtest/gtest.h>

#include "foundation/testing/report_recorder.h"
#include "platform/testing/gui_test_hooks.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::testing::startTestApplication();
    TreportRecorder::failUnrecorded();
    return RUN_ALL_TESTS();
}
