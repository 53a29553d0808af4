// Test programs of the widget-free libraries: no application object, and a report that a
// test does not record fails it.
#include <gtest/gtest.h>

#include "foundation/testing/report_recorder.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TreportRecorder::failUnrecorded();
    return RUN_ALL_TESTS();
}
