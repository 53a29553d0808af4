#pragma once
// The Project manager (TManager, the global manager): the one non-modal window over the main
// window in which the open project is set up, a tab set (TprojComponents: "About", "Layers",
// "Style set", "Gazetteers", "Units") above a row of buttons ("Save project", "Save project
// as..", "OK") with "Refresh map" at the top right. Pages write into the project at once and
// mark the map changed; the map is redrawn by "Refresh map", Ctrl+R, "OK" after a change
// (10 ms later) and, through onLayersUpdate, after the layer list changed the map's layers.
//
// Rules:
// - showPage selects a page by code (TmanagerRules::pageOf) and does not show the window.
// - The attribute table's tab widens the window (TmanagerRules::placeFor); any other 640.
// - Showing clears the map's changed flags, so "OK" redraws only what changed meanwhile;
//   closing only hides, onClosed fires 10 ms later.
// - "Save project as" records the recent entry and "last project" only once the save
//   succeeded.
#include <functional>
#include <string>

#include "controls/i_forms.h"

class TgazPage;
class TlayerMan;
class TlayersPage;
class TlivePage;
class TprojAboutTabs;
class Tproject;
class TQVbutton;
class TrgnUI;
class TsaveFileButton;
class Tstyleeditor;
class Ttab;
class TUnitTabs;

class TprojComponents : public TqvTabPage {
public:
    TprojComponents(plat::Control* aowner, class TManager* manager);
    void setproject(Tproject* project);
    void doClick(TObject* sender) override;

    Tproject* fproject = nullptr;
    Ttab *aboutT, *layersT, *styleT, *gazT, *unitsT;
    TprojAboutTabs* aboutP;
    TlayersPage* layersP;
    Tstyleeditor* styleP;
    TgazPage* gazP;
    TUnitTabs* unitP;
    std::function<void(Ttab* tab)> onsizeforPage;
};

class TManager : public TqvDialogue {
public:
    explicit TManager(plat::Control* owner);
    ~TManager() override;

    void setproject(Tproject* project);
    void showPage(int code);
    void showstyle(const std::string& id);
    void livelayerchanged();
    void reenter();
    void setView();
    void refreshMap();
    Ttabs* getTabs() const;
    void doSizeForPage(Ttab* tab);
    // Shows the window as the main window does: sized, raised, the map's changes cleared.
    void showManager();
    void doClick(TObject* sender);

    TprojComponents* ProjComponents;
    Tproject* fproject = nullptr;
    TlayerMan* flayMan;
    Ttab* lastTab = nullptr;
    TQVbutton *refreshBut, *OKbut, *SaveBut;
    TsaveFileButton* saveAsBut;
    int bottomy;
    int repressSize = 0, repressSize2 = 0;
    bool refreshOnChange = true;
    TrgnUI* ui = nullptr;
    TNotifyEvent onRefresh, onLayersUpdate, onUndo, onClosed;
    // Sets the main window's caption (after "Save project as").
    std::function<void(const std::string& caption)> onCaption;

protected:
    void Resize() override;
    void Closing() override;
    void KeyUp(int& key, plat::ShiftState shift) override;

private:
    void doFlight();
    void doRefresh();
    void layout();
    void saveAs(const std::string& filename);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The program's one Project manager, made by the main window; none in the model's tests.
extern TManager* manager;
