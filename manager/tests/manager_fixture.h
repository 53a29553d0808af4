/*
 * Builds a working manager form over a project with one map, and gives derived tests helpers that
 * act on it as a user would. SetUp fills the globals project and preferences before it constructs
 * the form, and TearDown takes everything down with the form first. Drawings go into the test's
 * own folder, and the path returned is what tests hand to the layer list. The click helpers ask
 * the control where the row or tab is shown, so the control must already be filled and visible
 * when they run.
 */
#pragma once
// The Project manager's tests: a services object, a project with its map, the manager over
// it, drawings of squares written into the test's folder, and the user's gestures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "manager/p_layerMan.h"
#include "manager/p_manager.h"
#include "platform/testing/native_probe.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

class ManagerTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        ownProject = std::make_unique<Tproject>();
        ::project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        map->view->neatScale = false;
        settings = std::make_unique<TQVini>((root / "Quorvale4.ini").string());
        prefs = std::make_unique<Tpreferences>(*settings);
        preferences = prefs.get();
        form = std::make_unique<TManager>(nullptr);
        form->setproject(ownProject.get());
        form->setVisible(true);
    }
    void TearDown() override {
        // The form goes before the project, since it was handed that project as a plain pointer.
        // Each global is set to null before its owner is released, so neither is left pointing at
        // a freed object.
        form.reset();
        preferences = nullptr;
        prefs.reset();
        settings.reset();
        map.reset();
        ::project = nullptr;
        ownProject.reset();
        delete recent;  // the file buttons' recent files
        recent = nullptr;
        FoundationTest::TearDown();
    }
    // A drawing of squares of side 10 at the corners, written as name in the test's folder.
    std::string drawing(const std::string& name, const std::vector<std::pair<double, double>>& corners) {
        TgobArray g;
        // Five points with the first repeated close the ring: corner {20, 0} gives a square from
        // 20 to 30 across and 0 to 10 up.
        for (const auto& [x, y] : corners)
            g.add(6, Txyvalues{{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}});
        // EXPECT, not ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(TwriteDra().write(g, (root / name).string()));
        return (root / name).string();
    }
    std::string drawing(const std::string& name) { return drawing(name, {{0, 0}}); }
    static void press(plat::Control& c) { plat::userClick(c, 3, 3); }
    static void clickRow(TlistBox& list, int row) {
        const plat::Rect r = plat::shownItemRect(list, row);
        plat::userClick(list, r.left + 4, (r.top + r.bottom) / 2);
    }
    static void clickTab(Ttabs& tabs, Ttab* tab) {
        const int x = (tab->tabbox.left + tab->tabbox.right) / 2, y = (tab->tabbox.top + tab->tabbox.bottom) / 2;
        plat::userMouse(tabs, plat::UserMouse::Move, x, y);
        plat::userMouse(tabs, plat::UserMouse::Press, x, y);
        plat::userMouse(tabs, plat::UserMouse::Release, x, y);
    }
    TlayerMan& list() const { return *form->flayMan; }
    std::vector<std::string> rows() const { return list().listBox->items(); }

    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<TQVini> settings;
    std::unique_ptr<Tpreferences> prefs;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TManager> form;
};
