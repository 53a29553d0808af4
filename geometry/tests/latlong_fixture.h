#pragma once
// A services object for coordinate-system tests, the British grid reading the shipped
// shift grid, and an EPSG support on folders of the test's choosing.
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_ostn.h"
#include "geometry/i_LL_projman.h"
#include "platform/testing/build_paths.h"

class LatLongTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // The grid of an earlier test may point into a folder that is gone.
        delete ostn;
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
    }
    void TearDown() override {
        delete projMan;
        projMan = nullptr;
        FoundationTest::TearDown();
    }

    // The projection manager with an EPSG support reading programFolder and writing into
    // userFolder (both ending in "/").
    Tepsg& useEpsg(const std::string& programFolder, const std::string& userFolder) {
        if (!projMan) projMan = new TprojMan();
        projMan->epsg = std::make_unique<Tepsg>(programFolder, userFolder);
        return *projMan->epsg;
    }

    static std::string folder(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }
};
