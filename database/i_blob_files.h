#pragma once
// Whole files as bytes, for the blobs that carry files and databases.
#include <string>

#include "database/i_sqlite_base.h"

// The file's bytes; false, mem left as it was, when it cannot be read.
bool loadFileBytes(const std::string& path, TmemStream& mem);
// Replaces the file by the bytes; false when it cannot be written whole.
bool saveFileBytes(const std::string& path, const TmemStream& mem);
