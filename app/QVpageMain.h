#pragma once
// The main window `TQuorvaleForm` (global `QuorvaleForm`): made by the main routine once the
// session goes on, it creates the managers and panels in their order, builds the main menu,
// chooses and loads the start project, finishes start-up on its timer's first tick (shown,
// faded in, crash copies of dead runs offered), lays its panels out on every resize, switches
// between the map view and the page view, runs the processor's own macro commands and
// closes by the close rules (m_closeRules).
//
// Rules:
// - The panels of later issues (tool column, layer column, status bar, page view, project
//   manager) and the managers not in the tree are skipped while absent; their places in the
//   layout are empty (width 0) until they come.
// - Decisions and arithmetic live in widget-free units: m_mainLayout, m_startFile,
//   m_closeRules, m_crashCopies; this class applies them. Loading projects and the File
//   menu's actions are TfileActions' (m_fileActions, m_fileMenu), which the form hosts.
// - A close from outside (SIGTERM, SIGINT, the desktop ending its session) takes the close
//   path unattended: nothing is asked, an unsaved project goes to "temp.geo" and the crash
//   copy stays.
//
// Units: QVpageMain.cpp (creation, menus, preferences), QVpageMain_close.cpp (the timer,
// crash recovery, closing), QVpageMain_layout.cpp (resize, view switching),
// QVpageMain_macro.cpp (the processor's host), QVpageMain_menu.cpp (the menu dispatcher and
// population), QVpageMain_routing.cpp (message routing), QVpageMain_status.cpp (the status
// bar's connections), QVpageMain_print.cpp (images, printing, About), QVpageMain_buttons.cpp
// (the navigation buttons panel).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/m_crashCopies.h"
#include "app/m_mainLayout.h"
#include "app/m_menuRules.h"
#include "app/p_macro.h"
#include "foundation/i_base_control.h"
#include "editing/e_editPainter.h"
#include "platform/bitmap.h"
#include "platform/event_hooks.h"
#include "platform/popup_menu.h"
#include "platform/timer.h"

class TbitmapPages;
class TmapUtilitySite;
class TutilityMan;
struct TutilityItem;
class TfileActions;
class TimagePrint;
class TpageSurface;
class TprintTarget;
class TinstanceChannel;
class TMapPanel2;
class TdataHit2;
class TlayerColumn;
class TManager;
class TobjectMan;
class Tfurniture;
class TpreferencesForm;
class TpagePanel;
class TselOptions;
class TQVmenuBar;
class TstatusPanel;
class Tmap;
class TpageItem;
class TtoolColumn;
class TToolOptions;
class TstyleForm;
class TsymbolImport;

// The main menu's items as the form defines them: one row each.
struct TmenuRow {
    const char* menu;     // the top-level item's field; its own row has caption set
    const char* field;
    const char* caption;  // "-" for a separator
    const char* shortcut;
};

class TQuorvaleForm : public TqvForm, public TmacroHost {
public:
    // Runs FormCreate; the window stays hidden until the timer's first tick.
    TQuorvaleForm(TinstanceChannel& channel, std::vector<std::string> args);
    ~TQuorvaleForm() override;

    // --- creation and menus (QVpageMain.cpp) ---
    void FormCreate();
    void doPreferences(TObject* sender);
    void doMeasureItem(plat::Object* sender, plat::Canvas& canvas, int& width, int& height);
    void doAdvancedDrawItem(plat::Object* sender, plat::Canvas& canvas, const plat::Rect& box,
                            const plat::MenuItemState& state);
    void doMenuClick(plat::Object* sender);
    // The item of a field name, none for an unknown name.
    plat::MenuItem* menuItem(const std::string& field) const;
    static const std::vector<TmenuRow>& menuRows();

    // --- the menu dispatcher and population (QVpageMain_menu.cpp) ---
    // A top-level item is about to open: its entries and enabled items brought up to date.
    void doPopulate(TObject* sender);
    // The Navigate menu's go-to choices 0 to 8; those whose dialogue is absent log so.
    void doGoTo(int choice);
    // The Navigate menu's finders and gazetteer dialogs (QVpageMain_navigate.cpp); false for
    // another choice.
    bool navigateDialog(int choice);
    // 0 the manual, 1 the About pages.
    void doHelp(int choice);

