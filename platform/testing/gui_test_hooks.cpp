#include "platform/testing/gui_test_hooks.h"

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <QCursor>

#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/file_dialog.h"
#include "platform/folder_dialog.h"
#include "platform/message_box.h"

// The system's font library loses track of some blocks of its configuration and of the
// fonts it adds: they are no leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace plat::testing {

namespace {

// Matching a leak against the suppression makes the leak checker read the debug information
// of the program and every library, a quarter of a second. The font database, which every
// program that draws text loads, is loaded here with the checker looking away instead.
void loadFontDatabase() {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler fontLibraryCaches;
#endif
    hasFontFamily("");
}

}  // namespace

void startTestApplication() {
    Application::ensure();
    loadFontDatabase();
    setMessageBoxHook([](const MessageBoxRequest& request) {
        ADD_FAILURE() << "unanswered message box: " << request.text;
        return MsgResult::Cancel;
    });
    setFolderDialogHook([](const FolderDialogRequest& request) {
        ADD_FAILURE() << "unanswered folder picker: " << request.caption;
        return std::string();
    });
    setFileDialogHook([](const FileDialogRequest& request) {
        ADD_FAILURE() << "unanswered file dialog in " << request.startFolder;
        return std::vector<std::string>();
    });
}

void placePointer(int screenX, int screenY) { QCursor::setPos(screenX, screenY); }

}  // namespace plat::testing
