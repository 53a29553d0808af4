#pragma once
// The event loop as the widget-free tier sees it. The GUI application, when the program has
// one, runs the loop and shows the busy cursor; without it there are no events to handle and
// nothing to show.
#include <functional>

namespace plat {

// Handles the events waiting now, for at most the given milliseconds; nothing without a loop.
void handleWaitingEvents(int milliseconds);
// True from an accepted request to quit until the event loop has ended.
bool terminating();
// Ends the event loop in order.
void quitApplication();
// Shows that the program is busy, or no longer busy.
void setBusy(bool busy);

// What the application tells the loop: that it is quitting, and how it shows busy.
void setTerminating(bool value);
void setBusyDisplay(std::function<void(bool busy)> display);

}  // namespace plat
