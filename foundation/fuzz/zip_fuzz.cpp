// Zip archives as the program opens them: the entries listed, then the whole archive
// unpacked into a fresh folder, which nothing may leave. An archive that unpacks holds each
// of its entries in its place.
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "foundation/i_base_zip.h"
#include "foundation/i_base_ziparchive.h"
#include "foundation/testing/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

// True when the folder holds nothing but the archive and the target folder.
bool onlyArchiveAndTarget(const fs::path& folder, const fs::path& archive, const fs::path& target) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path() != archive && entry.path() != target) return false;
    return true;
}

bool inItsPlace(const fs::path& target, const TzipEntry& entry) {
    const fs::path place = target / fs::path(entry.name).lexically_normal();
    return entry.isFolder() ? fs::is_directory(place) : fs::is_regular_file(place);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const fs::path folder = freshFuzzFolder();
    const fs::path archive = folder / "archive.zip", target = folder / "out";
    writeFuzzFile(archive, bytes);
    try {
        const TzipReader listing(archive.string());
        Tzip().unzip(archive.string(), target.string());
        for (const TzipEntry& entry : listing.entries()) fuzzCheck(inItsPlace(target, entry), "an entry is missing");
    } catch (const std::runtime_error&) {
        // damaged or refused archives throw
    }
    fuzzCheck(onlyArchiveAndTarget(folder, archive, target), "an entry left the target folder");
    return 0;
}
