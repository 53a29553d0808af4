// The desktop part of the services object: the screen's measures, the program's fonts and
// tool cursors, the compositing object, the hint window and pop-up list, the application's
// message and exception handlers, and the message boxes that show the reports of model
// libraries. Started by the whole constructor, or later on a widget-free os.
#include <memory>
#include <utility>

#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_yo.h"
#include "foundation/p_PopUpList.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/event_hooks.h"
#include "platform/process.h"
#include "platform/timer.h"

namespace {

constexpr int kEscapeKey = 27;

// The program's own fonts, registered for this process when found in the resource folder.
constexpr const char* kResourceFonts[] = {
    "OpenSans-Regular.ttf",   "OpenSans-Bold.ttf",           "OpenSans-Italic.ttf",
    "OpenSans-BoldItalic.ttf", "OpenSans-ExtraBold.ttf",     "OpenSans-ExtraBoldItalic.ttf",
    "OpenSans-Light.ttf",     "OpenSans-LightItalic.ttf",    "OpenSans-Semibold.ttf",
    "OpenSans-SemiboldItalic.ttf"};

template <class T>
void createIfEmpty(T*& global) {
    if (!global) global = new T();
}

}  // namespace

Tos::Tos() : Tos(plat::programFile()) {}

Tos::Tos(const std::string& programFile) : Tos(programFile, widgetFree) { startDesktop(); }

void Tos::startDesktop() {
    if (closeDesktop) return;
    plat::setMessageHook([this](const plat::MessageInfo& msg) { return MsgHandler(msg); });
    plat::setExceptionHook([this](TObject* sender, const std::string& error) { MyExceptionHandler(sender, error); });
    refbm = new plat::Bitmap(1, 1);
    measureScreen();
    createIfEmpty(tranman);
    installResourceFonts();
    createIfEmpty(fontman);
    setfontname("");
    if (!suppressCursors) loadToolCursors();
    blend = new Tblend();
    plat::Application::setHintWindow(hintsIn(std::make_shared<TQVhintWindow>()));
    plat::setPopupList(std::make_unique<TPopupListEx>());
    controlPercent = [this](TObject* sender) { routeControlPercent(sender); };
    escapeKeyDown = [this] { return isKeyDown(kEscapeKey); };
    Treporter previous = setReporter(showInBoxes);
    closeDesktop = [this, previous = std::move(previous)] {
        setReporter(previous);
        controlPercent = nullptr;
        escapeKeyDown = nullptr;
        unassign(bbm);
        unassign(blend);
        unassign(stripBM);
        unassign(refbm);
        unassign(tempbm);
        unassign(tranman);
        unassign(fontman);
        plat::setMessageHook(nullptr);
        plat::setExceptionHook(nullptr);
        plat::Application::setHintWindow(nullptr);
    };
}

void Tos::measureScreen() {
    fcorrect = 1.0;
    ffontdpi = reconcileFontDpi(plat::desktopFontDpi(), plat::screenLogicalDpiY());
    fdpi = ffontdpi;
    fRawPpmm = fdpi / 25.4;
    fppmm = fRawPpmm;
}

void Tos::installResourceFonts() {
    const std::string source = resourcedir;
    for (const char* file : kResourceFonts)
        if (FileExists(source + file)) plat::addApplicationFont(source + file);
    fdeffontname = plat::hasFontFamily("Open Sans") ? "Open Sans" : plat::defaultFontFamily();
}

void Tos::freeLater(TObject* ob, int delay) {
    plat::Timer::singleShot(delay, [ob] { delete ob; });
}
