#pragma once
// Shell tests: the home, config and data folders of the XDG layout inside the test's folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/scoped_env.h"

class AppTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        std::filesystem::create_directories(root / "home" / "Documents");
        home = std::make_unique<ScopedEnv>("HOME", (root / "home").string());
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (root / "home" / ".config").string());
    }
    void TearDown() override {
        FoundationTest::TearDown();
        config.reset();
        home.reset();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }

private:
    std::unique_ptr<ScopedEnv> home, config;
};
