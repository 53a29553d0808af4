#pragma once
// Exchange tests: a services object of their own and files in the test's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "platform/date_time.h"

// The date-time of the parts.
inline TDateTime dateTimeOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    TDateTime dt = 0;
    EXPECT_TRUE(plat::tryEncodeDateTime(year, month, day, hour, minute, second, 0, dt));
    return dt;
}

// The lines of a text, each ended by a line feed; a last line without one counts too.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

class ExchangeTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // A file of the test's folder holding the bytes.
    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string path = (root / name).string();
        writeFileBytes(path, bytes);
        return path;
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
};
