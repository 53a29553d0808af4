#pragma once
// Writers killed part-way through a save. A sweep runs the save in forked children (of a
// helper forked once a sweep, so each starts from the process as the sweep found it), each
// killed at a point of its own: SIGKILL after a seeded random delay of up to the save's
// own length, or a file size limit swept over the bytes the save writes. Each killed state
// of the target (and of its companion files, such as a journal) is kept under a number;
// after each kill the save runs once more, whole, and what it leaves in the target's
// folder beyond what a clean save leaves counts as temporaries left.
//
// All kept states, with the target's old and new content, are then read in one batch
// (one run of an independent checker for one sweep or for several, or our own reader): a
// state whose reading is neither the old content's nor the new's is cut.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct TkillFigures {
    int tried = 0;  // children that died by the kill
    int cut = 0;
    int left = 0;
    std::vector<std::string> cutReadings;  // what each cut state read as
    // "<writer>: kills tried N, files cut M, temporaries left K"
    std::string line(const std::string& writer) const;
};

struct TkillSweep {
    std::string writer;             // named in the figures
    std::filesystem::path target;   // in a folder of its own
    std::function<void()> putOld;   // puts the old content in place, once, in this process; each
                                    // kill starts from a copy of the folder it left. A save that
                                    // makes a file where there was none leaves no old content:
                                    // the reader is then given a path to no file
    std::function<bool()> save;     // the save that is killed, true when it succeeded; runs in
                                    // the children, and once more after each kill here
    // Suffixes of files kept with the target's state: added to its name ("-journal"), or in
    // place of its extension when they start with a point (a shapefile's ".dbf").
    std::vector<std::string> companions;
    int delayKills = 12;            // kills after a random delay
    int sizeKills = 10;             // kills by a file size limit, for saves that write bytes
    unsigned seed = 52;
};

// What each file reads as, in the order given: equal readings for equal content.
using TstateReader = std::function<std::vector<std::string>(const std::vector<std::filesystem::path>&)>;

// Runs the sweep and prints its figures' line to stdout.
TkillFigures runKillSweep(const TkillSweep& sweep, const TstateReader& read);
// Runs the sweeps (each target in a folder of its own), then reads the states of all in one
// batch; the figures in the sweeps' order, each line printed.
std::vector<TkillFigures> runKillSweeps(const std::vector<TkillSweep>& sweeps, const TstateReader& read);

// The lines a Python script (run by the system's interpreter with the files as its
// arguments) prints, one a file; fewer when the interpreter or a module it needs is missing.
std::vector<std::string> pythonReadings(const std::string& script, const std::vector<std::filesystem::path>& files);
