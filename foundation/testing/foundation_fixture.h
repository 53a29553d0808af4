#pragma once
// A services object of its own for each test, its program file in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/i_base_os.h"

// Makes os for the program file: widget-free in the test programs of widget-free libraries,
// whole in those that draw (each links one of the two definitions).
void makeTestServices(const std::string& programFile);

// The bytes of a file, empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

class FoundationTest : public testing::Test {
protected:
    // The root and the folders pointing into it are made before the derived fixture's
    // members, which may already log; the root goes again once those members are gone, so
    // that nothing they write on their way in or out outlives the test.
    FoundationTest();
    ~FoundationTest() override;
    void SetUp() override {}
    void TearDown() override;
    // Creates os as if the program file were <root>/<programFolder>/<programName>.
    void startOs(const std::string& programFolder = "bin", const std::string& programName = "Quorvale4");
    // The number separators that os reads and writes numbers with.
    void setSeparators(char16_t decimal, char16_t thousand) {
        os->decimalseparator = decimal;
        os->thousandseparator = thousand;
    }

    std::filesystem::path root;  // removed after the test

private:
    // The temporary folder is <root>/tmp while the test runs, so that tests running side by
    // side never see, or clear, each other's temporary files.
    std::optional<std::string> outerTmpdir;
};
