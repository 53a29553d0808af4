// The main menu's dispatcher and its population: every item's action, the recent-file
// sub-menus, the ways of saving the view, the tutorials and the items enabled by the state of
// the project, as each top-level menu opens. The lists are m_menuRules'.
#include <algorithm>
#include <filesystem>

#include "app/QVpageMain.h"
#include "app/m_fileActions.h"
#include "app/m_fileMenu.h"
#include "app/m_fileRules.h"
#include "app/m_mapView.h"
#include "app/m_menuRules.h"
#include "app/m_pagePanel.h"
#include "app/m_startFile.h"
#include "app/m_undoBackUp.h"
#include "controls/i_menubar.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_File.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/shell.h"
#include "project/p_gaz.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_preferences.h"
#include "project/p_project.h"

namespace {

// The recent-file groups and the items they are listed under.
struct TrecentGroup {
    // Key of the recent list, passed to getGroup; "projects" and "live" are also compared by value
    // below, so a renamed key must change there too.
    const char* group;
    // The item must be known under this name both to menuItem and to menuRows, since fileList
    // looks it up in each.
    const char* field;
    const char* browseField;  // the window field that remembers the "Browse" entry
};
// Each browseField must be unique, because browseParent turns it back into the row's field:
// openProject2 leads to Openproject1.
const TrecentGroup kRecentGroups[] = {
    {"layers", "Addlayer1", "addLayer2"},
    {"projects", "Openproject1", "openProject2"},
    {"import layers", "ImportLayers1", "importLayers2"},
    {"pages", "Importpagetemplate1", "importPageTemplate2"},
    {"live", "Savelivelayer1", "saveLive2"},
    {"load live", "Loadfileintolivelayer2", "loadLive2"},
};

// The Navigate items and the go-to choice each runs.
struct TgoToRow {
    const char* field;
    int choice;
};
// Choices 4 to 7 are handled in doGoTo itself; 0 to 3 and 8 fall to its default branch and go to
// navigateDialog.
const TgoToRow kGoToRows[] = {{"gotolive", 0},      {"Gotocoordinate1", 1},      {"Saveview1", 2},
                              {"Gotosavedview1", 3}, {"Previousview1", 4},        {"Zoomtoextent1", 5},
                              {"Zoomtoextent2", 6},  {"Gototemporarymarker1", 7}, {"GotoobjectID1", 8}};

// The extensions a layer can be made of, joined by ",".
std::string layerExtensions() {
    const bSet types = allowedTypes(pickSetup(Tpick::newLayer));
    std::vector<std::string> seen;
    std::string joined;
    // Several file types may share an extension, so seen lets each through once, at its first
    // type; types without a definite extension ("*" or empty) are left out.
    for (int type = 1; type < 255; ++type) {
        const std::string ext = Tos::getEXT(type);
        if (!types.test(static_cast<std::size_t>(type)) || ext == "*" || ext.empty()) continue;
        if (std::find(seen.begin(), seen.end(), ext) != seen.end()) continue;
        seen.push_back(ext);
        // The comma goes in front of every extension but the first, so none trails at the end.
        joined += (joined.empty() ? "" : ",") + ext;
    }
    return joined;
}

std::vector<std::string> recentFiles(const std::string& group) {
    std::vector<std::string> files;
    // The recent list is deleted when the window closes; without it every group counts as empty.
    if (!recent) return files;
    // Only the "projects" group is filtered, down to files of type 17, the type the closing
    // dialogue also saves a project as.
    const TStringList& list = recent->getGroup(group);
    for (int i = 0; i < list.count(); ++i)
        if (group != "projects" || os->getFileType(list[i]) == 17) files.push_back(list[i]);
    return files;
}

std::vector<std::string> tutorialFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    // With the error code a missing tutorials folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(os->basedir() + "tutorials/", ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".pdf") files.push_back(entry.path().string());
    // A directory is read in no fixed order; sorting keeps the menu the same each time.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// ------ the dispatcher ------

void TQuorvaleForm::doMenuClick(plat::Object* sender) {
    // A sender that is not a menu item is the delayed call that ends the menu guard, not a click.
    auto* item = dynamic_cast<plat::MenuItem*>(sender);
    if (!item) {
        closingmenu = false;  // the delayed end of the guard after a menu closed
        return;
    }
    // Entries made by setEntries carry their parent item in tag and are handled by that parent.
    // "Browse" entries have no tag and go on below as fields of their own.
    if (item->tag) {
        entryClick(*item);
        return;
    }
    const std::string field = fieldOf(item);
    // A "Browse" entry acts as its parent: openProject2 becomes Openproject1, and the caption
    // found for that is what fileMenuClick gets. The tests after it use the entry's own field.
    const std::string caption = captionOf(browseParent(field));
    if (fileMenuClick(*actions, caption)) return;
    if (printMenuClick(field)) return;
    if (field == "Showpanframe1") return togglePanFrame();
    if (field == "Editnavigationbuttons1") return doButtons();
    if (field == "Refreshproject1") {
        if (pageBox) pageBox->redraw();
        return;
    }
    if (field == "Preferences1") return showPreferences();
    if (field == "ProjectManager1") return showManager(2);
    if (field == "Editsavedviews1") return showManager(6);
    if (field == "Manual1") return doHelp(0);
    if (field == "About1") return doHelp(1);
    for (const TgoToRow& row : kGoToRows)
        if (field == row.field) return doGoTo(row.choice);
    // Reached only when no handler took the item, so a field missing from the chain shows up in
    // the log.
    log("menu " + field);
}

std::string TQuorvaleForm::captionOf(const std::string& field) {
    // The caption comes from the menu table, not from the item on screen; an unknown field gives
    // an empty string.
    for (const TmenuRow& row : menuRows())
        if (field == row.field) return row.caption;
    return {};
}

std::string TQuorvaleForm::browseParent(const std::string& field) {
    // Any field that is not a "Browse" entry comes back unchanged, so callers need not test first.
    for (const TrecentGroup& g : kRecentGroups)
        if (field == g.browseField) return g.field;
    return field;
}

void TQuorvaleForm::entryClick(const plat::MenuItem& entry) {
    // The parent decides how the entry is read: tutorials and view saving use its hint, while
    // recent files are worked out from its caption by fileOfEntry.
    const std::string parent = fieldOf(entry.tag);
    if (parent == "tutorials1") {
        if (!plat::openWithDefault(entry.hint)) log("** tutorial not opened: " + entry.hint);
        return;
    }
    if (parent == "SaveView") {
        doSaveView(entry.hint);
        return;
    }
    if (fileRecentClick(*actions, captionOf(parent), fileOfEntry(entry.caption))) return;
    log("menu entry " + parent + ": " + entry.hint);
}

void TQuorvaleForm::togglePanFrame() {
    TrgnUI& ui = *mapPanel->ui;
    ui.withPanFrame = !ui.withPanFrame;
    // Stored at once, as "yes" or "no", rather than when the window closes.
    if (preferences) preferences->write("with pan frame", ui.withPanFrame ? "yes" : "no");
    mapPanel->invalidate();
}

void TQuorvaleForm::doHelp(int choice) {
    if (choice == 0) {
        // Opens the copy in the application data folder, which checkHelp refreshes as the Help
        // menu opens.
        const std::string manual = os->appDataDir() + "manual.pdf";
        if (!plat::openWithDefault(manual)) log("** manual not opened: " + manual);
        return;
    }
    showAbout();
}

void TQuorvaleForm::doGoTo(int choice) {
    Tview* view = mapPanel->getView();
    if (!view || !map_) return;
    switch (choice) {
        case 4:
            // The view is redrawn only if there was an earlier one to restore.
            if (mapPanel->backUp->restoreView(*view)) redrawActiveView();
            return;
        case 5:
            map_->zoomtoextent();
            redrawActiveView();
            return;
        case 6: {
            Tlivelayer& live = *map_->liveLayer;
            // An empty live layer has no extent to zoom to.
            if (live.getcount() == 0) return;
            // The bounds must be brought up to date first, since the zoom reads them straight from
            // the layer.
            live.updateBounds();
            map_->zoomToBox(live.x1, live.y1, live.x2, live.y2);
            redrawActiveView();
            return;
        }
        case 7: chooseMarker(); return;
        default:
            // The dialogue reports whether it handled the choice; a refusal is only logged.
            if (!navigateDialog(choice)) log("go to " + std::to_string(choice) + " not available");
    }
}

void TQuorvaleForm::chooseMarker() {
    Tmarkers& markers = *map_->liveLayer->markers;
    std::vector<std::string> captions;
    for (int i = 0; i < markers.getcount(); ++i) captions.push_back(markers.drawText(i, false));
    if (captions.empty()) return;
    plat::PopupMenu list;
    // The first row is a heading, disabled so that it cannot be chosen.
    plat::MenuItem& title = list.add(os->wd("navigate", "Choose marker"));
    title.enabled = false;
    // Rows are listed in text order, but each keeps the marker's own index: if the order comes
    // back as 1, 0, the first row shows caption 1 and centres on marker 1.
    for (const int index : markersInTextOrder(captions))
        list.add(captions[static_cast<std::size_t>(index)], [this, &markers, index](plat::Object*) {
            const Tgob& marker = *markers.getItem(index);
            // A marker without a point gives nowhere to go, and reading its first point would run
            // past the end.
            if (marker.xy.empty() || marker.xy[0].empty()) return;
            Tview& view = *mapPanel->getView();
            // Only the centre moves; nothing else in the view is set here.
            view.centrex = marker.xy[0][0].x;
            view.centrey = marker.xy[0][0].y;
            redrawActiveView();
        });
    // The list drops from the lower left corner of the menu bar's current box, or from an empty
    // rectangle when there is no bar.
    const plat::Rect box = bar ? bar->menuBox : plat::Rect{};
    list.popup(box.left, box.bottom);
}

void TQuorvaleForm::redrawActiveView() {
    // In the page view the map is hidden, so the changed view waits for dosetShowlayout to redraw
    // it on the way back.
    if (!fshowLayout) mapPanel->doRedraw(this);
}

// ------ population ------

void TQuorvaleForm::doPopulate(TObject* sender) {
    // A sender that is no platform object reaches fieldOf as null; a field without a branch here
    // populates nothing.
    const std::string field = fieldOf(dynamic_cast<const plat::Object*>(sender));
    if (field == "File1") populateFile();
    else if (field == "Navigate1") populateNavigate();
    else if (field == "Help1") checkHelp();
    else if (field == "Utility1") populateUtilities();
}

void TQuorvaleForm::populateFile() {
    const std::string extensions = layerExtensions();
    for (const TrecentGroup& g : kRecentGroups) {
        // The live layer's list is left to the end of this method, because it depends on the layer
        // having objects.
        if (std::string(g.group) == "live") continue;
        fileList(g.group, g.field, extensions);
    }
    // Saving in place needs both a name and a file already on disk; a new project leaves the item
    // disabled.
    if (plat::MenuItem* save = menuItem("Saveproject1"))
        save->enabled = !project->fname.empty() && os->FileExists(project->fname);
    const bool liveHasObjects = map_->liveLayer->getcount() > 0;
    std::vector<TlayerChoice> layers;
    for (int i = 0; i < map_->getcount(); ++i) {
        Tlayer& layer = *map_->getitem(i);
        // The index stored is the layer's place in the map, not in this list: with layer 0 hidden,
        // the first choice may carry 1.
        if (!layer.hidden && Tos::FileClass(layer.trueFileType()) == 1) layers.push_back({layer.name, i});
    }
    if (plat::MenuItem* saveView = menuItem("SaveView")) {
        std::vector<TmenuEntry> choices = saveViewChoices(fshowLayout, liveHasObjects, layers);
        // Captions go through os->wd here because setEntries does that only for "Browse" entries.
        for (TmenuEntry& choice : choices) choice.caption = os->wd("general", choice.caption);
        setEntries(*saveView, choices);
    }
    if (plat::MenuItem* saveLive = menuItem("Savelivelayer1")) {
        if (liveHasObjects) fileList("live", "Savelivelayer1", extensions);
        // Must follow fileList, which sets enabled by its own rule; the live layer's content has
        // the last word.
        saveLive->enabled = liveHasObjects;
    }
}

void TQuorvaleForm::fileList(const std::string& group, const std::string& field, const std::string& extensions) {
    plat::MenuItem* item = menuItem(field);
    if (!item) return;
    const std::string parent = captionOf(field);
    const TrecentMenu m = recentMenu(parent, recentFiles(group), fshowLayout, extensions);
    // Set even when the entries are kept, since the early return below skips only the rebuilding.
    item->enabled = m.enabled;
    if (!m.rebuild) return;
    // The item now leads to a sub-menu, so its own click action is dropped and the entries carry
    // the actions.
    item->onClick = nullptr;
    setEntries(*item, m.entries);
    // The first entry is registered under the "Browse" field, so recentMenu has to put that entry
    // first; a click on it then finds its way back through browseParent.
    for (const TrecentGroup& g : kRecentGroups)
        if (field == g.field && !item->items().empty()) remember(g.browseField, item->items().front().get());
}

void TQuorvaleForm::setEntries(plat::MenuItem& parent, const std::vector<TmenuEntry>& entries) {
    // The old entries must leave the field tables before clear() removes them, as names_ is keyed
    // by item address and would keep pointers to items that are gone.
    for (const auto& old : parent.items()) forget(old.get());
    parent.clear();
    for (const TmenuEntry& e : entries) {
        plat::MenuItem& item = parent.add(e.browse ? os->wd("files", e.caption) : e.caption);
        item.hint = e.hint;
        // Separators stop here, with neither a tag nor any handlers.
        if (e.separator) continue;
        // The tag is what sends a click to entryClick; a "Browse" entry keeps none, so doMenuClick
        // treats it like an ordinary menu item.
        item.tag = e.browse ? nullptr : &parent;
        if (e.browse) item.helpContext = -3;
        item.onClick = [this](plat::Object* s) { doMenuClick(s); };
        item.onAdvancedDrawItem = [this](plat::Object* s, plat::Canvas& c, const plat::Rect& r,
                                         const plat::MenuItemState& st) { doAdvancedDrawItem(s, c, r, st); };
        item.onMeasureItem = [this](plat::Object* s, plat::Canvas& c, int& w, int& h) { doMeasureItem(s, c, w, h); };
    }
}

void TQuorvaleForm::remember(const std::string& field, plat::MenuItem* item) {
    // The two tables mirror each other, field to item and item to field, and must be changed
    // together; forget undoes both.
    fields_[field] = item;
    names_[item] = field;
}

void TQuorvaleForm::forget(const plat::MenuItem* item) {
    // Sub-items go first and regardless of whether the parent is registered, because a nameless
    // item may still hold a named one.
    for (const auto& sub : item->items()) forget(sub.get());
    const auto it = names_.find(item);
    if (it == names_.end()) return;
    // The field is erased while the iterator is still valid, for it->second supplies the key.
    fields_.erase(it->second);
    names_.erase(it);
}

void TQuorvaleForm::populateNavigate() {
    const bool liveHasObjects = map_->liveLayer->getcount() > 0;
    const auto enable = [this](const char* field, bool on) {
        if (plat::MenuItem* item = menuItem(field)) item->enabled = on;
    };
    // One non-empty entry in gaz is enough to enable the saved views item.
    bool anyLocation = false;
    for (int i = 0; i < map_->gaz.size(); ++i) anyLocation = anyLocation || map_->gaz.getgaz(i)->count() > 0;
    enable("Gotosavedview1", anyLocation);
    // Follows the same store that doGoTo restores from, so the item is enabled only while it holds
    // a view.
    enable("Previousview1", mapPanel->backUp->viewCnt() > 0);
    enable("Zoomtoextent2", liveHasObjects);
    enable("gotolive", liveHasObjects);
    enable("Gototemporarymarker1", map_->liveLayer->markers->getcount() > 0);
    enable("Editnavigationbuttons1", true);
    enable("Showpanframe1", true);
    if (plat::MenuItem* pan = menuItem("Showpanframe1"))
        pan->caption = os->wd("navigate", mapPanel->ui->withPanFrame ? "Hide pan frame" : "Show pan frame");
}

void TQuorvaleForm::checkHelp() {
    if (plat::MenuItem* manual = menuItem("Manual1")) {
        // Whatever sub-items the manual has are forgotten and removed, which leaves a plain item
        // that answers a click directly.
        for (const auto& old : manual->items()) forget(old.get());
        manual->clear();
        manual->onClick = [this](plat::Object* s) { doMenuClick(s); };
    }
    // Runs each time the Help menu opens, before doHelp can open the copy.
    copyWhenNewer(os->basedir() + "manual.pdf", os->appDataDir() + "manual.pdf");
    plat::MenuItem* tutorials = menuItem("tutorials1");
    if (!tutorials) return;
    const std::vector<TmenuEntry> entries = tutorialEntries(tutorialFiles());
    // Called with an empty list too, so tutorials that have gone leave the menu and the item is
    // then disabled.
    setEntries(*tutorials, entries);
    tutorials->enabled = !entries.empty();
}
