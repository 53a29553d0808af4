// The program QVmacro4: every argument sent as one macro to the running Quorvale4.
#include <string>
#include <vector>

#include "companions/macro_sender/p_macroSender.h"
#include "foundation/i_base_os.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    new Tos(plat::programFile(), Tos::widgetFree);
    return runMacroSender(std::vector<std::string>(argv + 1, argv + argc));
}
