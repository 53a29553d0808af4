#pragma once
// QVmacro4's work: each command-line argument (a macro text or a script file's path) is sent
// as one macro message (foundation/i_base_macromessage) to the lowest-numbered live instance
// of the main program's session.ini, in argument order, each once the one before has been
// answered; there is no time-out, as a macro may run long. With no argument, or no instance
// running, nothing is sent.
#include <string>
#include <vector>

class TmacroSender {
public:
    explicit TmacroSender(std::string sessionIniFile) : sessionIni_(std::move(sessionIniFile)) {}
    // The channel of the lowest-numbered instance that runs and answers; empty when none.
    std::string mainChannel() const;
    // Sends every argument; false when nothing was sent.
    bool send(const std::vector<std::string>& args) const;

private:
    std::string sessionIni_;
};

// The program: sends the arguments to the main program that last started; when nothing is
// sent, rings the terminal's bell and says why on standard error. The exit code is always 0.
int runMacroSender(const std::vector<std::string>& args);
