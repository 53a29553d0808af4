#pragma once
// A services object of its own for each test of the vector store.
#include "foundation/testing/foundation_fixture.h"

class VectorTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
};
