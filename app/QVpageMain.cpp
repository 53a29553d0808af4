/*
 * Builds the main window's parts in dependency order and gives its menus their look. The
 * constructor sets the timers and close handlers, then FormCreate makes the project, map, menu,
 * map view, page view, file actions, manager and status bar, loads the start project and starts
 * Timer1 last. The menu begins as a static table: buildMenu turns rows into items and indexes them
 * both ways in fields_ and names_, and walkMenu later adds texts, click handlers and owner
 * drawing. Parts made early reach later ones through lambdas that look the member up when called,
 * so the order of creation in FormCreate matters. doPreferences copies stored settings into the
 * live objects.
 */
#include "app/QVpageMain.h"

#include <algorithm>

#include "app/m_dataHit2.h"
#include "app/m_fileActions.h"
#include "app/m_imagePrint.h"
#include "app/m_layerColumn.h"
#include "app/m_mapView.h"
#include "app/m_pagePanel.h"
#include "app/m_selOptions.h"
#include "app/m_startFile.h"
#include "app/m_statusPanel.h"
#include "app/m_toolColumn.h"
#include "app/p_instanceChannel.h"
#include "app/p_log.h"
#include "controls/i_menubar.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "geometry/i_LL.h"
#include "layout/p_furniture.h"
#include "manager/p_manager.h"
#include "manager/p_object.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/font.h"
#include "platform/main_window.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster_tools/p_bitmapPages.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_utilitySite.h"
#include "settings_ui/p_preferencesForm.h"
#include "style_ui/p_stylebox.h"
#include "vector_tools/p_vecLive.h"

// Set at the start of the constructor, before FormCreate runs, so code called during creation can
// already reach the form; the destructor clears it only if it still points to that form.
TQuorvaleForm* QuorvaleForm = nullptr;

namespace {

// Drops the message when there is no start log, so callers need no test.
void log2(const std::string& s) {
    if (startLog) startLog->log(s);
}

// Changes a copy of the canvas font and sets it back, so the family and size stay as they were;
// false gives weight 400, whatever the weight was before.
void setBold(plat::Canvas& canvas, bool bold) {
    plat::Font f = canvas.font();
    f.weight = bold ? 700 : 400;
    canvas.setFont(f);
}

}  // namespace

// "&&" stands for "&"; a single "&" marks the accelerator.
std::string withoutAmpersands(const std::string& caption) {
    // "&File" gives "File" and "A && B" gives "A & B"; a lone "&" at the very end is dropped too.
    std::string s;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            s += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            s += '&';
            // Steps over the second "&" of the pair, which would otherwise be read as the start of
            // another marker.
            ++i;
        }
    }
    return s;
}

// The ampersands go before the lookup, so the key in the "menu" group is the plain caption.
std::string menuText(const std::string& caption) { return os->wd("menu", withoutAmpersands(caption)); }

