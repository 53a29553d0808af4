#pragma once
// The Layers tab of the Project manager (TlayersPage) and its layer list (TlayerMan): the
// live layer and the map's layers in one owner-drawn list, with "Add layer", "Remove layer",
// "Up", "Down" and "Copy layer to the live layer", and beside the list either the layer
// set-up of the selected layer or the live-layer pages for the live layer's row.
//
// Rules:
// - Rows, buttons and the row a refill selects are TlayerRows'; a list click raises the
//   manager's repressSize while the buttons are updated, then sizes the manager.
// - Add, remove and copy fire the manager's onLayersUpdate with the list as sender, up and
//   down with no sender. Removing asks nothing.
// - A refill or button update that fails is told ("Tlayerman update ", "TlayerMan
//   updatbuttons ", with the step reached) and leaves the list as far as it got.
// - A first layer sets the first view: a raster image from its calibration, any other
//   layer zoomed to its extent, capped at "max scale for new layer" beyond 20 MiB.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "manager/p_layerRows.h"
#include "platform/rect.h"

class TlayerSetUp;
class Tlayer;
class TlistBox;
class TlivePage;
class TManager;
class Tproject;
class TQVbutton;
class Ttab;
class TvecOpenFileButton;

class TlayerMan : public TqvControl {
public:
    TlayerMan(plat::Control* aowner, TManager* manager);

    void setproject(Tproject* project);
    void clear();
    void update();
    void select(int index);
    void showpage(int choice);
    void updateButtons();
    // The list's selected row; -1 for none.
    int row() const;

    // The layers of the chosen files added as one layer (the file button's result).
    void addLayer(const std::string& result);
    void removeLayer();
    void moveLayerUp();
    void moveLayerDown();
    void copyToLive();

    static std::vector<int> LayerTypes();
    // The type icon of a layer, or of the live layer for none.
    static void TypeIcon(plat::Canvas& canvas, Tlayer* layer, const plat::Rect& box);

    Tproject* fproject = nullptr;
    TlistBox* listBox;
    TlayerSetUp* layerSetup = nullptr;
    TlivePage* livepage;
    TvecOpenFileButton* addBut;
    TQVbutton *delBut, *upBut, *downBut, *copyBut;
    std::vector<std::string> pendingFiles;
    TlayerRows rows;
    TNotifyEvent onLayerSelect;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void listClick();
    void drawRow(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    void layersUpdate(TObject* sender);
    // A refill or button update that failed: logged, and told as the text and the step
    // reached; the list stays as far as it got.
    void failed(const char* what, const char* step, const std::exception& e);
    void firstView(Tlayer& lay, const std::string& chosen);
    TManager* manager_;
};

class TlayersPage : public TqvControl {
public:
    TlayersPage(plat::Control* aowner, TManager* manager);

    void clear();
    void setproject(Tproject* project);
    void doSizeForPage();

    Tproject* fproject = nullptr;
    TlayerMan* layerMan;
    TlayerSetUp* layerSetUp;
    std::function<void(Ttab* tab)> onSizeForPage;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};