    // --- message routing (QVpageMain_routing.cpp) ---
    // The application's message hook: keys typed over the visible map view go to it; true
    // when it handled them.
    bool doMessage(const plat::MessageInfo& msg);
    void doActivate(TObject* sender);
    void doDeActivate(TObject* sender);
    // Milliseconds for the activation's debounce; unset: the log's tick count.
    std::function<std::uint32_t()> clock;

    // --- timer, crash recovery and closing (QVpageMain_close.cpp) ---
    void Timer1Timer(TObject* sender);
    // False keeps the window open.
    bool FormClose();
    // The close path without asking anything (signals, the desktop's session end).
    void closeUnattended();
    void doWinPick(TObject* sender);

    // --- layout and view switching (QVpageMain_layout.cpp) ---
    void FormResize();
    void setShowlayout(bool value) { dosetShowlayout(value, true); }
    void dosetShowlayout(bool value, bool really);
    TmainLayout layout() const;

    // --- the processor's host (QVpageMain_macro.cpp) ---
    void closeMainWindow() override;
    void selectTool(int toolCode) override;
    void loadProject(const std::string& file) override;
    void clearProject() override;
    void bringToFront() override;
    std::string projectFileName() const override;
    void saveProject(const std::string& file) override;
    int layerCount() const override;
    int findLayer(const std::string& name) const override;
    void addLayer(const std::vector<std::string>& files) override;
    void applyLayerSettings(int layer, const TStringList& list) override;
    void deleteLayer(int layer) override;
    void swapLayers(int a, int b) override;
    void toggleHidden(int layer) override;
    bool holdsVectorFiles(int layer) const override;
    void appendFilesToLiveLayer(int layer) override;
    void updateLayerPage() override;
    bool printerInstalled(const std::string& name) const override;
    std::string currentPrinter() const override;
    void setPrinter(const std::string& name) override;
    void printPage(const std::string& file) override;
    void printView(const std::string& file) override;
    void saveViewImage(const std::string& file, int resolutionFactor) override;
    void viewInGoogleEarth(bool liveLayer, const std::string& file) override;
    void runUtility(int code, const TStringList& list) override;

    // --- saving images and printing (QVpageMain_print.cpp) ---
    // The items of "Save current view as" (the option is the item's hint).
    void doSaveView(const std::string& option);
    // The map view as an image r times the screen's, quick-printed without a file name.
    void saveImage(const std::string& file, double r);
    void quickPrint(const plat::Bitmap& bm, double mp);
    // The page layout: 0 one sheet to the file or printer, 1 the print dialog, 2 every tile.
    bool printpage(int option, const std::string& file);
    // The File menu's Quick print; false for other items.
    bool printMenuClick(const std::string& field);
    // The About dialogue at the menu bar's left and bottom.
    void showAbout();
    // The routines, made on first use over the printer manager.
    TimagePrint& imagePrint();
    TpageSurface* pageSurface = nullptr;  // the page layout view as printing draws it, once it exists
    std::unique_ptr<TpageSurface> pageViewSurface_;  // that of the page view

    // --- fields ---
    bool closing = false;
    bool with3d = false;
    bool managerWasOpen = false;
    bool fshowLayout = false;
    std::unique_ptr<TMapPanel2> mapPanel;
    // The data-hit box and the selection panel: children of the map view, freed with it.
    TdataHit2* dataHit2 = nullptr;
    TselOptions* selOptions = nullptr;
    std::unique_ptr<TQVmenuBar> bar;
    std::unique_ptr<TMapMacro> macro;
    std::unique_ptr<TfileActions> actions;  // project loading and the File menu's actions
    plat::MainMenu MainMenu1;
    plat::Timer Timer1;
    int Timer1Tag = 0;
    std::uint32_t activatecnt = 0;
    bool comboOpen = false;  // one of the window's combo boxes has its list open
    bool closingmenu = false, showGPS = false, trackgps = false;
    int barHeight = 21;