// The table is built on the first call and shared afterwards. Row order is menu order, and a
// top-level row (null menu) must stand before the rows that name it, because buildMenu looks the
// parent up as it goes. Separators have an empty field and so cannot be found by name.
const std::vector<TmenuRow>& TQuorvaleForm::menuRows() {
    static const std::vector<TmenuRow> rows = {
        {nullptr, "File1", "File", ""},
        {"File1", "Clear1", "Clear (create blank project)", ""},
        {"File1", "Addlayer1", "Add layer", ""},
        {"File1", "", "-", ""},
        {"File1", "ProjectManager1", "Show Project Manager", "Ctrl+P"},
        {"File1", "Openproject1", "Open project", ""},
        {"File1", "ImportLayers1", "Import map layers", ""},
        {"File1", "Saveproject1", "Save project", ""},
        {"File1", "Saveprojectas1", "Save project as", ""},
        {"File1", "Refreshproject1", "Refresh project", "Ctrl+R"},
        {"File1", "", "-", ""},
        {"File1", "Clearlivelayer2", "Clear live layer", ""},
        {"File1", "Loadfileintolivelayer2", "Load file into live layer", ""},
        {"File1", "Savelivelayer1", "Save live layer", ""},
        {"File1", "", "-", ""},
        {"File1", "Savelayoutastemplate1", "Save layout as page template", ""},
        {"File1", "Importpagetemplate1", "Import page template", ""},
        {"File1", "", "-", ""},
        {"File1", "SaveView", "Save current view as", ""},
        {"File1", "Print1", "Quick print", ""},
        {"File1", "ViewinGoogleEarth1", "View in Google Earth", ""},
        {"File1", "", "-", ""},
        {"File1", "Preferences1", "Preferences", ""},
        {"File1", "", "-", ""},
        {"File1", "Exit1", "Exit", ""},
        {nullptr, "Navigate1", "Navigate", ""},
        {"Navigate1", "Previousview1", "Go to previous view", "Shift+Backspace"},
        {"Navigate1", "Gotocoordinate1", "Go to coordinate", ""},
        {"Navigate1", "GotoobjectID1", "Go to object ID", ""},
        {"Navigate1", "Gototemporarymarker1", "Go to temporary marker", ""},
        {"Navigate1", "Zoomtoextent1", "Zoom to project extent", ""},
        {"Navigate1", "", "-", ""},
        {"Navigate1", "gotolive", "Go to live layer object(s)", ""},
        {"Navigate1", "Zoomtoextent2", "Zoom to live layer extent", ""},
        {"Navigate1", "", "-", ""},
        {"Navigate1", "Saveview1", "Save location to gazetteer", ""},
        {"Navigate1", "Gotosavedview1", "Go to gazetteer location", ""},
        {"Navigate1", "Editsavedviews1", "Edit gazetteers", ""},
        {"Navigate1", "", "-", ""},
        {"Navigate1", "Showpanframe1", "Show pan frame", "Ctrl+F"},
        {"Navigate1", "Editnavigationbuttons1", "Edit navigation buttons", ""},
        {nullptr, "Utility1", "Utilities", ""},
        {nullptr, "Help1", "Help", ""},
        {"Help1", "Manual1", "Manual", ""},
        {"Help1", "tutorials1", "Tutorials", ""},
        {"Help1", "About1", "About", ""},
    };
    return rows;
}

TQuorvaleForm::TQuorvaleForm(TinstanceChannel& channel, std::vector<std::string> args)
    : channel_(channel), args_(std::move(args)) {
    QuorvaleForm = this;
    setCaption("Quorvale");
    setColour(0xFFFFFF);
    setBounds(0, 0, 1184, 693);
    // Stays off until the end of FormCreate, so no tick can meet a half-built form.
    Timer1.setEnabled(false);
    Timer1.setInterval(50);
    Timer1.onTimer = [this](plat::Object*) { Timer1Timer(this); };
    plat::setCloseQuery(*this, [this] { return FormClose(); });
    afterDraw_.setEnabled(false);
    afterDraw_.setInterval(50);
    afterDraw_.onTimer = [this](plat::Object*) { doAfterDraw(); };
    plat::setQuitRequestHandler([this] { closeUnattended(); });
    FormCreate();
}

// The quit handler, close query and macro callback capture this form, so they are detached before
// its members are destroyed. The globals are cleared only where they still point to this form or
// its furniture manager.
TQuorvaleForm::~TQuorvaleForm() {
    plat::setQuitRequestHandler({});
    stopRouting();
    plat::setCloseQuery(*this, {});
    channel_.onMacro = nullptr;
    // Does the closing work here when the form is destroyed without having closed; false means the
    // crash copy is not kept.
    if (!closed_) finishClose(false);
    if (os) os->onPercent = nullptr;  // the status bar's
    if (QuorvaleForm == this) QuorvaleForm = nullptr;
    if (furniture == furniture_.get()) furniture = nullptr;  // the manager itself goes after the page view
}

