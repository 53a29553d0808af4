// The Utilities menu and the live layer's entries of the map view's right-click menu, both
// from the utilities manager: its trees made into the window's menu items, each click handed
// back to it; and the desktop's part of the manager: the shared file picker, the pages the
// program has (bitmap pages, the Rubber sheet, the vector import and export dialogs), the
// style editor, the desktop's program for text and the sibling program.
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/QVpageMain.h"
#include "app/m_mapView.h"
#include "controls/i_filepicker.h"
#include "controls/i_messages.h"
#include "data_ui/p_draExtract.h"
#include "data_ui/p_draImportData.h"
#include "database/i_sql_man.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "platform/application.h"
#include "platform/foreign_window.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_bitmapPages.h"
#include "style_ui/p_stl3import.h"
#include "style_ui/p_symbolImport.h"
#include "vector_tools/p_draStylesDlg.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_utilitySite.h"
#include "vector_tools/p_vecBoundaryDialogs.h"
#include "vector_tools/p_vecBufDlg.h"
#include "vector_tools/p_vecExportDlg.h"
#include "vector_tools/p_vecExtractDlg.h"
#include "vector_tools/p_vecGenerate.h"
#include "vector_tools/p_vecLLconvert.h"
#include "vector_tools/p_vecSurface.h"
#include "vector_tools/p_3Dbitmap.h"
#include "vector_tools/p_vecWorld.h"
#include "vector_tools/p_vecImportDlg.h"
#include "vector_tools/p_vecIntersectDlg.h"
#include "vector_tools/p_vecSpatialDlg.h"
#include "vector_tools/p_vecUtilityDialogs.h"

namespace {

// Turns the utilities manager's item trees into menu items and carries out what the manager asks
// of the desktop. makeUtilities sets up the manager with its site and a set of desk callbacks,
// registers the vector dialogs, and then has the menu built and copied into the window. A click
// goes back to the manager through doClick or doLiveClick, and a page it wants opened arrives at
// openPage, which picks the dialog by the codes below. The live layer's entries carry their code
// shifted by kLiveMenuTag, which liveMenuClick takes off again.
constexpr int kEditDatabase = 2001;  // the table editor
constexpr int kImportData = 2002;    // a data table into a drawing, by data source kind
constexpr int kExtractData = 2003;   // a data table from a drawing
constexpr int kRubberSheet = 106;
constexpr int kDraStyles = 3007;  // a style set made from a drawing's values
constexpr int kOlderStyles = 3002;  // an older style file (.stl) into a new style-set file
constexpr int kSymbolFromDrawing = 3004, kSymbolFromFont = 3005;  // the symbol import dialog

constexpr const char* kSiblingTitle = "Quorvale UK";  // the sibling program's window
constexpr int kSiblingLooks = 21, kSiblingLookMs = 50;

// The sibling program in the program folder, when it stands there as an executable.
std::string siblingProgram() {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(os->basedir()) / "QVUK";
    std::error_code ec;
    const fs::perms perms = fs::status(file, ec).permissions();
    // An empty path stands for no sibling: the status could not be read, the name is not a regular
    // file, or its owner may not execute it.
    if (ec || !fs::is_regular_file(file, ec) || (perms & fs::perms::owner_exec) == fs::perms::none) return {};
    return file.string();
}

// fname is written only when a file was chosen, so after a cancel the caller still has the name it
// passed in.
bool chooseWithPicker(plat::Control* owner, const TfileChoice& choice, std::string& fname) {
    TfilePicker picker(owner);
    bSet types;
    for (const int type : choice.types) types.set(static_cast<std::size_t>(type));
    picker.setF(types);
    picker.setDef(choice.defaultType);
    if (!choice.caption.empty()) picker.setCaption(choice.caption);
    bool chosen;
    if (choice.save) {
        chosen = picker.save(choice.group);
    } else {
        picker.setname("");
        chosen = choice.orNew ? picker.openOrNew(choice.group) : picker.open(choice.group);
    }
    if (chosen) fname = picker.filename();
    return chosen;
}

}  // namespace

