#pragma once
// A services object of its own for each test, its program file in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/i_base_os.h"

class FoundationTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates os as if the program file were <root>/<programFolder>/<programName>.
    void startOs(const std::string& programFolder = "bin", const std::string& programName = "Quorvale4");

    std::filesystem::path root;  // removed after the test
};