// Makes the items from menuRows and fills both lookup maps. It expects MainMenu1 to be empty,
// since the top-level items are later matched to their rows by position.
void TQuorvaleForm::buildMenu() {
    MainMenu1.ownerDraw = true;
    for (const TmenuRow& row : menuRows()) {
        if (!row.menu) {
            fields_[row.field] = &MainMenu1.add(row.caption);
            continue;
        }
        // Used without a null test: a row whose menu names no earlier top-level row would crash
        // here.
        plat::MenuItem* parent = menuItem(row.menu);
        plat::MenuItem& item = parent->add(row.caption);
        item.shortcut = row.shortcut;
        if (*row.field) fields_[row.field] = &item;
    }
    // Takes the top-level pointers again from the finished menu. i walks the rows and k counts
    // only those without a parent, so File1 gets item 0, Navigate1 item 1, Utility1 item 2 and
    // Help1 item 3.
    for (std::size_t i = 0, k = 0; i < menuRows().size(); ++i)
        if (!menuRows()[i].menu) fields_[menuRows()[i].field] = MainMenu1.items()[k++].get();
    // The reverse map is made only now, so that it holds the final pointers.
    for (const auto& [field, item] : fields_) names_[item] = field;
    menuItem("Savelayoutastemplate1")->enabled = false;
    menuItem("Importpagetemplate1")->enabled = false;
    // Set before walkMenu runs, which adds a measure handler only to items that have none.
    menuItem("Print1")->onMeasureItem = [this](plat::Object* s, plat::Canvas& c, int& w, int& h) { doMeasureItem(s, c, w, h); };
}

plat::MenuItem* TQuorvaleForm::menuItem(const std::string& field) const {
    const auto it = fields_.find(field);
    return it == fields_.end() ? nullptr : it->second;
}

// Gives an empty string for items without a field, such as separators, so comparing the result
// with a field name simply fails.
std::string TQuorvaleForm::fieldOf(const plat::Object* item) const {
    const auto it = names_.find(item);
    return it == names_.end() ? std::string() : it->second;
}

