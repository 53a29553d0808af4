// A program that makes the whole services object, shows a hint in it and ends without the
// final clean-up, so that the static destructors take the services object down.
// Arguments: the program file to run as, and how to end: "return" from main, or "exit".
#include <cstdlib>
#include <string>

#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/form.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    new Tos(argv[1]);
    {
        plat::Form form;  // the hint window gets a window of its own
        form.setBounds(100, 50, 200, 100);
        form.setHint("Zoom in");
        form.show();
        form.sendHintRequest(10, 10);
        plat::Application::processEvents(20);
    }
    if (std::string(argv[2]) == "exit") std::exit(0);
    return 0;
}
