#pragma once
// What the program's main window needs of the window system beyond a form: a close that its
// owner may refuse, the maximised and minimised states, whether a mouse button is held, and
// the requests to end the program that come from outside it (SIGTERM, SIGINT, the desktop
// ending its session), each handed to the main thread's event loop; its smallest size, the
// application's activation, and the control under the cursor.
#include <functional>

namespace plat {

class Control;
class Object;

// Every close of the top-level window (the window system's close button, closeWindow) asks
// the query first; false keeps the window open. An empty query lets every close through.
void setCloseQuery(Control& window, std::function<bool()> query);
// Closes the top-level window as the window system's close button does.
void closeWindow(Control& window);
// Closes every other shown top-level window of the program (its modeless dialogues) as
// their close buttons do, so that none outlives the main window.
void closeOtherWindows(Control& window);

void showMaximised(Control& window);
void showMinimised(Control& window);
void showNormal(Control& window);
bool maximised(const Control& window);
bool minimised(const Control& window);

// Ends the running event loop once the events now pending have been handled; nothing when
// no loop runs.
void quitEventLoop();

// The window cannot be made smaller than this.
void setMinimumSize(Control& window, int width, int height);
// The window's minimising: the handler runs each time the window becomes minimised; an empty
// handler ends it.
void setMinimiseHandler(Control& window, std::function<void()> handler);
// The application becoming active (another program's window or none was active) and
// inactive; empty handlers end them.
void setActivationHandlers(std::function<void()> onActivate, std::function<void()> onDeactivate);
// The control whose window lies under the screen point, topmost; none outside the program.
Object* controlAt(int screenX, int screenY);

// Whether any mouse button is held down now.
bool mouseButtonHeld();

// The handler runs on the main thread for each SIGTERM or SIGINT and when the desktop asks
// the program to end with its session; an empty handler restores the signals' defaults.
void setQuitRequestHandler(std::function<void()> handler);

}  // namespace plat
