#include "platform/testing/gui_test_hooks.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/folder_dialog.h"
#include "platform/message_box.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace plat::testing {

void startTestApplication() {
    Application::ensure();
    setMessageBoxHook([](const MessageBoxRequest& request) {
        ADD_FAILURE() << "unanswered message box: " << request.text;
        return MsgResult::Cancel;
    });
    setFolderDialogHook([](const FolderDialogRequest& request) {
        ADD_FAILURE() << "unanswered folder picker: " << request.caption;
        return std::string();
    });
}

}  // namespace plat::testing
