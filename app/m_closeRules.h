#pragma once
// What closing the main window does with the project, decided from its state and two
// preferences ("start project" and "On close save the project").
//
// Rules, in order:
// - a named project is saved to its file when "On close save the project" is "yes", else its
//   changes are discarded; "temp.geo" is deleted either way;
// - an unnamed one goes to "temp.geo" when "start project" is "last" or the map has no lasting
//   changes;
// - otherwise an empty one is dropped and a non-empty one makes the window ask.
// An unattended close (a signal, the desktop ending the session) never asks: where it would,
// the project goes to "temp.geo" and the live layer's crash copy stays for the next start.
#include <string>

enum class TcloseAction {
    saveToFile,  // save to the project's own file
    discard,     // discard the changes
    saveToTemp,  // save to "temp.geo"
    drop,        // nothing to save
    ask,         // ask: save, exit without saving, or cancel
};

struct TcloseState {
    bool named = false;           // the project has a file name
    bool lastingChanges = false;  // the map has lasting changes
    bool empty = true;            // no layer and no live-layer object
    std::string startProject;     // the preference "start project"
    bool saveOnClose = false;     // the preference "On close save the project" is "yes"
};

struct TcloseDecision {
    TcloseAction action = TcloseAction::drop;
    bool deleteTemp = false;      // delete "temp.geo"
    bool hideFirst = true;        // hide the window before saving
    bool keepCrashCopy = false;   // leave the live layer's crash copy for the next start
};

TcloseDecision closeDecision(const TcloseState& state, bool unattended);