void TQuorvaleForm::makeUtilities() {
    // Pages made earlier are kept, together with whatever was already joined to them.
    if (!bitmapPages) bitmapPages = std::make_unique<TbitmapPages>();
    utilitySite_ = std::make_unique<TmapUtilitySite>(*map_);
    utilities_ = std::make_unique<TutilityMan>();
    TutilityMan& man = *utilities_;
    man.ini = settings();
    // The manager gets a plain pointer, so utilitySite_ must stay alive as long as the manager
    // uses it.
    man.site = utilitySite_.get();
    man.options = os->options();
    // The data sources are probed when the manager calls this, not while the window is being set
    // up.
    man.probeDataSources = [] {
        return TdataPresence{TsqlMan::ExcelPresent(), TsqlMan::AccessPresent(), sqlMan().MySQLpresent(),
                             sqlMan().MsSQLpresent()};
    };
    TutilityDesk& desk = man.desk;
    desk.chooseFile = [this](const TfileChoice& choice, std::string& fname) { return chooseWithPicker(this, choice, fname); };
    // Keep this list in step with openPage: a code accepted here but given no branch there ends up
    // in bitmapPages->open.
    desk.hasPage = [](int code) {
        return code == kEditDatabase || code == kImportData || code == kExtractData || code == kRubberSheet ||
               code == kDraStyles || code == kOlderStyles || code == kSymbolFromDrawing || code == kSymbolFromFont ||
               TbitmapPages::has(code);
    };
    // fname is not always a file. The data import gets a kind such as "csv", and the Rubber sheet
    // gets a word: "live" or "select" hands it the live layer, anything else hands it none. Codes
    // without a branch of their own go to the bitmap pages.
    desk.openPage = [this](int code, const std::string& fname) {
        if (code == kEditDatabase)
            editDatabase(fname);
        else if (code == kImportData)
            importDataTable(fname);
        else if (code == kExtractData)
            extractDataTable(fname);
        else if (code == kDraStyles)
            draStyles(fname);
        else if (code == kOlderStyles) {
            Tstl3import page(this);
            if (page.display(fname)) done();
        }
        else if (code == kSymbolFromDrawing || code == kSymbolFromFont)
            importSymbol(code == kSymbolFromFont ? TsymbolImportState::kFromFont : TsymbolImportState::kFromDrawing);
        else if (code == kRubberSheet)
            bitmapPages->openRubberSheet(fname == "live" || fname == "select" ? map_->liveLayer.get() : nullptr,
                                         [this](TObject*) { utilitySite_->redrawLive(); });
        else
            bitmapPages->open(code);
    };
    desk.editStyleSet = [this](const std::string& file) { editStyleSet(file); };
    desk.editText = [](const std::string& file) {
        const std::string program = os->GetAssociation("txt");
        if (program.empty()) {
            log("** no program for text: " + file);
            return;
        }
        // The quotes keep a path with spaces together as one argument.
        os->Launch(program, "\"" + file + "\"", false);
    };
    // The handler keeps its own copy of the path. Without a sibling it stays unset, and initMenu
    // is told the same below.
    if (const std::string sibling = siblingProgram(); !sibling.empty())
        desk.showSibling = [this, sibling] { showSibling(sibling); };
    desk.showBusy = [](bool busy) { plat::Application::setBusyCursor(busy); };
    desk.showDone = [] { done(); };
    desk.convertImage = [](const std::string& source, const std::string& target) {
        return sharedBitman().convertFile(source, target);
    };
    man.calibration = &sharedBitman();
    // The dialogs ask for the projection when they need it, so they follow the map of that moment;
    // without a map or its LL the import gets null and the export an empty text.
    registerVecImportDialog([this]() -> const TProjParams* { return map_ && map_->LL ? &map_->LL->getP() : nullptr; });
    registerVecExportDialog([this] { return map_ && map_->LL ? map_->LL->getdef() : std::string(); });
    registerVecExtractDialogs();
    registerVecIntersectDialog();
    registerVecSpatialDialog();
    registerVecBufDialog();
    registerObjectUtilityDialogs();
    registerBoundaryDialogs();
    // Offers the middle of the view and its scale: edges at 100 and 300 give an x of 200. Without
    // a view it returns false and leaves the three values untouched.
    registerVecGenerateDialog([this](double& x, double& y, double& scale) {
        Tview* view = map_ ? map_->view.get() : nullptr;
        if (!view) return false;
        x = (view->leftx() + view->rightx()) / 2;
        y = (view->topy() + view->bottomy()) / 2;
        scale = view->scale();
        return true;
    });
    registerVecLLconvertDialog();
    registerVecSurfaceDialog();
    registerT3DbitmapDialog();
    registerVecWorldDialog();
    // The manager's tree has to be built before fillUtilities copies it into the window's menu.
    man.initMenu(!siblingProgram().empty());
    fillUtilities();
}