    // --- the tool column and the tool options panel (QVpageMain_tools.cpp) ---
    std::unique_ptr<TtoolColumn> toolColumn;
    TToolOptions* toolOptions = nullptr;  // the map view's child
    int nominalscreenheight = 0;          // sizes the column's buttons
    void makeToolColumn();
    void connectToolPanels();
    // The style palette joined to the tool options and the tool column.
    void joinPalette();
    // --- the status bar (QVpageMain_status.cpp) ---
    std::unique_ptr<TstatusPanel> status;
    // The status bar made and given the progress events and the map view's calls.
    void makeStatusBar();
    // A new GPS position: the map view repainted when it shows or tracks it, and recentred
    // when tracking and the position left the middle half of the view.
    void followGps();
    // --- the page view and the layer column ---
    // The furniture manager (the global furniture): made before the page view, freed after it.
    std::unique_ptr<Tfurniture> furniture_;
    // The Preferences window: made after the furniture manager, before the page view; it
    // writes what it keeps for new projects and goes before the preferences at close.
    std::unique_ptr<TpreferencesForm> prefsForm;
    void makePreferences();
    void showPreferences();
    std::unique_ptr<TpagePanel> pageBox;      // holds the page tree
    std::unique_ptr<TlayerColumn> layerColumn;
    // The Project manager and the object editor (QVpageMain_manager.cpp): made hidden after
    // the utilities and the File actions, freed before the map.
    std::unique_ptr<TManager> manager_;
    std::unique_ptr<TobjectMan> objectMan_;
    void makeManager();
    // Opened on the page of the code (TManager::showPage).
    void showManager(int code);
    // The Project manager given the project and opened at the style, on its Style set tab.
    void editStyleInManager(const std::string& id);
    // The back-up browser; the back-up chosen with OK restored into the live layer.
    void browseBackUps();
    // The navigation buttons panel over the map view (QVpageMain_buttons.cpp): made on the
    // map's panel state after the manager, made anew from it whenever a project is loaded,
    // edited from Navigate › "Edit navigation buttons".
    void makeButtonPanel();
    void showButtonPanel();
    void doButtons();
    void refreshLayerColumn();
    // The bitmap utilities' pages open now (QVpageMain_utilities.cpp).
    std::unique_ptr<TbitmapPages> bitmapPages;
    // The utilities manager and its site over the map (QVpageMain_utilities.cpp).
    std::unique_ptr<TmapUtilitySite> utilitySite_;
    std::unique_ptr<TutilityMan> utilities_;
    // Tags of the live-layer entries in the editing menu: this plus the utility code.
    static constexpr int kLiveMenuTag = 100000;
    // The tag of "Browse back-ups" at the end of the live layer's entries.
    static constexpr int kBrowseBackUpsTag = kLiveMenuTag - 1;

protected:
    void Resize() override;
    // The menu loop's start and end from the program's pop-up list.
    void WndProc(plat::Message& message) override;
    // Keys the window itself receives: a release to the page view with the page-layout tools,
    // else to the map view; a press to the map view unless the page-layout tools are chosen;
    // neither while comboOpen.
    void KeyUp(int& key, plat::ShiftState shift) override;
    void KeyDown(int& key, plat::ShiftState shift) override;

private:
    void buildMenu();
    // "Database utilities" › "Edit database" (2001): the table editor over the chosen data
    // file (QVpageMain_database.cpp); its window is freed with the next one or with the form.
    void editDatabase(const std::string& filename);
    // Utilities › "Import data table into a DRA" for a data source kind, and "Generate data
    // table from a DRA" on a drawing.
    void importDataTable(const std::string& kind);
    void extractDataTable(const std::string& drawing);
    std::unique_ptr<plat::Control> databaseWindow_;
    // QVpageMain_utilities.cpp: the utilities manager made with its desktop part; the
    // Utilities menu filled from its tree, refreshed as it opens; its live-layer entries.
    void makeUtilities();
    // "Generate a style set for a DRA" on the drawing (chosen first when none is given).
    void draStyles(const std::string& fname);
    // The symbol import dialog, non-modal, adding to the project's set among others.
    void importSymbol(int mode);
    // "UK utilities": the sibling program's window raised, else the program started and its
    // window looked for, to be closed with ours.
    void showSibling(const std::string& program);
    void closeSibling();
    void fillUtilities();
    void addUtilityItems(plat::MenuItem& parent, const std::vector<TutilityItem>& items, int parentCode);
    void populateUtilities();
    void addLiveMenu(TeditMenu& menu);
    void liveMenuClick(int tag);
    void initmenu();
    void initmenu2();
    void walkMenu(plat::MenuItem& item, int depth);
    void startProject();
    void makeFileActions();
    void makePageView();
    void applyPreference(int step);
    // Crash copies left by dead runs: offered, saved when asked, deleted.
    void recoverCrashCopies();
    void offerCrashCopy(const std::string& copy);
    // Saves the project to the file; false when nothing was written.
    bool saveTo(const std::string& file);
    void finishClose(bool keepCrashCopy);
    void saveOptions();