// Runs once, from the constructor. Many steps use what an earlier one made, so check a step's
// lambdas and helper methods before moving it.
void TQuorvaleForm::FormCreate() {
    log2("TQuorvaleForm create");
    // The window is fully transparent while its parts are made and the project loads.
    setOpacity(0);
    log2("a");
    // While this is true, redraw requests go to the page view, if there is one, and leave the map
    // view alone; startProject switches it off just before loading.
    fshowLayout = true;
    os->setfontname(plat::hasFontFamily("Open Sans") ? "Open Sans" : "Tahoma");
    log2("b");
    const std::string options = os->configdir() + "options.txt";
    // The options must be loaded before "ui size" is read below, and UImagnify must be set before
    // initmenu, which scales the menu bar by it.
    if (os->FileExists(options) && os->options()) os->options()->loadFromFile(options);
    UImagnify = os->options() ? os->ReadDUK(os->options(), "ui size", 1) : 1;
    // A provisional value; the "screen correction" preference replaces it once the preferences
    // exist.
    os->setcorrect(0.91);
    os->MakeDirectory(os->configdir() + "live layers/");
    os->setAppDir(os->configdir());
    log2("c");
    os->addonDir.clear();
    copyWhenNewer(os->basedir() + "mastermap.QVstyles", os->appDataDir() + "mastermap.QVstyles");
    copyWhenNewer(os->basedir() + "default styles.QVstyles", newProjectStylesFile());
    copyWhenNewer(os->basedir() + "manual.pdf", os->appDataDir() + "manual.pdf");
    log2("d");
    log("recent");
    // The globals recent, project and preferences are made only when not already there, so
    // existing objects are kept.
    if (!recent) recent = new Trecent();
    log2("e");
    if (!project) project = new Tproject();
    map_ = std::make_unique<Tmap>(project);
    // The selection is looked up at each call, because the map view is made further down; until
    // then the answer is null.
    connectVecAct(*map_, [this]() -> Tselection* { return mapPanel && mapPanel->ui ? &mapPanel->ui->selection : nullptr; });
    // Only the view on show is redrawn. The null tests matter because the project can ask for a
    // redraw before either view exists.
    project->onRedraw = [this](TObject*) {
        if (mapPanel && !fshowLayout) mapPanel->doRedraw(this);
        if (pageBox && fshowLayout) pageBox->redraw();
    };
    project->onRedrawLiveLayer = [this](TObject*) {
        if (mapPanel && !fshowLayout) mapPanel->doRedrawLivelayer(this);
    };
    log("init menu");
    // The menu must exist before makeUtilities, which fills its Utilities entry.
    initmenu();
    makeUtilities();
    log("creating preferences");
    if (!preferences) preferences = new Tpreferences(*settings());
    const double correction = Tos::StrToDoubleUK(preferences->read("screen correction", "1"));
    os->setcorrect(correction);
    os->setMagnify(correction);
    log2("creating mapPanel");
    // Made before the page view, because makePageView stores a callback in mapPanel->panels.
    mapPanel = std::make_unique<TMapPanel2>(this);
    makePageView();
    // Connected only now because doPreferences uses mapPanel->ui without testing it.
    preferences->onChange = [this](TObject* s) { doPreferences(s); };
    macro = std::make_unique<TMapMacro>(*this);
    macro->onMapViewMacro = [this](int code, const TStringList& list) { mapPanel->runMacro(code, list); };
    mapPanel->panels.runUtility = [this](int code, const TStringList& list) { runUtility(code, list); };
    mapPanel->panels.addLiveMenu = [this](TeditMenu& menu) { addLiveMenu(menu); };
    mapPanel->panels.liveMenuClick = [this](int tag) { liveMenuClick(tag); };
    macro->onHoldRedraws = [this](bool held) { mapPanel->st.supressRedraw = held; };
    macro->onFullRedraw = [this] { mapPanel->doRedraw(this); };
    macro->onLiveRedraw = [this] { mapPanel->doRedrawLivelayer(this); };
    // The channel is held by reference and not owned, so the destructor has to take this callback
    // back.
    channel_.onMacro = [this](const std::string& text) { runMacro(text); };
    makeFileActions();
    makeManager();
    makeButtonPanel();
    // The data-hit box and the selection panel over the map view.
    dataHit2 = new TdataHit2(*mapPanel);
    dataHit2->onLoadProject = [this](const std::string& file) { actions->loadProject(file); };
    selOptions = new TselOptions(*mapPanel);
    selOptions->onEditStyle = [this](const std::string& id) { editStyleInManager(id); };
    connectToolPanels();
    makeStatusBar();
    // Applies the stored settings once by hand, before the start project is loaded.
    doPreferences(this);
    // nothing is drawn before the window shows: the timer's first tick draws the map once
    mapPanel->st.supressRedraw = true;
    startProject();
    // Comes after the utilities have been added, so their menu entries are walked as well.
    initmenu2();
    log2("do populate");
    doPopulate(menuItem("File1"));
    setOpacity(0);
    startRouting();
    // The last step: the first tick finds the panels made, the project loaded and message routing
    // started.
    Timer1.setEnabled(true);
}

// Loads the project that chooseStartFile picks from the arguments and preferences. When
// saveTempFirst is set, a new project is first saved under that name, so both cases end in the
// same load from a file.
void TQuorvaleForm::startProject() {
    const TstartFile start = chooseStartFile(args_, *preferences, os->tempdir());
    if (start.saveTempFirst) {
        pageBox->newProject();
        log("saving " + start.file);
        saveTo(start.file);
        log("saved " + start.file);
    }
    log2("g");
    Timer1Tag = 1;
    // Set before the load, so that redraws the project asks for go to the map view.
    fshowLayout = false;
    log("project=" + start.file);
    actions->loadProject(start.file);
    log2("h");
}

