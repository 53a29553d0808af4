/*
 * Gives each test a randomly numbered root folder and points the data and temporary folders into
 * it through environment variables. The constructor sets this up, startOs builds the services
 * there, and TearDown finalizes them before it restores TMPDIR and deletes the root. The
 * destructor deletes what was written after that.
 */
#include "foundation/testing/foundation_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

FoundationTest::FoundationTest() {
    std::random_device seed;
    root = std::filesystem::temp_directory_path() / ("qv-test-" + std::to_string(seed()));
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "tmp");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // Copied because the setenv below may invalidate getenv's pointer; left without a value when
    // TMPDIR was unset, so that TearDown unsets it again.
    if (const char* outer = std::getenv("TMPDIR")) outerTmpdir = outer;
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    // The user's temporary folder comes from TMPDIR, inside the test's folder.
    unsetenv("XDG_RUNTIME_DIR");
}

FoundationTest::~FoundationTest() {
    std::error_code ignored;  // nothing left is the common case
    // This overload reports file errors in ignored; a filesystem_error leaving a destructor would
    // end the program.
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
}

void FoundationTest::TearDown() {
    finalizeBase();
    if (outerTmpdir) {
        setenv("TMPDIR", outerTmpdir->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(root);
}

void FoundationTest::startOs(const std::string& programFolder, const std::string& programName) {
    finalizeBase();
    std::filesystem::create_directories(root / programFolder);
    makeTestServices((root / programFolder / programName).string());
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
