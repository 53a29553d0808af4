// The held read and its watchdog.
#include "database/i_sqlite_held_read.h"

TheldRead::TheldRead(sqlite3_stmt* statement) : stmt(statement), watchdog([this] { watch(); }) {}

TheldRead::~TheldRead() {
    {
        const std::lock_guard guard(lock);
        stopping = true;
        endRead();
    }
    wake.notify_one();
    // The watchdog may still reset the statement, so it is joined before the statement is
    // finalized.
    watchdog.join();
    q->SQLite3_Finalize(stmt);
}

void TheldRead::hold() {
    {
        const std::lock_guard guard(lock);
        // A read already held keeps its first deadline, so a run of reads cannot stretch it past
        // kFor.
        if (isHeld) return;
        isHeld = q->Sqlite3_Step(stmt) == sqlite::row;
        if (!isHeld) {
            // A busy file or a failure: the reads take their own locks meanwhile.
            q->SQLite3_Reset(stmt);
            return;
        }
        until = Tclock::now() + kFor;
    }
    wake.notify_one();
}

void TheldRead::release() {
    const std::lock_guard guard(lock);
    endRead();
}

void TheldRead::endRead() {
    if (!isHeld) return;
    q->SQLite3_Reset(stmt);
    isHeld = false;
}

void TheldRead::watch() {
    std::unique_lock guard(lock);
    // Every wake only leads to a fresh test of the state, so a spurious one changes nothing. Both
    // waits free the lock while sleeping.
    while (!stopping) {
        if (!isHeld)
            wake.wait(guard);
        else if (Tclock::now() >= until)
            endRead();
        else
            wake.wait_until(guard, until);
    }
}
