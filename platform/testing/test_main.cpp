// Test programs run with the application object up, and fail on any message box that a
// test did not answer itself.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/message_box.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::Application::ensure();
    plat::setMessageBoxHook([](const plat::MessageBoxRequest& request) {
        ADD_FAILURE() << "unanswered message box: " << request.text;
        return plat::MsgResult::Cancel;
    });
    return RUN_ALL_TESTS();
}
