#pragma once
// Project model tests: a services object of their own and files in the test's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_log.h"
#include "foundation/testing/foundation_fixture.h"

// The lines of a text, cut at line feeds, without their carriage returns.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

class ProjectTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    std::string file(const std::string& name, const std::string& bytes) const {
        writeFileBytes(path(name), bytes);
        return path(name);
    }
};

// The log folder, and with it the project back-ups, in the test's folder ("log/").
class ProjectLogTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        keptLogDir = logdir;
        logdir = path("log") + "/";
    }
    void TearDown() override {
        logdir = keptLogDir;
        ProjectTest::TearDown();
    }
    std::string keptLogDir;
};
