#include "foundation/i_base_log.h"

#include <chrono>
#include <fstream>

#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/message_box.h"

bool logging = true;
std::uint32_t logcnt = 0;
std::string logdir;

namespace {

std::uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool appendToFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

void log(const std::string& s) {
    if (!logging) return;
    if (!os) new Tos();  // the first log line of a run may create the services object
    const std::uint32_t now = tickCount();
    if (logcnt == 0) logcnt = now;
    const std::string line = std::to_string(now - logcnt) + " " + s + "\r\n";
    const std::string target = (logdir.empty() ? os->configdir() : logdir) + "log.txt";
    if (!appendToFile(target, line)) os->WriteTextFile(target, plat::programFile() + "\r\n" + line);
}

void winYo(const std::string& s) {
    plat::messageBox({s, appTitle, plat::MsgButtons::Ok, plat::MsgIcon::Question});
}
