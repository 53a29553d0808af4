/*
 * Shows messages in two sorts of box: the platform's, captioned with appTitle, and the program's
 * own Tyo box in given colours. The own boxes first go through desktopOs, which makes the services
 * object and starts its desktop part when needed. showInBoxes sends each kind of report to one of
 * these functions.
 */
#include "foundation/i_base_msgbox.h"

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_yo.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/message_box.h"

namespace {

// The services object with its desktop part, made when missing.
Tos& desktopOs() {
    // The new object is not stored here: the next line relies on its construction having set os.
    if (!os) new Tos();
    if (!os->hasDesktop()) os->startDesktop();
    return *os;
}

// The own message box in the colours, wrapping at labelwidth when given.
void ownBox(const std::string& s, TColor colour, TColor fontcolour, int labelwidth) {
    Tyo box;
    box.colour = colour;
    box.fontcolour = fontcolour;
    if (labelwidth > 0) box.labelwidth = labelwidth;
    box.setcaption(s);
    box.ShowModal();
}

}  // namespace

void appcap(const std::string& s) {
    // Without a main form the text is dropped. The tick count in front makes repeated texts tell
    // apart.
    if (plat::Control* form = plat::Application::mainForm())
        form->setCaption(std::to_string(tickCount() % 1000) + ": " + s);
}

void appcap(int i) { appcap(std::to_string(i)); }

void winYo(const std::string& s) {
    plat::messageBox({s, appTitle, plat::MsgButtons::Ok, plat::MsgIcon::Question});
}

bool winYesNo(const std::string& s) {
    return plat::messageBox({s, appTitle, plat::MsgButtons::YesNo, plat::MsgIcon::Question}) == plat::MsgResult::Yes;
}

void yo(const std::string& s) {
    desktopOs();
    // Colours hold blue in the high byte, so 0x800000 is navy; width 0 keeps the box's own
    // labelwidth.
    ownBox(s, 0x800000, 0xFFFFFF, 0);
}

// The mouse is never confined on this platform, so there is nothing to release first.
void errmsg(const std::string& s) { ownBox(s, 0x000080, 0xFFFFFF, desktopOs().gp(400)); }

void errmsg(const TObject& ob, const std::string& s) { errmsg(ob.ClassName() + " " + s); }

void beep() { plat::beep(); }

void YoNumbers(const std::string& s, std::initializer_list<double> numbers) { yo(s + "\r" + numbersText("", numbers)); }

void Numbers(std::initializer_list<double> numbers) { yo(numbersText("", numbers)); }

bool showInBoxes(const Treport& report) {
    switch (report.kind) {
        case TreportKind::error: errmsg(report.text); break;
        case TreportKind::warning: yo(report.text); break;
        case TreportKind::notice: winYo(report.text); break;
        case TreportKind::question: return winYesNo(report.text);
        case TreportKind::sound: beep(); break;
        case TreportKind::caption: appcap(report.text); break;
    }
    // Reached by every kind but a question, so true can only mean that Yes was chosen.
    return false;
}