// Needs the map view and the page view to exist: actions keeps plain pointers to both without
// owning them.
void TQuorvaleForm::makeFileActions() {
    actions = std::make_unique<TfileActions>(*project);
    actions->mapView = mapPanel.get();
    actions->page = pageBox->root.get();
    TfileHost& h = actions->host;
    h.setCaption = [this](const std::string& text) { setCaption(text); };
    h.applyPreferences = [this] { doPreferences(this); };
    h.showsLayout = [this] { return fshowLayout; };
    h.showMapView = [this] { setShowlayout(false); };
    h.closeWindow = [this] { closeMainWindow(); };
    h.refreshLayerColumn = [this] { refreshLayerColumn(); };
    h.newProject = [this] { pageBox->newProject(); };
    // An imported page may have another size, so the page box takes width and height from the new
    // root before zooming to its extent.
    h.pageImported = [this] {
        pageBox->redraw();
        map_->setChanged(true);
        pageBox->setwid(pageBox->root->widthmm);
        pageBox->sethei(pageBox->root->heightmm);
        pageBox->ZoomToExtent();
    };
}

// The global furniture is set before the page panel is made, since the project and page callbacks
// go through it. The Preferences window comes in between, as newProjectOptions reads its state.
void TQuorvaleForm::makePageView() {
    furniture_ = std::make_unique<Tfurniture>();
    furniture = furniture_.get();
    makePreferences();
    pageBox = std::make_unique<TpagePanel>(this);
    project->onNeedFurniture = [](TObject* sender) { furniture->doNeedFurniture(sender); };
    project->onSaveFurniture = [](TStringList& list) { furniture->doSaveFurniture(list); };
    pageBox->setVisible(false);
    TpageHooks& h = pageBox->hooks;
    h.tool = [this] { return mapPanel->gettool(); };
    h.pageTab = [this] { return fshowLayout; };
    h.closing = [this] { return closing; };
    h.refreshLayerColumn = [this] { refreshLayerColumn(); };
    // Either window may be absent: the manager is made only later, by makeManager.
    h.hideWindows = [this] {
        if (manager_) manager_->setVisible(false);
        if (prefsForm) prefsForm->setVisible(false);
    };
    // A new project takes its units and projection settings from the Preferences window; without
    // that window the map keeps its own.
    h.newProjectOptions = [this](Tmap& m) {
        if (!prefsForm) return;
        m.units.assign(prefsForm->state.units());
        m.LL->setP(prefsForm->state.pp());
    };
    h.loadBoxes = [](TpageItem& page, const std::string& file) { return furniture->LoadBoxes(page, file); };
    h.getNewType = [](int x, int y) { return furniture->getNewType(x, y); };
    h.edit = [](TpageItem& item) { return furniture->edit(item); };
    layerColumn = std::make_unique<TlayerColumn>(this);
    layerColumn->map = map_.get();
    // Counts as not visible while there is no manager, so the layer column can ask at any time.
    layerColumn->manager.visible = [this] { return manager_ && manager_->visible(); };
    layerColumn->manager.hide = [this] {
        if (manager_) manager_->setVisible(false);
    };
    layerColumn->manager.show = [this](int page) { showManager(page); };
    mapPanel->panels.refreshLayerColumn = [this] { refreshLayerColumn(); };
}

// The hooks test for the map and project at each call, as either may be absent when a setting
// changes.
void TQuorvaleForm::makePreferences() {
    TgeneralHooks h;
    h.liveBackUp = [this](bool on) {
        // The sense is reversed: the setting says "back up", the live layer stores "don't".
        if (map_) map_->liveLayer->dontBackUp = !on;
    };
    h.relativePaths = [](bool relative) {
        if (project) project->UseRelativePaths = relative;
    };
    h.mapChanged = [this] {
        if (map_) map_->setChanged(true);
    };
    prefsForm = std::make_unique<TpreferencesForm>(*settings(), h);
    prefsForm->onHidden = [this](TObject*) { setFocus(); };
}

void TQuorvaleForm::showPreferences() {
    if (!prefsForm) return;
    prefsForm->setVisible(true);
    prefsForm->bringToFront();
}

