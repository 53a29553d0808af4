#pragma once
// A services object of its own for each test of the vector store.
#include <filesystem>

#include "foundation/testing/foundation_fixture.h"

class VectorTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // The files in the test's folder: a save or a rebuild leaves no temporary file there.
    int filesInRoot() const {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root)) files += entry.is_regular_file();
        return files;
    }
};
