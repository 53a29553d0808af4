#pragma once
// A fresh global date manager for each test, in English.
#include <gtest/gtest.h>

#include "foundation/i_date.h"
#include "platform/testing/scoped_tz.h"

class DateManTest : public testing::Test {
protected:
    void SetUp() override {
        delete dateman;
        dateman = new TdateMan();
        dateman->inEnglish = true;
    }
    void TearDown() override {
        delete dateman;
        dateman = nullptr;
    }
    TdateMan& dm() { return *dateman; }
};

