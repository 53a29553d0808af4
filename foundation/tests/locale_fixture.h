#pragma once
// Tests of number texts run twice: in the point locale, and in the comma locale that groups
// with points.
#include <gtest/gtest.h>

#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"

class SeparatorsTest : public FoundationTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        comma = GetParam();
        os->decimalseparator = comma ? u',' : u'.';
        os->thousandseparator = comma ? u'.' : u',';
    }
    bool comma = false;
};

// The name of a run: "point" or "comma".
inline std::string separatorsName(const testing::TestParamInfo<bool>& info) { return info.param ? "comma" : "point"; }
