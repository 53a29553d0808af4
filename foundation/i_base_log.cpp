#include "foundation/i_base_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "foundation/i_base_os.h"
#include "foundation/i_base_yo.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/message_box.h"
#include "platform/system.h"

bool logging = true;
std::uint32_t logcnt = 0;
std::string logdir;

namespace {

std::uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string numberLines(std::initializer_list<double> numbers) {
    std::string text;
    for (double n : numbers) text += (text.empty() ? "" : "\r") + st(n);
    return text;
}

}  // namespace

void log(const std::string& s) {
    if (!logging) return;
    if (!os) new Tos();  // the first log line of a run may create the services object
    const std::uint32_t now = tickCount();
    if (logcnt == 0) logcnt = now;
    const std::string line = std::to_string(now - logcnt) + " " + s + "\r\n";
    const std::string target = (logdir.empty() ? os->configdir() : logdir) + "log.txt";
    if (os->FileInUse(target)) return;  // held by another program: the line is dropped
    if (!os->AppendToTextFile(target, line)) os->WriteTextFile(target, plat::programFile() + "\r\n" + line);
}

void appcap(const std::string& s) {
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

namespace {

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

void yo(const std::string& s) {
    if (!os) new Tos();
    ownBox(s, 0x800000, 0xFFFFFF, 0);
}

// The mouse is never confined on this platform, so there is nothing to release first.
void errmsg(const std::string& s) {
    if (!os) new Tos();
    ownBox(s, 0x000080, 0xFFFFFF, os->gp(400));
}

void errmsg(const TObject& ob, const std::string& s) { errmsg(ob.ClassName() + " " + s); }

void beep() { plat::beep(); }

int getdecplaces(int max, double d) { return Tos::getdecplaces(d, max); }

std::string st(double v) { return Tos::DoubleToStrUK(v, getdecplaces(10, v)); }

void YoNumbers(const std::string& s, std::initializer_list<double> numbers) { yo(s + "\r" + numberLines(numbers)); }

void Numbers(std::initializer_list<double> numbers) { yo(numberLines(numbers)); }

std::string LastErrorMessage() {
    std::string text = std::strerror(errno);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) < 33 || text.back() == '.')) text.pop_back();
    return text;
}
