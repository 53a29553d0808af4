#pragma once
// For fuzz targets that draw: the desktop services on the offscreen platform, started on the
// first input; message boxes are answered at once and reports go nowhere.
#include <stdlib.h>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/application.h"
#include "platform/message_box.h"

inline void startDesktopServices() {
    if (os && os->hasDesktop()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::Application::ensure();
    plat::setMessageBoxHook([](const plat::MessageBoxRequest&) { return plat::MsgResult::Ok; });
    startFuzzServices();
    os->startDesktop();
    dropReports();
}