// Does nothing until the layer column exists, so callbacks set up earlier may call it freely.
void TQuorvaleForm::refreshLayerColumn() {
    if (layerColumn) layerColumn->refresh();
}

void TQuorvaleForm::initmenu() {
    buildMenu();
    makeToolColumn();
    bar = std::make_unique<TQVmenuBar>(this);
    bar->setMenu(&MainMenu1);
    bar->onPopulate = [this](TObject* s) { doPopulate(s); };
    // The scaled height is cut to whole pixels: 21 at scale 1, 31 at scale 1.5. barHeight is then
    // read back from the bar.
    bar->setBounds(0, 0, bar->width(), static_cast<int>(21 * UImagnify));
    barHeight = bar->height();
}

void TQuorvaleForm::initmenu2() {
    for (const auto& top : MainMenu1.items()) walkMenu(*top, 0);
}

// Prepares an item and then its sub-items. Top-level items (depth 0) and separators are passed
// over, though their sub-items are still visited. The caption is overwritten with its menu text,
// so a second walk would look up the text already replaced.
void TQuorvaleForm::walkMenu(plat::MenuItem& item, int depth) {
    if (depth > 0 && item.caption != "-") {
        // The general click handler goes only to end items with neither a tag nor a handler, so
        // entries that bring their own keep it.
        if (item.items().empty() && !item.tag && !item.onClick)
            item.onClick = [this](plat::Object* s) { doMenuClick(s); };
        item.caption = menuText(item.caption);
        item.onAdvancedDrawItem = [this](plat::Object* s, plat::Canvas& c, const plat::Rect& r,
                                         const plat::MenuItemState& st) { doAdvancedDrawItem(s, c, r, st); };
        if (!item.onMeasureItem)
            item.onMeasureItem = [this](plat::Object* s, plat::Canvas& c, int& w, int& h) { doMeasureItem(s, c, w, h); };
    }
    for (const auto& sub : item.items()) walkMenu(*sub, depth + 1);
}

// Gives the size that doAdvancedDrawItem needs, so a change to the text in one must be matched in
// the other. Other senders leave width and height untouched. At scale 1.5 with font size 10 the
// height is 9 + 10 = 19.
void TQuorvaleForm::doMeasureItem(plat::Object* sender, plat::Canvas& canvas, int& width, int& height) {
    auto* item = dynamic_cast<plat::MenuItem*>(sender);
    if (!item) return;
    canvas.setFontName(os->fontname());
    const int fontSize = std::max(canvas.fontSize(), 8);
    height = static_cast<int>(6 * UImagnify) + fontSize;
    const std::string caption = withoutAmpersands(item->caption);
    width = canvas.textWidth(caption) + 8;
    // Print1 is drawn on two lines, the second being the last path part of its hint. It therefore
    // gets a fixed height, 30 at scale 1.5, and the width of that second line.
    if (fieldOf(item) == "Print1") {
        height = static_cast<int>(20 * UImagnify);
        width = canvas.textWidth(Tos::ExtractFileName(item->hint)) + 8;
    }
    // Items with helpContext -3 show their hint after the caption, so its width and a gap are
    // added.
    if (item->helpContext == -3) width += canvas.textWidth(item->hint) + 8;
    if (!item->items().empty()) width += 12;
    // A caption 60 wide with a shortcut 40 wide gives 60 + 8 + 40 + 4 = 112.
    if (!item->shortcut.empty()) width += canvas.textWidth(item->shortcut) + 4;
}