// Looked for again every 50 ms after the start, for about a second.
void TQuorvaleForm::showSibling(const std::string& program) {
    // A sibling that is already open is raised instead of started a second time. siblingWindow_ is
    // not set here, so closeSibling does not close a window that this program did not start.
    if (const std::uint64_t shown = plat::findTopLevelWindow(kSiblingTitle)) {
        plat::raiseForeignWindow(shown);
        return;
    }
    os->Launch(program, "qv", false);
    siblingWindow_ = 0;
    // Each look comes after a sleep, so a sibling that shows no window holds the caller for 21 x
    // 50 = 1050 ms. siblingWindow_ then stays 0, and closeSibling has nothing to close.
    for (int look = 0; look < kSiblingLooks && !siblingWindow_; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSiblingLookMs));
        siblingWindow_ = plat::findTopLevelWindow(kSiblingTitle);
    }
}

// Only while the window still shows the sibling's title: an id may have gone to another.
void TQuorvaleForm::closeSibling() {
    if (siblingWindow_ && plat::foreignWindowTitle(siblingWindow_) == kSiblingTitle)
        plat::closeForeignWindow(siblingWindow_);
    siblingWindow_ = 0;
}

void TQuorvaleForm::importSymbol(int mode) {
    // One symbol import page at a time: the page still open is closed before its pointer is
    // replaced.
    if (symbolImport_) symbolImport_->close();
    auto* page = symbolImport_ = new TsymbolImport(nullptr, mode);
    page->onClosed = [this, page] {
        // Compared first, because an earlier page may report its closing after a new one has taken
        // its place; clearing without the test would lose the new page.
        if (symbolImport_ == page) symbolImport_ = nullptr;
    };
    // The page asks for the sets and the project file through these calls, so while it is open it
    // sees the map of the moment, or null and an empty name when there is none.
    page->state.projectSet = [this] { return map_ ? map_->ssr.get() : nullptr; };
    page->state.liveSet = [this] { return map_ && map_->liveLayer ? map_->liveLayer->getSSR() : nullptr; };
    page->state.projectFile = [this] { return map_ && map_->project ? map_->project->fname : std::string(); };
    page->display();
}

void TQuorvaleForm::draStyles(const std::string& fname) {
    std::string file = fname;
    constexpr int kDrawing = 1;
    // A file is asked for only when the menu gave none, and a cancelled picker ends the command.
    if (file.empty() &&
        !chooseWithPicker(this, {"styles", os->wd("actions", "Choose DRA file"), false, false, {kDrawing}, kDrawing}, file))
        return;
    // The style set that was written is opened for editing straight away.
    runDraStyles(file, [this](const std::string& written) { editStyleSet(written); });
}

// The kind comes as its extension (the menu item's hint): "csv", "dbf", "dra" ...
void TQuorvaleForm::importDataTable(const std::string& kind) {
    // getFileType is given a file name, so one is made up from the kind: "csv" becomes "x.csv".
    TdraImportData page(this, os->getFileType("x." + kind));
    page.state.onPercent = os->onPercent;  // the status bar's
    if (page.showModal()) {
        // Layers that use the drawing are refreshed before the end is announced, so that the map
        // shows the imported data.
        if (map_) map_->refreshLayerFile(page.state.drawingFile());
        done();
    }
}

