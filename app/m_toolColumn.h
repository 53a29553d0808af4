#pragma once
// The tool column (TtoolColumn): the narrow panel down the main window's left edge with the
// tabs "Map", "Page" and "3D", the fourteen Map tool buttons with their swatches and option
// arrows, the Page buttons with "Page setup", "Preview map", "Show boxes", "Print" and "Save
// image", and the options toggle under the current map tool. Its state and decisions are
// TtoolColumnState's (m_toolColumnRules); this control shows them and pops up its menus.
//
// Rules:
// - Every click goes through doClick; the buttons, toggle and Other button are then drawn
//   from the state, so a button is pressed exactly when the state says so.
// - The tool buttons show the cursor picture of their code (the desktop's cursor theme).
// - Style swatches are drawn from the live layer's style set; a missing or unresolved current
//   key draws the style manager's default style of its type.
// - The parts of the main window the column calls are its panels' hooks, skipped while unset;
//   the map, live layer, controller and options panel are not owned.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/m_toolColumnRules.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

class Tbutton;
class TQVbutton;
class TcheckBox;
class Tmap;
class TPopUpMenu;
class TQVmenu;
class Tpaper;
class Tpapers;
class Tstylesetrec;
class Ttab;
class Ttabs;
class TToolOptions;
namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

// The parts of the main window outside the state's hooks that the column's Page controls and
// style buttons reach; each skipped while unset.
struct TtoolColumnPanels {
    std::function<void(int tool)> toolChanged;    // the map view reads the current tool
    std::function<Tstylesetrec*()> liveStyles;     // the live layer's style set
    std::function<int()> addMode;                  // the controller's
    std::function<void()> refreshPalette;
    std::function<void()> refreshLayerColumn;
    std::function<void()> editLiveStyles;          // the "Edit" button of a style menu
    std::function<Tpapers*()> papers;              // the printer manager's paper table
    std::function<std::string()> printerName;
    std::function<void(double& widthmm, double& heightmm)> pageSize;  // the project page
    std::function<void(double widthmm, double heightmm)> setPageSize;
    std::function<void(bool on)> previewMap;       // the page view's map preview
    std::function<void(bool on)> showBoxes;        // the page view's outlines
    std::function<void()> print;
    std::function<void(const std::string& file)> saveImage;
    std::function<void(bool mapTab)> tabShown;     // the main window's menus and views
};

class TtoolColumn : public TqvControl {
public:
    // nominalScreenHeight sizes the buttons (the base unit: 38 from 900, else 32).
    TtoolColumn(plat::Control* owner, int nominalScreenHeight);
    ~TtoolColumn() override;

    void setTool(int code);
    int ftool() const { return st.ftool; }
    void doClick(TObject* sender);
    void HideOptions();
    void doProjectChanged();
    // The hit-able layer chosen: -1 (or none) the live layer, else the map layer's index.
    void chooseHitLayer(int tag);
    void doOption(TObject* sender);
    static std::string toolName(int code) { return toolColumn::toolName(code); }
    void doResize(TObject* sender);

    // Not owned; each may be absent.
    void setMap(Tmap* value);
    void setOptionsPanel(TToolOptions* value);

    TtoolColumnState st;
    TtoolColumnPanels panels;
    std::array<Tbutton*, 14> a{};  // the Map row, children of the column
    std::array<Tbutton*, 4> a1{};  // the Page row
    Ttabs* tooltabs = nullptr;
    Ttab *mapT = nullptr, *layoutT = nullptr, *threeT = nullptr;
    Tbutton *polyBut = nullptr, *lineBut = nullptr, *pointBut = nullptr, *textBut = nullptr, *dataBut = nullptr,
            *editbut = nullptr;
    Tbutton *pageBut = nullptr, *optBut = nullptr, *printBut = nullptr;
    TQVbutton* saveBut = nullptr;  // a save-file button of group "image"
    TcheckBox *mapBox = nullptr, *outlineBox = nullptr;
    std::unique_ptr<TPopUpMenu> menu, layerMenu;
    std::unique_ptr<plat::Bitmap> logobm;

    // The last style or paper menu popped up, kept until the next.
    std::unique_ptr<TQVmenu> listMenu;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void build();
    void buildButtons();
    void buildPageControls();
    void bindHooks();
    // The buttons, toggle and check boxes drawn from the state.
    void sync();
    void tabChanged(bool mapTab);
    void openOtherMenu();
    void openLayerMenu(const plat::Control& at);
    void openStyleMenu(Tbutton& but, int obType);
    void openPaperMenu();
    // "Custom page size" on the paper; false, the paper unchanged, when cancelled.
    bool editCustomPaper(Tpaper& paper);
    bool popUp(TQVmenu& m, const plat::Control& at);
    void doDraw(TObject* sender, const plat::Rect& r);
    void drawSwatch(plat::Canvas& c, int code, const plat::Rect& r, const plat::Rect& w);
    void refreshHints();
    int indexInRow(const std::array<Tbutton*, 14>& row, const TObject* sender) const;
    int heightOf(const toolColumn::TtoolButton& b) const;

    int nominalHeight_;
    Tmap* map_ = nullptr;
    TToolOptions* options_ = nullptr;
    std::array<std::unique_ptr<plat::Bitmap>, 18> icons_;
    std::unique_ptr<plat::Bitmap> previewBm_;
};
