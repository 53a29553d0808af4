/*
 * Holds the decisions behind the tool column: the two button tables, the texts and menu rows built
 * from styles, layers and papers, and the state that changes on each click. A click passes through
 * beforeClick, which puts away selection and pop-up displays, then updates the pressed button and
 * current tool, and then tells the rest of the program through hooks. An unset hook is skipped, so
 * the state works without a window. Map tools live in ftool and page tools in flayoutTool, with
 * fset (0 for Map, 1 for Page) saying which tab is shown.
 */
#include "app/m_toolColumnRules.h"

#include <algorithm>
#include <cmath>

#include "app/m_toolOptionsRules.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_units.h"
#include "furniture/i_papers.h"
#include "style/i_styleset.h"

namespace toolColumn {

using F = Tface;

// The entry with kOther must stay last: setTool, chooseOther and otherMenuClosed find it as size()
// - 1, and setTool's search stops just before it. Positions matter as well as codes, since mapDown
// holds an index into this table.
const std::array<TtoolButton, 14> kMapButtons = {{
    {1, "Pan", 0.8, false, F::plain},
    {2, "Zoom", 0.8, false, F::plain},
    {15, "Tape", 0.8, false, F::plain},
    {3, "Data", 1.2, true, F::plain},
    {19, "Picker", 0.8, false, F::plain},
    {6, "Polygon", 2, true, F::style},
    {7, "Line", 1.6, true, F::style},
    {8, "Point", 1.6, true, F::style},
    {11, "Text", 1.6, true, F::style},
    {12, "Edit", 0.8, false, F::edit},
    {16, "Cutter", 0.8, false, F::edit},
    {55, "Snap to", 0.8, false, F::edit},
    {56, "Join", 0.8, false, F::edit},
    {kOther, "Other", 1.2, true, F::plain},
}};

// Codes are read per row. Here 5 is Furniture, while toolName calls 5 Rectangle, so a page click
// stores its code in flayoutTool and leaves ftool alone.
const std::array<TtoolButton, 4> kPageButtons = {{
    {5, "Furniture", 0.8, false, F::plain},
    {12, "Edit", 0.8, false, F::plain},
    {1, "Pan", 0.8, false, F::plain},
    {2, "Zoom", 0.8, false, F::plain},
}};

const std::array<int, 4> kOtherCodes = {9, 5, 60, 59};

bool isOtherCode(int code) { return std::find(kOtherCodes.begin(), kOtherCodes.end(), code) != kOtherCodes.end(); }

int baseUnit(int nominalScreenHeight) { return nominalScreenHeight >= 900 ? 38 : 32; }

// The factor scales the base unit: Polygon's 2 gives 76 on a screen 900 high and 64 on one 800
// high.
int unscaledHeight(const TtoolButton& button, int nominalScreenHeight) {
    return roundEven(baseUnit(nominalScreenHeight) * button.factor);
}

const TtoolButton* mapButtonOf(int code) {
    for (const TtoolButton& b : kMapButtons)
        if (b.code == code) return &b;
    return nullptr;
}

// Codes in this table take their name from here, ahead of Tos::toolname. The table keeps the
// English keys and translates on each call, so os must be set before the first one.
std::string toolName(int code) {
    static const std::pair<int, const char*> names[] = {{3, "Data"},         {5, "Rectangle"},        {9, "Circle"},
                                                        {28, "Star tape"},   {59, "Make extract"},    {60, "Colour measurer"},
                                                        {70, "Altitude measurer"}};
    for (const auto& [c, name] : names)
        if (c == code) return os->wd("tools", name);
    return Tos::toolname(code);
}

// Zero means the tool draws with no style of its own. Callers must test for it, because
// currentStyleKey treats an unknown type as polygon.
int styleObjectType(int code) {
    switch (code) {
        case 6: return 6;
        case 7: return 2;
        case 8: return 1;
        case 11: return 20;
        default: return 0;
    }
}

// Returns a reference into the set, so the same function serves to read the current key and, in
// chooseStyle, to replace it.
std::string& currentStyleKey(Tstylesetrec& set, int obType) {
    switch (obType) {
        case 2: return set.linestyleID;
        case 1: return set.pointstyleID;
        case 20: return set.textstyleID;
        default: return set.polystyleID;
    }
}

// A row's id is the record's index in the whole set, not its place in the menu. If only records 1
// and 4 have the type, the rows carry -1, 1 and 4, and chooseStyle takes those ids back.
std::vector<TstyleMenuRow> styleMenuRows(Tstylesetrec& set, int obType) {
    const std::string& current = currentStyleKey(set, obType);
    std::vector<TstyleMenuRow> rows{{os->wd("general", "none"), -1, current == "none"}};
    for (int i = 0; i < set.getcount(); ++i) {
        Tstylerec* sr = set.getrec(i);
        if (!sr || sr->obType != obType) continue;
        rows.push_back({Tos::ReadS(&sr->a, "name", ""), i, sr->uid == current});
    }
    return rows;
}

void chooseStyle(Tstylesetrec& set, int obType, int id) {
    // The "none" row's -1 and an index past the end both give no record, so the key becomes "none"
    // rather than reading outside the set.
    Tstylerec* sr = id >= 0 && id < set.getcount() ? set.getrec(id) : nullptr;
    currentStyleKey(set, obType) = sr ? sr->uid : "none";
}

std::string styleHint(Tstylesetrec& set, int obType) {
    // "none" is kept: the set's own names would put its default number in its place.
    if (currentStyleKey(set, obType) == "none") {
        const char* kind = obType == 2 ? "Current line style" : obType == 1 ? "Current point style"
                           : obType == 20 ? "Current text style" : "Current polygon style";
        return os->wd("styles", kind) + ": " + os->wd("general", "none");
    }
    switch (obType) {
        case 2: return os->wd("styles", "Current line style") + ": " + set.getLine();
        case 1: return os->wd("styles", "Current point style") + ": " + set.getPoint();
        case 20: return os->wd("styles", "Current text style") + ": " + set.getText();
        default: return os->wd("styles", "Current polygon style") + ": " + set.getPoly();
    }
}

// Rows run from the last layer to the first, keeping each layer's own index as id. The live layer
// is checked when no layer at all has click set; hidden layers count in that test, so a clicked
// layer that is hidden leaves no row checked.
std::vector<TlayerMenuRow> hitLayerRows(const std::vector<TlayerFacts>& layers) {
    bool anyClick = false;
    for (const TlayerFacts& f : layers) anyClick = anyClick || f.click;
    std::vector<TlayerMenuRow> rows{{os->wd("general", "Live layer"), -1, !anyClick}};
    for (int i = static_cast<int>(layers.size()) - 1; i >= 0; --i) {
        const TlayerFacts& f = layers[static_cast<std::size_t>(i)];
        if (f.vector && f.visible) rows.push_back({f.name, i, f.click});
    }
    return rows;
}

std::string clickLayerName(const std::string& clickLayer) {
    return clickLayer.empty() ? os->wd("general", "Live layer") : clickLayer;
}

std::string dataHint(const std::string& clickLayer) {
    return os->wd("general", "Hit-able layer") + ": " + clickLayerName(clickLayer);
}

std::string paperName(Tpapers& papers, double widthmm, double heightmm) {
    const int index = papers.indexfromsize(widthmm, heightmm);
    if (index <= 1) return os->wd("print", "Printer paper");
    return papers.names[index];
}

namespace {

// A dimension in the paper unit, its trailing zeros and point removed when it has decimals.
std::string paperDimension(double mm) {
    std::string text = units->PaperDim(mm / 1000);
    // Zeros are stripped only when a separator is present: "297.00" becomes "297" and "210.50"
    // becomes "210.5", but a plain "210" must not shrink to "21".
    if (units->PaperDecplaces > 0 && text.find_first_of(".,") != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && (text.back() == '.' || text.back() == ',')) text.pop_back();
    }
    return text;
}

}  // namespace

