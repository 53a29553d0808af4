/*
 * Progress and file loading shared by the grid readers: a file is opened through os, sized, read
 * in chunks into a string and closed again whether or not the reading worked, with the reason for
 * a failure left in err().
 */
#include "raster/p_3d_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "foundation/i_base_os.h"

namespace {

constexpr std::uint32_t kReadChunk = 1 << 24;

}  // namespace

void TgridFile::rowDone(double percentDone) { setpercent(static_cast<int>(std::nearbyint(percentDone))); }

bool TgridFile::loadFile(const std::string& name, std::uint64_t limit, std::string& bytes, std::uint64_t& size) {
    bytes.clear();
    int f = -1;
    if (!os->fileOpen(f, name)) {
        setErr("Cannot open " + name);
        return false;
    }
    const std::int64_t length = os->filesize(f);
    // This stays the whole file's size even when limit cuts the bytes short.
    size = length > 0 ? std::uint64_t(length) : 0;
    bool ok = true;
    try {
        bytes.resize(std::size_t(std::min(size, limit)));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // A short read just moves at forward, but zero bytes before the end is a failure; 20,000,000
    // bytes take at least two reads.
    for (std::size_t at = 0; ok && at < bytes.size();) {
        const std::uint32_t want = std::uint32_t(std::min<std::size_t>(kReadChunk, bytes.size() - at));
        const std::uint32_t got = os->FileRead(f, bytes.data() + at, want);
        if (got == 0) ok = false;
        at += got;
    }
    os->FileClose(f);
    if (!ok) {
        bytes.clear();
        setErr("Cannot read " + name);
    }
    return ok;
}

bool TgridFile::loadFile(const std::string& name, std::string& bytes) {
    std::uint64_t size = 0;
    return loadFile(name, std::numeric_limits<std::uint64_t>::max(), bytes, size);
}
