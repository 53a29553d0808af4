#pragma once
// What the database fuzz targets share: the services object, a reporter that only counts
// what the layer reports, and a database object of the run held open in memory.
#include <cstddef>

#include "database/i_sqlite_db.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/testing/fuzz_support.h"

// The reports made since the services started.
inline std::size_t& reportCount() {
    static std::size_t count = 0;
    return count;
}

// The services, with reports counted and otherwise dropped; SQLite is loaded by name by
// the first database object.
inline void startSqliteServices() {
    if (os) return;
    startFuzzServices();
    setReporter([](const Treport&) {
        ++reportCount();
        return false;
    });
}

// The database of the run, in memory, made on the first call.
inline TliteDB& memoryDatabase() {
    static TliteDB* db = [] {
        auto* made = new TliteDB();
        made->setfile(":memory:");
        fuzzCheck(made->valid(), "the in-memory database cannot be opened");
        return made;
    }();
    return *db;
}