// Paints the background, then the caption in one of four forms: Print1, a caption with an arrow, a
// caption with its hint, or plain text. The shortcut is added last to any of them. Special text
// colours are set only on unselected items, so that text on the selection colour keeps the colour
// chosen at the top.
void TQuorvaleForm::doAdvancedDrawItem(plat::Object* sender, plat::Canvas& canvas, const plat::Rect& box,
                                       const plat::MenuItemState& state) {
    auto* item = dynamic_cast<plat::MenuItem*>(sender);
    if (!item) return;
    constexpr int c = 4;
    canvas.setBrushColour(state.selected ? os->selColour : 0xFFFFFF);
    canvas.setFontName(os->fontname());
    canvas.setFontColour(state.disabled ? 0x808080 : state.selected ? 0xFFFFFF : 0);
    canvas.fillRect(box);
    const std::string caption = withoutAmpersands(item->caption);
    if (fieldOf(item) == "Print1") {
        canvas.textOut(box.left + c, box.top + c, menuText("Print"));
        if (!state.selected) canvas.setFontColour(0x800000);
        canvas.textOut(box.left + c + 4, box.top + c + 14, Tos::ExtractFileName(item->hint));
    } else if (const auto arrow = std::min(caption.find("->"), caption.find("<-")); arrow != std::string::npos) {
        // find gives npos, the largest value, for a missing arrow, so min picks the one present,
        // or the earlier of two. "A->B" has arrow 1, first "A" and rest "B"; a real arrow
        // character is drawn between them in a space 13 wide.
        const std::string first = caption.substr(0, arrow), rest = caption.substr(arrow + 2);
        canvas.textOut(box.left + c, box.top + c, first);
        const int w = canvas.textWidth(first);
        canvas.textOut(box.left + c + w, box.top + c, caption.compare(arrow, 2, "->") == 0 ? "\u2192" : "\u2190");
        canvas.textOut(box.left + c + w + 13, box.top + c, rest);
    } else if (item->helpContext == -3) {
        setBold(canvas, true);
        if (!state.selected) canvas.setFontColour(0);
        canvas.textOut(box.left + c, box.top + c, caption);
        // Back to normal weight before measuring, so the hint's position uses the same caption
        // width as doMeasureItem.
        setBold(canvas, false);
        const int w = canvas.textWidth(caption) + 8;
        if (!state.selected) canvas.setFontColour(0xFF0000);
        canvas.textOut(box.left + c + w, box.top + c, item->hint);
    } else {
        canvas.textOut(box.left + c, box.top + c, caption);
    }
    if (!item->shortcut.empty()) {
        if (!state.selected) canvas.setFontColour(0xFF0000);
        // Aligned to the right: with box.right 200 and a text 40 wide it starts at 200 - 4 - 40 =
        // 156.
        canvas.textOut(box.right - c - canvas.textWidth(item->shortcut), box.top + c, item->shortcut);
    }
}

// Can run repeatedly: at start-up, when a preference changes and when the file actions ask for it.
// It does nothing without preferences or a map, but it does need the map view.
void TQuorvaleForm::doPreferences(TObject*) {
    if (!preferences || !map_) return;
    Tpreferences& p = *preferences;
    log("doPreferences: a");
    // atoi gives 0 for text that is not a number, and a negative margin is raised to 0.
    map_->dragMargin = std::max(0, std::atoi(p.read("Extra margin for panning", "120").c_str()));
    map_->liveLayer->showOverlap = p.readB("highlight overlaps", false);
    log("doPreferences: b");
    mapPanel->ui->oneObjectOnly = p.readB("select one object", false);
    // Read from the project's own settings, unlike the neighbouring values; only the exact text
    // "yes" turns the dots on, and a missing entry counts as "yes".
    map_->liveLayer->withBlueDots = Tos::ReadS(&project->prefer, "Highlight objects with blue dots", "yes") == "yes";
    map_->liveLayer->dontBackUp = !p.readB("Continuously back up live layer", true);
    log("doPreferences: c");
    // Applying preferences also switches GPS display and tracking off, whatever their state was.
    showGPS = trackgps = false;
    mapPanel->ui->withPanFrame = p.readB("with pan frame", false);
    // Kept in the form and also copied to maxScale, so the two must be set together.
    maxScale_ = Tos::StrToDoubleUK(p.read("max scale for new layer", "50000"));
    maxScale = maxScale_;
    log("doPreferences: d");
}
