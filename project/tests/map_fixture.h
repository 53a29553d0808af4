#pragma once
// Tests of what hangs off the map: a project of the test's own with its map, and style sets
// made from the text of a store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project_fixture.h"
#include "style/i_styleset.h"

class MapTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ownProject = std::make_unique<Tproject>();
        project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        map->view->neatScale = false;
    }
    void TearDown() override {
        map.reset();
        project = nullptr;
        ownProject.reset();
        ProjectTest::TearDown();
    }
    // The [styles] lines, CR LF added to each.
    static void loadStyles(Tstylesetrec& set, const std::vector<std::string>& lines) {
        std::string text = "[styles]\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        set.loadFromFile(ini);
    }
    void loadMapStyles(const std::vector<std::string>& lines) { loadStyles(*map->ssr, lines); }

    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<Tmap> map;
};