    std::string fieldOf(const plat::Object* item) const;

    // QVpageMain_menu.cpp
    static std::string captionOf(const std::string& field);
    // The item a "Browse" entry stands for, else the field itself.
    static std::string browseParent(const std::string& field);
    void entryClick(const plat::MenuItem& entry);
    void togglePanFrame();
    void chooseMarker();
    void redrawActiveView();
    void populateFile();
    void populateNavigate();
    void checkHelp();
    void fileList(const std::string& group, const std::string& field, const std::string& extensions);
    // The parent's sub-items replaced by the entries, each clicking doMenuClick.
    void setEntries(plat::MenuItem& parent, const std::vector<TmenuEntry>& entries);
    void remember(const std::string& field, plat::MenuItem* item);
    void forget(const plat::MenuItem* item);

    // QVpageMain_styles.cpp: the "Edit style set" dialog over the file chosen.
    void editStyleSet(const std::string& filename);
    std::unique_ptr<TstyleForm> styleForm_;
    TsymbolImport* symbolImport_ = nullptr;  // the open symbol import dialog's page, which frees itself
    std::uint64_t siblingWindow_ = 0;  // the sibling program's window when we started it

    // QVpageMain_routing.cpp
    void startRouting();
    void stopRouting();
    // The combo boxes under the control set comboOpen while their lists are open.
    void followComboBoxes(plat::Control& parent);
    // The tool column's Page tab (tool set 1).
    bool pageToolsChosen() const;
    void doMinimise();
    plat::Timer menuGuard_;  // ends closingmenu 1 s after the last menu closed
    // Work asked for while the map draws (a close, a macro), done in order once the draw has
    // returned, one piece a tick, each once the one before has returned: the draw still holds
    // the map that the work would change or free. A macro waits while work waits before it; a
    // close asked for again meanwhile is the same close; none is done once the form has closed.
    void afterDraw(std::function<void()> work);
    void doAfterDraw();
    void runMacro(const std::string& text);
    plat::Timer afterDraw_;
    std::vector<std::function<void()>> afterDrawWork_;
    bool afterDrawRunning_ = false;  // a piece runs (a box it shows may run the event loop)
    bool closeAfterDraw_ = false;    // a close waits among the work

    std::map<std::string, plat::MenuItem*> fields_;
    std::map<const plat::Object*, std::string> names_;
    TinstanceChannel& channel_;
    std::vector<std::string> args_;
    std::unique_ptr<Tmap> map_;        // the project's map
    std::unique_ptr<TcrashCopies> crashCopies_;
    std::unique_ptr<TprintTarget> printTarget_;
    std::unique_ptr<TimagePrint> imagePrint_;
    bool unattended_ = false;
    bool closed_ = false;
    bool laidOut_ = false;
    bool shownAtClose_ = true;
    double maxScale_ = 50000;
    TNotifyEvent liveChanged_;  // the live layer's change event while a close runs
};

extern TQuorvaleForm* QuorvaleForm;

// Interface texts of the main menu (group "menu").
std::string menuText(const std::string& caption);
// A caption without its "&" characters.
std::string withoutAmpersands(const std::string& caption);
