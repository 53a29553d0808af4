/*
 * Each line is timed against the first one, whose tick count stays in logcnt, and goes to log.txt
 * in logdir or the configuration folder. The number helpers hand over to Tos, which does the
 * formatting.
 */
#include "foundation/i_base_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "foundation/i_base_os.h"
#include "platform/process.h"

bool logging = true;
std::uint32_t logcnt = 0;
std::string logdir;

std::uint32_t tickCount() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits; unsigned differences between two counts stay right across
    // one wrap.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void log(const std::string& s) {
    if (!logging) return;
    if (!os) new Tos(plat::programFile(), Tos::widgetFree);  // the first line of a run may make it
    const std::uint32_t now = tickCount();
    if (logcnt == 0) logcnt = now;
    const std::string line = std::to_string(now - logcnt) + " " + s + "\r\n";
    const std::string target = (logdir.empty() ? os->configdir() : logdir) + "log.txt";
    if (os->FileInUse(target)) return;  // held by another program: the line is dropped
    // When appending fails, the file is written anew, headed by the program's path.
    if (!os->AppendToTextFile(target, line)) os->WriteTextFile(target, plat::programFile() + "\r\n" + line);
}

int getdecplaces(int max, double d) { return Tos::getdecplaces(d, max); }

std::string st(double v) { return Tos::DoubleToStrUK(v, getdecplaces(10, v)); }

std::string LastErrorMessage() {
    std::string text = std::strerror(errno);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) < 33 || text.back() == '.')) text.pop_back();
    return text;
}
