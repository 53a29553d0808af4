#pragma once
// Shell tests: the home, config and data folders of the XDG layout inside the test's folder.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/p_session.h"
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

// Instances told apart by their handle texts: the live ones are listed, and those brought
// forward are kept.
class FakeLink : public TinstanceLink {
public:
    std::string own = "100 own";
    std::set<std::string> liveHandles;
    std::vector<std::string> broughtForward;
    std::string ownHandle() const override { return own; }
    bool live(const std::string& handle) const override { return liveHandles.count(handle) > 0; }
    void bringForward(const std::string& handle) override { broughtForward.push_back(handle); }
};

// A session's folders: the program in "bin/" and the configuration folder of the session
// "Quorvale Vantor 4" in the data home, the temporary folder inside it.
class SessionFolderTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        program = (root / "bin" / "Quorvale4").string();
        writeFileBytes(program, "program");
        tempInConfig = true;
        std::filesystem::create_directories(config());
    }
    void TearDown() override {
        tempInConfig = false;
        AppTest::TearDown();
    }
    std::string config() const { return (root / "data" / "Quorvale" / "Quorvale Vantor 4").string() + "/"; }

    std::string program;
};
