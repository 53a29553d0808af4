/*
 * Keeps one process-wide map from index to cursor shape, without locking; storing at an index
 * again replaces its shape, and lookups add no entry.
 */
#include "platform/input.h"

#include <map>

namespace plat {

namespace {

std::map<int, Cursor>& cursorTable() {
    static std::map<int, Cursor> table;
    return table;
}

}  // namespace

void setCursorTableEntry(int index, Cursor shape) { cursorTable()[index] = shape; }

Cursor cursorTableEntry(int index) {
    const auto found = cursorTable().find(index);
    return found == cursorTable().end() ? Cursor::Default : found->second;
}

}  // namespace plat