void TQuorvaleForm::extractDataTable(const std::string& drawing) {
    TdraExtract page(this, drawing);
    page.state.onPercent = os->onPercent;  // the status bar's
    if (page.showModal()) done();
}

void TQuorvaleForm::fillUtilities() {
    plat::MenuItem* menu = menuItem("Utility1");
    if (!menu || !utilities_) return;
    // Must run before clear, while the menu still holds the items that the window is told to
    // forget.
    for (const auto& old : menu->items()) forget(old.get());
    menu->clear();
    addUtilityItems(*menu, utilities_->menu(), 0);
}

// Works down the tree by calling itself. parentCode is the code of the item above, 0 at the top
// level, and is handed to doClick with the clicked item so that the manager knows which submenu it
// came from.
void TQuorvaleForm::addUtilityItems(plat::MenuItem& parent, const std::vector<TutilityItem>& items, int parentCode) {
    for (const TutilityItem& u : items) {
        plat::MenuItem& m = parent.add(u.caption);
        m.hint = u.hint;
        m.enabled = u.enabled;
        m.helpContext = u.helpContext;
        // A separator needs no drawing, measuring or click handler.
        if (u.isSeparator()) continue;
        m.onAdvancedDrawItem = [this](plat::Object* s, plat::Canvas& c, const plat::Rect& r,
                                      const plat::MenuItemState& st) { doAdvancedDrawItem(s, c, r, st); };
        m.onMeasureItem = [this](plat::Object* s, plat::Canvas& c, int& w, int& h) { doMeasureItem(s, c, w, h); };
        // An item with entries below it only opens a submenu: it gets no click handler, and its
        // code becomes the parent code of those entries.
        if (!u.items.empty()) {
            addUtilityItems(m, u.items, u.code);
            continue;
        }
        m.onClick = [this, u, parentCode](plat::Object*) {
            const TutilityItem item = u;  // the click may rebuild the menu that holds this handler
            const int under = parentCode;
            utilities_->doClick(item, under);
        };
    }
}

void TQuorvaleForm::populateUtilities() {
    if (!utilities_) return;
    // The manager brings its tree up to date first; the window's items hold copies of caption and
    // state, so they are made anew from it.
    utilities_->checkmenu();
    fillUtilities();
}

void TQuorvaleForm::addLiveMenu(TeditMenu& menu) {
    if (!utilities_ || !map_) return;
    Tlivelayer& live = *map_->liveLayer;
    // The manager is told whether the layer has objects at all and whether some are selected, and
    // returns the entries to suit.
    const std::vector<TutilityItem> items = utilities_->initLiveMenu(live.getcount() > 0, live.selCount() > 0);
    // The menu may already hold entries; the dividing line is added only then, so that the menu
    // does not begin with one.
    if (!menu.empty()) menu.push_back({"-", -1, true, {}});
    // A lambda cannot call itself by name, so it is passed to itself as self to convert nested
    // entries.
    const auto convert = [](const auto& self, const TutilityItem& u) -> TeditMenuItem {
        // An entry that can be clicked is tagged kLiveMenuTag plus its code, so code 5 comes back
        // from liveMenuClick as 5. An entry with a submenu gets -2 instead of a code.
        TeditMenuItem m{u.caption, u.items.empty() ? kLiveMenuTag + u.code : -2, u.enabled, {}};
        for (const TutilityItem& sub : u.items) m.items.push_back(self(self, sub));
        return m;
    };
    for (const TutilityItem& u : items) menu.push_back(convert(convert, u));
    // Always listed, but enabled only when the live layer has at least one back-up.
    menu.push_back({os->wd("live", "Browse back-ups"), kBrowseBackUpsTag, live.backUp && live.backUp->count() > 0, {}});
}

void TQuorvaleForm::liveMenuClick(int tag) {
    // Tested before the range below, so that this tag is not taken for a utility code however the
    // two constants compare.
    if (tag == kBrowseBackUpsTag) return browseBackUps();
    // The tag must lie above kLiveMenuTag, so a code of 0 is ignored, as are the tags of other
    // entries below it.
    if (utilities_ && tag > kLiveMenuTag) utilities_->doLiveClick(tag - kLiveMenuTag);
}