std::string pageSizeText(double widthmm, double heightmm) {
    return paperDimension(widthmm) + " x " + paperDimension(heightmm) + units->PaperUnitStr();
}

std::string paperRowText(Tpapers& papers, int index) {
    const std::string& name = papers.names[index];
    // The last name is shown without dimensions and returns before its paper is looked up.
    if (index == papers.names.count() - 1) return name;
    const Tpaper* p = papers.getPaper(index);
    return name + "   " + units->PaperDim(p->width) + " x " + units->PaperDim(p->Height) + units->PaperUnitStr();
}

}  // namespace toolColumn

using namespace toolColumn;

TtoolColumnState::TtoolColumnState() = default;

std::string TtoolColumnState::optCaption() const {
    return os->wd("tools", optDown ? "Hide options" : "Show options");
}

std::string TtoolColumnState::otherShows() const { return isOtherCode(ftool) ? toolName(ftool) : ""; }

void TtoolColumnState::beforeClick(bool pushButton) {
    if (pushButton) {
        if (hooks.selectionVisible && hooks.selectionVisible()) {
            if (hooks.hideSelection) hooks.hideSelection();
            // While a cut has points the selection is hidden but not cleared, so it is still there
            // for the cut.
            if (hooks.clearSelection && !(hooks.cutterPoints && hooks.cutterPoints() > 0)) hooks.clearSelection();
        }
    } else if (hooks.hideProjectManager) {
        hooks.hideProjectManager();
    }
    if (hooks.hideDataHit) hooks.hideDataHit();
}

void TtoolColumnState::pushButtonClicked() { beforeClick(true); }
void TtoolColumnState::otherSenderClicked() { beforeClick(false); }

void TtoolColumnState::setPagePan() {
    if (hooks.pagePan) hooks.pagePan(fset == 1 && flayoutTool == 1);
}

void TtoolColumnState::clickMapButton(int index) {
    clickButton(true, index);
    // Runs after clickButton, so the Other button is already marked pressed and the options are
    // put away when the menu opens. ftool still holds the former tool, as kOther is never stored
    // by a click.
    if (kMapButtons[index].code == kOther && hooks.openOtherMenu) hooks.openOtherMenu();
}

