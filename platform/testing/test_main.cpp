// Test programs run with the application object up, and fail on any message box or folder
// picker that a test did not answer itself.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/folder_dialog.h"
#include "platform/message_box.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::Application::ensure();
    plat::setMessageBoxHook([](const plat::MessageBoxRequest& request) {
        ADD_FAILURE() << "unanswered message box: " << request.text;
        return plat::MsgResult::Cancel;
    });
    plat::setFolderDialogHook([](const plat::FolderDialogRequest& request) {
        ADD_FAILURE() << "unanswered folder picker: " << request.caption;
        return std::string();
    });
    return RUN_ALL_TESTS();
}
