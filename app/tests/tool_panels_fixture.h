/*
 * Gives each test a working column and options panel and turns their effects into plain values it
 * can assert. SetUp makes the objects in order of dependence, and makeColumn then joins the panels
 * to them, with hooks that write to events, selectionShown, viewTool and shownTool. A test clicks
 * through clickTool and clickArrow and reads back through pressed, pressedCodes, happened and
 * stored. The panels are built from objects the fixture owns, so TearDown drops the form before
 * those.
 */
#pragma once
// The tool column's and tool options panel's tests: a column (nominal screen height 900) and
// an options panel on a form, over a project's map with its live layer, an editing
// controller and preferences on a settings file; the column's hooks to the rest of the main
// window recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/m_toolColumn.h"
#include "app/m_toolOptions.h"
#include "controls/i_button.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_File.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"

class ToolPanelsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        ::project = project.get();  // the live layer finds the map's style set through it
        store = std::make_unique<TQVini>((root / "Quorvale4.ini").string());
        // The preferences are built on the store by reference, so the store is made before them
        // and reset after them.
        prefs = std::make_unique<Tpreferences>(*store);
        ui = std::make_unique<TrgnUI>();
        form = std::make_unique<TqvForm>();
        form->setBounds(0, 0, 700, 900);
        form->setVisible(true);
        makeColumn(900);
    }
    void TearDown() override {
        form.reset();
        ui.reset();
        prefs.reset();
        store.reset();
        map.reset();
        ::project = nullptr;
        project.reset();
        // A global the fixture itself never sets: cleared so that a list made in one test does not
        // reach the next.
        delete recent;
        recent = nullptr;
        FoundationTest::TearDown();
    }
    // Can be called again for another nominal height: the old pair is deleted, which does nothing
    // on the first call as both start null. Events and recorded tools carry over.
    void makeColumn(int nominalHeight) {
        delete column;
        delete options;
        column = new TtoolColumn(form.get(), nominalHeight);
        column->setBounds(0, 0, column->width(), 880);
        options = new TToolOptions(form.get(), *ui, *prefs, map->liveLayer.get(), &project->prefer);
        options->setBounds(200, 0, options->width(), options->height());
        column->setOptionsPanel(options);
        column->setMap(map.get());
        TtoolColumnHooks& h = column->st.hooks;
        h.selectionVisible = [this] { return selectionShown; };
        // Clears the flag too, so that a later selectionVisible answers false.
        h.hideSelection = [this] { note("hide selection"); selectionShown = false; };
        h.cutterPoints = [this] { return static_cast<int>(ui->cutter.size()); };
        h.clearSelection = [this] { note("clear selection"); };
        h.hideProjectManager = [this] { note("hide manager"); };
        h.hideDataHit = [this] { note("hide data-hit"); };
        h.escapeRelease = [this] { note("escape up"); };
        // This one reaches the real controller, while viewSetTool below only records the code.
        h.controllerSetTool = [this](int t) { ui->setTool(t); };
        h.viewSetTool = [this](int t) { viewTool = t; };
        column->panels.toolChanged = [this](int t) { shownTool = t; };
        column->panels.liveStyles = [this] { return map->liveLayer->getSSR(); };
        column->panels.addMode = [this] { return ui->addMode; };
    }
    void note(const std::string& what) { events.push_back(what); }
    // Matches the whole text, whatever its place or count; for order, look at events itself.
    bool happened(const std::string& what) const {
        for (const std::string& e : events)
            if (e == what) return true;
        return false;
    }
    // The index in kMapButtons is used for column->a as well, so the two must keep the same order.
    // An unknown code throws.
    Tbutton& mapButton(int code) const {
        for (std::size_t i = 0; i < toolColumn::kMapButtons.size(); ++i)
            if (toolColumn::kMapButtons[i].code == code) return *column->a[i];
        throw std::logic_error("no button");
    }
    // A click on the button's face (not its option arrow).
    void clickTool(int code) { plat::userClick(mapButton(code), 10, 10); }
    void clickArrow(int code) {
        Tbutton& b = mapButton(code);
        // Four pixels in from the right edge: x = 36 on a button 40 wide.
        plat::userClick(b, b.width() - 4, 10);
    }
    bool pressed(int code) const { return mapButton(code).state() == TQVbutton::pressed; }
    // The codes of the pressed Map buttons.
    std::vector<int> pressedCodes() const {
        std::vector<int> codes;
        // The codes come in table order, not in the order of pressing.
        for (std::size_t i = 0; i < toolColumn::kMapButtons.size(); ++i)
            if (column->a[i]->state() == TQVbutton::pressed) codes.push_back(toolColumn::kMapButtons[i].code);
        return codes;
    }
    std::string stored(const std::string& key) const {
        // The marker tells a key never written from one stored empty.
        return store->valueExists("preferences", key) ? store->readString("preferences", key, "") : "<missing>";
    }

    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TQVini> store;
    std::unique_ptr<Tpreferences> prefs;
    std::unique_ptr<TrgnUI> ui;
    std::unique_ptr<TqvForm> form;
    TtoolColumn* column = nullptr;    // the form's child
    TToolOptions* options = nullptr;  // the form's child
    std::vector<std::string> events;
    bool selectionShown = false;
    // -1 until the hook first reports a tool.
    int viewTool = -1, shownTool = -1;
};
