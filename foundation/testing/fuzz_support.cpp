/*
 * Gives fuzz targets one temporary root per process, services started once inside it, and a single
 * input folder emptied for each input. startFuzzServices does nothing when os exists; otherwise it
 * redirects the folders through the environment before it constructs Tos, then silences reports. A
 * path from inputFile holds its bytes only until the folder is next emptied.
 */
#include "foundation/testing/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace fs = std::filesystem;

namespace {

fs::path makeRoot() {
    std::string pattern = (fs::temp_directory_path() / "qv-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) fuzzCheck(false, "cannot make the run's temporary root");
    return pattern;
}

void removeRoot() {
    std::error_code ignored;
    fs::remove_all(fuzzRoot(), ignored);
}

}  // namespace

const fs::path& fuzzRoot() {
    static const fs::path root = makeRoot();
    return root;
}

bool fuzzInput(const std::uint8_t* data, std::size_t size, std::size_t maxSize, std::string& bytes) {
    if (size > maxSize) return false;
    bytes.assign(reinterpret_cast<const char*>(data), size);
    return true;
}

void startFuzzServices() {
    if (os) return;
    const fs::path& root = fuzzRoot();
    fs::create_directories(root / "bin");
    fs::create_directories(root / "data");
    fs::create_directories(root / "tmp");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    new Tos((root / "bin" / "Quorvale4").string(), Tos::widgetFree);
    dropReports();
    // Registered after fuzzRoot has built its static path, so at exit the removal runs before that
    // path is destroyed. An abort, as in fuzzCheck, skips it and leaves the root behind.
    atexit(removeRoot);
}

void dropReports() {
    setReporter([](const Treport&) { return false; });
}

fs::path freshFuzzFolder() {
    const fs::path folder = fuzzRoot() / "input";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void writeFuzzFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string inputFile(const std::string& name, const std::string& bytes) {
    const fs::path file = freshFuzzFolder() / name;
    writeFuzzFile(file, bytes);
    return file.string();
}

std::vector<std::string> fuzzLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // The remainder is added even when empty: "a\r\nb\n" gives "a", "b" and "", and an empty text
    // gives one empty line.
    lines.push_back(line);
    return lines;
}

void fuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
