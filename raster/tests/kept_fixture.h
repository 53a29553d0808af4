#pragma once
// Fixtures too costly to make for every run, kept in the build tree between runs: each in a
// folder of its own, named after the file and a key of the recipe that makes it, so that a
// changed recipe makes the file afresh. A file is reused only when whole: it is made under a
// name of the process's own, renamed into place once made, and then stamped with its size;
// a run killed part-way leaves no file that reads as whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/build_paths.h"

namespace kept_fixture_detail {

// FNV-1a, 64 bits, in hexadecimal: a key that is the same in every build.
inline std::string keyOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (int shift = 60; shift >= 0; shift -= 4) key += digits[hash >> shift & 15];
    return key;
}

// The folder of the build's kept fixtures, beside its copy of the data files.
inline std::filesystem::path keptRoot() {
    return std::filesystem::path(plat::testing::dataDir()).parent_path().parent_path() / "kept-fixtures";
}

inline bool stampedWhole(const std::filesystem::path& file, const std::filesystem::path& stamp) {
    std::error_code code;
    const auto size = std::filesystem::file_size(file, code);
    return !code && std::filesystem::exists(stamp, code) && readFileBytes(stamp) == std::to_string(size);
}

}  // namespace kept_fixture_detail

// The file `name` as `make` makes it (into the path it is given, its output to `log`),
// reused from an earlier run of the same recipe when whole; no file is there when it cannot
// be made.
inline std::filesystem::path keptFixture(const std::string& name, const std::string& recipe,
                                         const std::function<bool(const std::string& into, std::string& log)>& make,
                                         std::string& log) {
    namespace fs = std::filesystem;
    using namespace kept_fixture_detail;
    const fs::path folder = keptRoot() / (name + "-" + keyOf(recipe)), file = folder / name,
                   stamp = folder / (name + ".whole");
    if (stampedWhole(file, stamp)) return file;
    std::error_code code;
    // Folders of the file's other recipes are stale.
    if (fs::is_directory(keptRoot(), code))
        for (const auto& entry : fs::directory_iterator(keptRoot(), code))
            if (entry.path().filename().string().rfind(name + "-", 0) == 0 && entry.path() != folder)
                fs::remove_all(entry.path(), code);
    fs::create_directories(folder, code);
    fs::remove(stamp, code);
    fs::remove(file, code);
    const std::string own = "." + std::to_string(::getpid());
    const fs::path part = folder / (name + own + ".part"), stampPart = folder / (name + own + ".stamp");
    if (!make(part.string(), log) || !fs::exists(part, code)) {
        fs::remove(part, code);
        return file;
    }
    fs::rename(part, file, code);
    if (code) {
        log += "\n" + part.string() + " cannot be put in place: " + code.message();
        fs::remove(part, code);
        return file;
    }
    writeFileBytes(stampPart, std::to_string(fs::file_size(file)));
    fs::rename(stampPart, stamp, code);
    return file;
}
