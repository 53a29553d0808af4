/*
 * Writes a georeference into an existing TIFF through a temporary copy that replaces the file at
 * the end. setcalibration measures the calibration trailer, copies the bytes before it, has
 * tagTemporary tag and verify the copy, then appends the trailer and commits. The trailer stays
 * out during tagging because it must follow whatever the tagging adds. Failures go through fail,
 * which stores the reason and gives false.
 */
#include "raster/i_geotiff.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "platform/geotiff_tags.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate_trailer.h"

namespace {

constexpr std::uint32_t kCopyChunk = 1 << 20;

// The bytes of the calibration trailer that ends a file of `size` bytes open as f; 0 for none.
std::int64_t trailerLength(int f, std::int64_t size) {
    std::array<std::uint8_t, kTrailerSize> tail{};
    const auto count = static_cast<std::uint32_t>(std::min<std::int64_t>(size, kTrailerSize));
    if (os->FileReadAt(f, size - count, tail.data(), count) != count) return 0;
    TtrailerValues trailer;
    if (!readTrailerTail(tail.data(), count, trailer)) return 0;
    // Version 3 has a fixed length; otherwise the trailer runs from its computed start to the end
    // of the file.
    if (trailer.version == 3) return kTrailerV3Size;
    return size - trailerPosition(tail.data(), count, size);
}

// The first `count` bytes of f appended to `to`.
bool copyBytes(int f, std::int64_t count, int to) {
    std::vector<std::uint8_t> chunk(kCopyChunk);
    for (std::int64_t done = 0; done < count;) {
        // With 2.5 MiB to copy, want is 1 MiB, 1 MiB, then 512 KiB; a count of 0 copies nothing
        // and succeeds.
        const auto want = static_cast<std::uint32_t>(std::min<std::int64_t>(count - done, kCopyChunk));
        if (os->FileReadAt(f, done, chunk.data(), want) != want || !os->FileWrite(to, chunk.data(), want)) return false;
        done += want;
    }
    return true;
}

}  // namespace

bool TgeoTiff::fail(const std::string& why) {
    setErr(why);
    return false;
}

bool TgeoTiff::getcalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2,
                              double& mp) {
    std::string error;
    GetGeoTiff(filename, x1, y1, x2, y2, mp, imageDescription, &error);
    if (error.empty()) ferr.clear();
    else setErr(error);
    return false;
}

bool TgeoTiff::tagTemporary(TsaveTemporary& temporary, double mp, double x1, double y2) {
    if (!(mp > 0) || !std::isfinite(mp) || !std::isfinite(x1) || !std::isfinite(y2))
        return fail("the georeference needs a positive pixel size and finite corners");
    std::string why;
    if (!plat::writeGeoTiffTags(temporary.path(), {mp, x1, y2}, why)) return fail(why);
    // libtiff can update a directory it then cannot read again (two widths, say).
    double rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0, rmp = 0;
    // Compared exactly, as GeoTIFF stores these values as doubles and they come back unrounded.
    if (!GetGeoTiff(temporary.path(), rx1, ry1, rx2, ry2, rmp) || rmp != mp || rx1 != x1 || ry2 != y2)
        return fail("the georeference written cannot be read back");
    ferr.clear();
    return true;
}

bool TgeoTiff::setcalibration(const std::string& filename, double mp, double x1, double y2) {
    // Tested before tagTemporary does so again, so that bad values cost no copy.
    if (!(mp > 0) || !std::isfinite(mp) || !std::isfinite(x1) || !std::isfinite(y2))
        return fail("the georeference needs a positive pixel size and finite corners");
    int f = -1;
    // Opened for writing, as the file's replacement must be allowed.
    if (!os->FileExists(filename) || !os->fileamend(f, filename)) return fail("cannot open " + filename);
    const std::int64_t size = os->filesize(f);
    const std::int64_t trailer = size > 0 ? trailerLength(f, size) : 0;
    TsaveTemporary temporary(filename);
    bool copied = temporary.claimed() && copyBytes(f, size - trailer, temporary.handle());
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(trailer));
    copied = copied && os->FileReadAt(f, size - trailer, tail.data(), std::uint32_t(trailer)) == trailer;
    // The copy and tail now hold all that is needed, so the original is closed before the commit
    // replaces it.
    os->FileClose(f);
    if (!copied) return fail("cannot copy " + filename);
    // err() still holds tagTemporary's reason, which is stored again behind the file name.
    if (!tagTemporary(temporary, mp, x1, y2)) return fail(filename + ": " + err());
    // Measured after tagging, which can change the length; the commit runs only once the trailer
    // is written.
    const std::int64_t tagged = os->filesize(temporary.handle());
    if (!os->FileWriteAt(temporary.handle(), tagged, tail.data(), std::uint32_t(trailer)) || !temporary.commit())
        return fail("the georeference of " + filename + " cannot be written");
    ferr.clear();
    return true;
}
