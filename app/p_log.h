#pragma once
// The start-up log `Tlog` (global `startLog`): lines stamped with the milliseconds since the log
// was made, kept in memory and written whole to one file. Past 1000 lines the log keeps its
// first line, "purged" and the lines from index 800 on; the file is written before the purge.
// Also the one rule of the program log's folder at start: the last run's "log.txt" is kept
// as "log.previous.txt" rather than deleted.
#include <cstdint>
#include <string>
#include <vector>

class Tlog {
public:
    // An empty folder means the documents folder + "Quorvale/"; the folder is made with its
    // parents (failures are not reported).
    explicit Tlog(std::string logdir);
    // Saves first.
    ~Tlog();
    Tlog(const Tlog&) = delete;
    Tlog& operator=(const Tlog&) = delete;

    std::uint32_t logcnt = 0;
    std::vector<std::string> list;
    std::string logdir;  // with a trailing "/"
    std::string fname = "log.txt";
    bool saveEachTime = false;

    void log(const std::string& s);
    // False when the file could not be written.
    bool save() const;
    std::string path() const { return logdir + fname; }

    // The shell folder of a special-folder code with a trailing "/"; empty when there is none.
    static std::string LocationOf(int code);
    // Makes the folder and its missing parents; true unless it still does not exist.
    static bool makeFolders(const std::string& dir);

    static constexpr std::size_t maxLines = 1000;
    static constexpr std::size_t keptFrom = 800;

private:
    // The lines of `list` the file holds, and whether it must be written anew (a purge, a
    // file not yet written).
    mutable std::size_t saved_ = 0;
    mutable bool rewrite_ = true;
};

// The start-up log of the running program, made by the main block and never freed (not
// "log2": the C library exports a function of that name).
extern Tlog* startLog;

// Moves the program log "log.txt" of the folder to "log.previous.txt" (replacing an older
// one); true when no "log.txt" is left there.
bool keepPreviousLog(const std::string& dir);
