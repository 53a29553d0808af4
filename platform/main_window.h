#pragma once
// What the program's main window needs of the window system beyond a form: a close that its
// owner may refuse, the maximised and minimised states, whether a mouse button is held, and
// the requests to end the program that come from outside it (SIGTERM, SIGINT, the desktop
// ending its session), each handed to the main thread's event loop.
#include <functional>

namespace plat {

class Control;

// Every close of the top-level window (the window system's close button, closeWindow) asks
// the query first; false keeps the window open. An empty query lets every close through.
void setCloseQuery(Control& window, std::function<bool()> query);
// Closes the top-level window as the window system's close button does.
void closeWindow(Control& window);

void showMaximised(Control& window);
void showNormal(Control& window);
bool maximised(const Control& window);
bool minimised(const Control& window);

// Ends the running event loop once the events now pending have been handled; nothing when
// no loop runs.
void quitEventLoop();

// Whether any mouse button is held down now.
bool mouseButtonHeld();

// The handler runs on the main thread for each SIGTERM or SIGINT and when the desktop asks
// the program to end with its session; an empty handler restores the signals' defaults.
void setQuitRequestHandler(std::function<void()> handler);

}  // namespace plat
