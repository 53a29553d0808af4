#pragma once
// The GUI application object and the event loop.
#include <functional>
#include <memory>
#include <string>

#include "platform/rect.h"

namespace plat {

class Control;

// Shows a widget's hint in the screen rectangle below the cursor; an empty hint hides it.
using HintHook = std::function<void(const Rect& rect, const std::string& hint)>;

class Application {
public:
    // Creates the application object once; without a display it runs offscreen. The object
    // lives until the program ends (main returns or the program exits) or end() ends it; none
    // is made after.
    static void ensure();
    // Ends the application object before the program ends, once its windows are gone: what Qt
    // winds down with the object (the web engine, whose threads would otherwise go on through
    // the static destructors) stops first. The program has ended then: none is made after.
    static void end();
    // Handles events for the given time, so timers and posted events run.
    static void processEvents(int milliseconds);
    // On the interface thread, delivers the pending events but user input at once, without
    // waiting: windows shown or changed are painted while the caller goes on working. Elsewhere
    // it does nothing.
    static void paintPending();
    // Runs the event loop until the last window closes; returns the exit code.
    static int run();
    // True from an accepted request to quit until the event loop has ended.
    static bool terminating();
    // Shows the hourglass over every window, or takes it away.
    static void setBusyCursor(bool busy);
    // The program's main window; none until the program sets it.
    static void setMainForm(Control* form);
    static Control* mainForm();
    // The form that has the keyboard focus; none when no form of the program is active.
    static Control* activeForm();
    // Whether the keyboard focus is in a text editor: an edit, a memo or a grid's in-place
    // editor, where keys are the editor's own.
    static bool focusInTextEditor();
    // The hints of all windows go to the hook instead of the platform's tip window; an
    // empty hook gives them back to the platform. Once the program has ended it does
    // nothing: the hook and its window go with the process.
    static void setHintWindow(HintHook hook);
    // Hides the hint shown now, if any.
    static void hideHint();
    // Where the mouse pointer is, in screen coordinates.
    static Point cursorPos();
    // Moves the mouse pointer where the window system lets a program do so (X11); elsewhere
    // nothing happens.
    static void setCursorPos(Point screen);
    // Calls the action with false when the application loses the activation to another
    // program and with true when it gets it back, for as long as the returned subscription
    // is kept.
    using Subscription = std::shared_ptr<void>;
    static Subscription onActivationChange(std::function<void(bool active)> action);
};

}  // namespace plat
