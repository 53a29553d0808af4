#pragma once
// A read transaction held open across the reads of one connection, for kFor at most: hold
// takes it by stepping a statement that reads the file and leaving it unreset, so that the
// reads after it share its lock instead of taking one each; it ends once kFor has passed
// since it was taken, by a watchdog thread of its own, so that an idle reader keeps no
// writer waiting longer, or at once through release, which the connection calls before it
// writes, controls a transaction or closes.
//
// - Under a rollback journal a held read keeps every other connection from committing, so
//   that what the reads see is current; a writer elsewhere waits (its busy timeout) until the
//   watchdog ends the read, and its write shows on the next read after.
// - The statement is stepped and reset under the object's lock, from either thread: SQLite's
//   connections are serialized, so the watchdog ends the read while the connection's owner is
//   in another call, even one waiting for a writer of the same thread.
// - The object owns the statement and finalizes it; the connection outlives it. It is made
//   for an open file only, so the library's functions are bound.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "database/i_sqlite_base.h"

class TheldRead {
public:
    static constexpr std::chrono::milliseconds kFor{50};

    // Holds reads through statement, a read that gives one row.
    explicit TheldRead(sqlite3_stmt* statement);
    // Ends the read and the watchdog, and finalizes the statement.
    ~TheldRead();
    TheldRead(const TheldRead&) = delete;
    TheldRead& operator=(const TheldRead&) = delete;

    // Takes the read when none is held; nothing is held when the statement gives no row.
    void hold();
    // Ends the read held, if any.
    void release();

private:
    using Tclock = std::chrono::steady_clock;
    void watch();
    void endRead();  // under the lock

    sqlite3_stmt* stmt;
    std::mutex lock;
    std::condition_variable wake;
    bool isHeld = false;
    bool stopping = false;
    Tclock::time_point until;
    std::thread watchdog;  // last, started once the rest is set
};