void TtoolColumnState::clickPageButton(int index) { clickButton(false, index); }

void TtoolColumnState::clickButton(bool mapRow, int index) {
    beforeClick(true);
    const int code = mapRow ? kMapButtons[index].code : kPageButtons[index].code;
    lastTool = ftool;
    if (optDown) clickOptions();
    const int before = ftool;
    oldtool = ftool;
    if (mapRow) {
        mapDown = index;
        // A click on the current tool stops here, after closing the options, and no tool hook is
        // called. setTool relies on this: it sets ftool first and uses the click just to mark the
        // button.
        if (code == ftool) return;
        if (code != kOther) ftool = code;
        optEnabled = optVisible = TtoolOptionsState::hasOptions(code) && code != kOther && fset == 0;
        if (!optVisible) optTag = 0;
        if (hooks.hideOptions) hooks.hideOptions();
        if (hooks.paletteSetTool) hooks.paletteSetTool(ftool);
        if (hooks.viewSetTool) hooks.viewSetTool(ftool);
        if (hooks.controllerSetTool) hooks.controllerSetTool(ftool);
    } else {
        pageDown = index;
        flayoutTool = code;
    }
    setPagePan();
    // Zooming in the middle of a cut remembers the tool to go back to. With Cutter (16) current
    // and three points placed, a click on Zoom leaves oldtool at 16; without points it ends at -1.
    const bool zoomDuringCut = ftool == 2 && hooks.cutterPoints && hooks.cutterPoints() > 0;
    oldtool = zoomDuringCut ? before : -1;
}

void TtoolColumnState::clickOptions() {
    // The toggle goes by optTag, not by the optDown it is about to overwrite. Both must agree
    // between calls, or a click would repeat the current state instead of reversing it.
    optDown = optTag != kOptionsDown;
    optTag = optDown ? kOptionsDown : 0;
    if (optDown) {
        if (hooks.showOptions) hooks.showOptions(ftool);
    } else {
        if (hooks.hideOptions) hooks.hideOptions();
        if (hooks.focusMapView) hooks.focusMapView();
    }
}

// Changes the state without calling a hook, so it can follow a panel that is already hidden
// without asking for it to be hidden again.
void TtoolColumnState::optionsHidden() {
    optDown = false;
    optTag = 0;
}

void TtoolColumnState::HideOptions() {
    if (!optDown) return;
    // Setting the tag first forces clickOptions down its closing branch.
    optTag = kOptionsDown;
    clickOptions();
}

void TtoolColumnState::selectTab(bool mapTab) {
    beforeClick(false);
    fset = mapTab ? 0 : 1;
    if (hooks.tabChanged) hooks.tabChanged(mapTab);
}

void TtoolColumnState::chooseOther(int code) {
    beforeClick(false);
    ftool = code;
    if (fset == 0) optEnabled = TtoolOptionsState::hasOptions(code);
    mapDown = static_cast<int>(kMapButtons.size()) - 1;
}

void TtoolColumnState::otherMenuClosed(int rememberedTool) {
    // A different ftool means a tool was chosen while the menu was open, and that choice stands.
    // Otherwise the pressed button has to return from Other to the current tool's own button,
    // unless that tool is itself one of the Other codes.
    if (ftool != rememberedTool) return;
    if (isOtherCode(ftool)) {
        mapDown = static_cast<int>(kMapButtons.size()) - 1;
        return;
    }
    setTool(ftool);
}

void TtoolColumnState::setTool(int code) {
    if (optTag == kOptionsDown) clickOptions();
    lastTool = ftool;
    // Leaving Data (3) or Edit (12) calls escapeRelease while ftool still holds the old tool.
    if ((lastTool == 3 || lastTool == 12) && hooks.escapeRelease) hooks.escapeRelease();
    ftool = code;
    setPagePan();
    const int other = static_cast<int>(kMapButtons.size()) - 1;
    bool found = false;
    for (int i = 0; i < other; ++i) {
        if (kMapButtons[i].code != ftool) continue;
        clickButton(true, i);
        // The click returned early because ftool already equals the code, so the options flags
        // have to be set here.
        optEnabled = optVisible = TtoolOptionsState::hasOptions(ftool);
        currentBut = i;
        found = true;
    }
    // A code without its own button presses Other, which keeps ftool at that code and hides the
    // options toggle.
    if (!found) clickButton(true, other);
    // The code reaches the project's view and the controller as a click on a new tool does.
    if (hooks.viewSetTool) hooks.viewSetTool(code);
    if (hooks.controllerSetTool) hooks.controllerSetTool(code);
    if (!found) {
        if (hooks.paletteSetTool) hooks.paletteSetTool(code);
        if (hooks.openOtherMenu) hooks.openOtherMenu();
    }
    // Passes ftool rather than code, since a choice made through chooseOther while the Other menu
    // was open replaces it.
    if (hooks.paletteSetTool) hooks.paletteSetTool(ftool);
}
