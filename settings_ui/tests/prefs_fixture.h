#pragma once
// Preferences pages' tests: a services object of their own, a settings file in the test's
// folder and the program's preferences on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "project/p_preferences.h"

class PrefsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        settingsFile = path("Quorvale4.ini");
        store = std::make_unique<TQVini>(settingsFile);
        prefs = std::make_unique<Tpreferences>(*store);
        preferences = prefs.get();
    }
    void TearDown() override {
        preferences = nullptr;
        prefs.reset();
        store.reset();
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // The key as another reader of the file sees it; "<missing>" when absent.
    std::string onDisk(const std::string& section, const std::string& key) const {
        store->save();
        TQVini other(settingsFile, true);
        return other.valueExists(section, key) ? other.readString(section, key, "") : "<missing>";
    }

    std::string settingsFile;
    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
};
