/*
 * Builds a project with a map and numbered styles, shows its page in a panel on a form, and sends
 * that panel mouse events. The global project is replaced for the length of a test and put back
 * afterwards. The panel asks for its tool and the time through hooks that read fields of the
 * fixture, so a test sets those fields, acts with the mouse helpers, and then looks at draws and
 * redraws. Layers come from squares written to a drawing file and loaded through the map.
 */
#pragma once
// The page view tests' fixture: a 600 x 400 page view on a form, over a new project's page
// (an A4 landscape sheet with its map box) whose map holds one layer; driven through real
// input events.
#include "app/m_pagePanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/event_hooks.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

using plat::MouseButton;

class PagePanelTest : public FoundationTest {
protected:
    static constexpr int kWidth = 600, kHeight = 400;

    // The order matters: the global project is set before the map and panel are made, and the
    // project is loaded only once the panel exists, because it loads into the panel's root item.
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        own = std::make_unique<Tproject>();
        previous = project;
        project = own.get();
        map = std::make_unique<Tmap>(own.get());
        own->fmap = map.get();
        loadStyles(*map->ssr);
        // Serves as a recorder: it notes the view's box and centre as they are at that moment, and
        // passes over senders that are not a Tmap.
        own->onNeedFurniture = [this](TObject* sender) {
            if (auto* m = dynamic_cast<Tmap*>(sender)) draws.push_back({m->view->box, m->view->centrex, m->view->centrey});
        };
        form = std::make_unique<TqvForm>();
        form->setBounds(0, 0, 700, 500);
        form->setVisible(true);
        panel = new TpagePanel(form.get());
        // The hooks read the fields at each call, so a test can change tool or clock midway.
        panel->hooks.tool = [this] { return tool; };
        panel->hooks.now = [this] { return clock; };
        panel->onPostRedraw = [this](TObject*) { ++redraws; };
        own->loadFromFile(panel->root.get(), "");
        panel->setBounds(0, 0, kWidth, kHeight);
        panel->setVisible(true);
        panel->ZoomToExtent();
        // Forgets draws made during setup. redraws is not reset, so compare it with its value
        // before the action.
        draws.clear();
    }
    // The panel goes before the form that is its parent, and the map before the project it was
    // built on.
    void TearDown() override {
        delete panel;
        form.reset();
        map.reset();
        project = previous;
        own.reset();
        freeRenderMan();
        FoundationTest::TearDown();
    }
    // Styles 1 to count: polygons filled in colour 1000 + number.
    static void loadStyles(Tstylesetrec& set, int count = 6) {
        std::string text = "[styles]\r\n";
        for (int n = 1; n <= count; ++n) {
            const std::string k = std::to_string(n);
            text += k + ".type=polygon\r\n" + k + ".name=style " + k + "\r\n" + k + ".fill.type=solid\r\n" + k +
                    ".fill.colour=" + std::to_string(1000 + n) + "\r\n" + k + ".fill.opacity=100\r\n" + k +
                    ".line.type=none\r\n";
        }
        // The styles are read from bytes in memory, without a file.
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        set.loadFromFile(ini);
    }
    struct Square {
        double x1, y1, x2, y2;
        int style;
    };
    // A drawing of the squares as the map's next layer.
    void addSquares(const std::vector<Square>& squares, const std::string& name) {
        TgobArray g;
        for (const Square& s : squares) {
            // Five points for four corners: the first is repeated to close the outline.
            Tgob& ob = *g.getItem(g.add(6, {{s.x1, s.y1}, {s.x1, s.y2}, {s.x2, s.y2}, {s.x2, s.y1}, {s.x1, s.y1}}));
            ob.styleNumber = s.style;
        }
        // The name is also the file name, so two layers in one test need different names.
        const std::string file = (root / name).string();
        // A failed write returns from this helper only: no layer is added, but the test goes on.
        ASSERT_TRUE(TwriteDra().write(g, file));
        map->addLayer("", file);
    }
    TpageItem& page() const { return *panel->root; }
    TpageItem& mapBox() const { return *own->mapBox; }
    TpageItem& addItem(TpageItem& parent, int type, double left, double top, double width, double height) {
        return *parent.getItem(parent.add(type, left, top, width, height));
    }
    // The map view: centred on (1000, 1000), one world unit a pixel of the map box as drawn.
    void unitView() {
        Tview& v = *map->view;
        v.neatScale = false;
        v.centrex = v.centrey = 1000;
        // At 2 pixels a millimetre the scale is 2000: a millimetre of page stands for 2 units and
        // covers 2 pixels.
        v.setscale(mapBox().fppmm * 1000);
    }
    void move(int x, int y, plat::ShiftState shift = 0) { plat::sendMouseMove(*panel, x, y, shift); }
    void press(int x, int y, MouseButton b = MouseButton::Left) { plat::sendMouseButton(*panel, b, true, x, y); }
    void release(int x, int y, MouseButton b = MouseButton::Left) { plat::sendMouseButton(*panel, b, false, x, y); }
    // A press at (x, y), moves to (x2, y2) and the release there.
    void drag(int x, int y, int x2, int y2, MouseButton b = MouseButton::Left) {
        move(x, y);
        press(x, y, b);
        // A button other than Left is reported as the right one held.
        const plat::ShiftState held = b == MouseButton::Left ? plat::ssLeft : plat::ssRight;
        // The halfway point gives the panel two moves with the button down, not a single leap.
        move((x + x2) / 2, (y + y2) / 2, held);
        move(x2, y2, held);
        release(x2, y2, b);
    }
    static int middleX(const plat::Rect& r) { return (r.left + r.right) / 2; }
    static int middleY(const plat::Rect& r) { return (r.top + r.bottom) / 2; }

    struct Draw {
        plat::Rect box;
        double centrex, centrey;
    };
    std::unique_ptr<Tproject> own;
    Tproject* previous = nullptr;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TqvForm> form;
    TpagePanel* panel = nullptr;  // the form's child
    int tool = pageTool::edit;
    // Time stands still unless a test changes this.
    std::uint32_t clock = 1000;
    int redraws = 0;
    std::vector<Draw> draws;  // the map's draws: its view's box and centre
};
