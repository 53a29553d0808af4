// Whole files as bytes.
#include "database/i_blob_files.h"

#include <fstream>
#include <iterator>

// The bytes gather in a local stream and reach mem after the error check, so a read that breaks
// off midway leaves mem untouched.
bool loadFileBytes(const std::string& path, TmemStream& mem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    TmemStream bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    mem = std::move(bytes);
    return true;
}

bool saveFileBytes(const std::string& path, const TmemStream& mem) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(mem.data()), static_cast<std::streamsize>(mem.size()));
    // Closing flushes the last buffered bytes, so their failure still counts.
    file.close();
    return !file.fail();
}
