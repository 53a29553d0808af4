#pragma once
// The GUI application object and the event loop.
#include <string>

namespace plat {

class Control;

class Application {
public:
    // Creates the application object once; without a display it runs offscreen.
    static void ensure();
    // Handles events for the given time, so timers and posted events run.
    static void processEvents(int milliseconds);
    // Runs the event loop until the last window closes; returns the exit code.
    static int run();
    // Shows the hourglass over every window, or takes it away.
    static void setBusyCursor(bool busy);
    // The program's main window; none until the program sets it.
    static void setMainForm(Control* form);
    static Control* mainForm();
};

// Full path of the running program file.
std::string programFile();

}  // namespace plat
