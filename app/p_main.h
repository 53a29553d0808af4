#pragma once
// The program's main block and main routine: the start-up log "QV4_log.txt" in the documents
// folder's "Quorvale/", the splash, `os`, the program log's folder (documents +
// "Quorvale/configuration/Quorvale Vantor 4/", the last run's log kept as
// "log.previous.txt") with its locations file `settings.ini`, the instance's channel, the
// session, and then the main window until it closes. The main window is the caller's: the
// routine hands it the instance's channel and returns once its message loop has ended.
#include <functional>
#include <string>
#include <vector>

class TinstanceChannel;

// Creates the main window, gives the channel's macros to it and runs the message loop until
// the window closes.
using TrunMainWindow = std::function<void(TinstanceChannel& channel)>;

// The main block: the start-up log round the main routine; the exit code of the process.
int runMainBlock(const std::vector<std::string>& args, const std::string& programFile, const TrunMainWindow& runMainWindow);
// The main routine.
void runMain(const std::vector<std::string>& args, const std::string& programFile, const TrunMainWindow& runMainWindow);

