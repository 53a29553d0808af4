// Stands in for a SQLite library that lacks most of its functions.
extern "C" int sqlite3_open16(const void*, void** db) {
    *db = nullptr;
    return 14;
}
