/*
 * Turns menu clicks, live-layer actions and direct calls into commands, and builds the menus that
 * offer them. A click enters doClick or LiveAction, which picks a group method by code range; that
 * method runs a small command here, makes a registered dialog, calls the shared vector actor or
 * falls through to openPage. The same hooks and registrations that opens tests decide which items
 * are enabled, so a new command has to be known to both paths. useLive and useSelect tell a vector
 * dialog what to work on and are set before it is made. initMenu has to run before checkmenu,
 * which only refreshes the menu kept in menu_.
 */
#include "vector_tools/p_utility.h"

#include <algorithm>

#include "foundation/i_File.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "raster/p_3d_files.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_3dShading.h"
#include "vector_tools/p_styleMacro.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecImport.h"

namespace {

constexpr int kDrawing = 1, kProject = 17, kText = 20, kCsv = 27, kStl3 = 23, kStyleSet = 181, kTerrain = 11;
const char* const kStyleEdit = "style edit";

// The codes the manager runs itself, given the desktop hooks they need.
bool ownCode(int code) {
    switch (code) {
        case 2004: case 2005: case 3002: case 3003: case 4001: case 9990: return true;
        default: return false;
    }
}

// The surface and latitude-longitude codes opened as vector utility dialogs, with the
// dialog's argument.
struct TgroupDialog {
    int code;
    const char* dialog;
    int argument;
};
constexpr TgroupDialog kGroupDialogs[] = {
    {4004, "TvecSurface", 0}, {4007, "TvecSurface", 1},   {4005, "T3Dbitmap", 0},
    {4006, "T3Dbitmap", 1},   {5001, "TvecWorld", 0},     {5002, "TvecLLconvert", 0},
};

// Finds a row only while its dialog is registered. Otherwise the result is null, and do3d and doLL
// go on to the program's page for the same code.
const TgroupDialog* groupDialog(int code) {
    for (const TgroupDialog& row : kGroupDialogs)
        if (row.code == code && vecDialogRegistered(row.dialog)) return &row;
    return nullptr;
}

}  // namespace

// ------ the menus ------

std::vector<TutilityItem>& TutilityMan::initMenu(bool siblingPresent) {
    TutilityMenuSetup setup;
    setup.siblingPresent = siblingPresent;
    setup.liveHasObjects = site && site->liveCount() > 0;
    // Stands in when there is no options list. What dataPresence stores in it is lost on return,
    // so the data sources are probed again on the next call.
    TStringList none;
    setup.presence = dataPresence(options ? *options : none, probeDataSources);
    setup.recentFiles = recent;
    setup.opens = [this](int code) { return opens(code); };
    // Replaces the whole kept tree, so pointers to items of the earlier menu are no longer valid
    // after this.
    menu_ = utilityMenu(setup);
    return menu_;
}

// Updates the recent files and the two database flags in the kept tree without rebuilding it.
// Before initMenu has run, the tree is empty and nothing is found to update.
std::vector<TutilityItem>& TutilityMan::checkmenu() {
    TStringList none;
    const TdataPresence p = dataPresence(options ? *options : none, probeDataSources);
    checkUtilityMenu(menu_, recent, p.mysql, p.mssql);
    return menu_;
}

std::vector<TutilityItem> TutilityMan::initLiveMenu(bool hasLive, bool hasSelection) {
    TliveMenuSetup setup;
    setup.hasLive = hasLive;
    setup.hasSelection = hasSelection;
    setup.blueDots = site && site->blueDots();
    TStringList* prefs = site ? site->projectPreferences() : nullptr;
    // Without a project there is no preference list, and the menu then offers to turn the pale
    // background on.
    setup.paleBackground = prefs && Tos::ReadS(prefs, "Make background pale", "no") == "yes";
    setup.opens = [this](int code) { return opens(code); };
    return liveMenu(setup);
}

bool TutilityMan::runsItself(int code) const {
    // The commands run here start by asking for a file, so without the chooser only the sibling
    // program is left. With it, 9990 also needs editText and 3001 needs editStyleSet.
    if (!desk.chooseFile) return code == 9991 && desk.showSibling;
    if (ownCode(code)) return code != 9990 || desk.editText;
    if (code == 3001) return static_cast<bool>(desk.editStyleSet);
    return code == 9991 && desk.showSibling;
}

// Answers for the menus. Import codes need both a format that opens and the registered dialog,
// export codes the dialog alone. Headings such as 9998 give false here and are enabled later
// through their children.
bool TutilityMan::opens(int code) const {
    if (runsItself(code) || (desk.hasPage && desk.hasPage(code)) || groupDialog(code)) return true;
    if (code >= 2 && code <= 20) return importCodeOpens(code) && vecDialogRegistered("TvecImportDlg");
    if (code >= 52 && code <= 70) return vecDialogRegistered("TvecExportDlg");
    if ((code >= 81 && code <= 999) || code == 3006 || code == 3008 || code == 3009) return vecActionOpens(code);
    return false;
}

// ------ the clicks ------

void TutilityMan::doClick(const TutilityItem& item, int parentCode) {
    const int code = item.code;
    // Tag 0 marks a recent file whose name is held in the caption. A separator has code -1 and
    // matches none of the ranges below.
    if (code == 0) {
        const std::string file = recentEntryFile(item.caption);
        // The extension is taken from the file's type, not from its name, so the group is the one
        // the data format's own sub-list reads.
        const std::string group = parentCode == 2001 ? "data edit " + Tos::getEXT(os->getFileType(file)) : kStyleEdit;
        // Any other parent has no recent files, so the click ends before something is recorded
        // under a wrong group.
        if (parentCode != 2001 && parentCode != 3001) return;
        if (recent) {
            recent->add(group, file);
            recent->setRecent(group, Tos::ExtractFilePath(file));
        }
        if (parentCode == 2001) doData(2001, file);
        else doStyles(3001, file);
        return;
    }
    if (code >= 1 && code <= 999) return doVector(code, "");
    if (code >= 1000 && code <= 1999) return doRaster(code, "");
    // For these two codes the hint carries the argument: a file, "live", or an extension such as
    // "dbf". The later database codes get an empty name.
    if (code == 2001 || code == 2002) return doData(code, item.hint);
    if (code >= 2003 && code <= 2999) return doData(code, "");
    if (code >= 3001 && code <= 3999) return doStyles(code, std::string());
    if (code >= 4001 && code <= 4999) return do3d(code, "");
    if (code >= 5001 && code <= 5999) return doLL(code, "");
    if (code == 9990) return textEditor();
    if (code == 9991 && desk.showSibling) desk.showSibling();
}

// The codes 1000 to 1005 mean live-layer actions here but bitmap utilities in doClick, so a live
// menu item must come through this method. The backup is made before the code is looked at, and so
// also before a mere display switch.
void TutilityMan::LiveAction(int code, bool hasSelection) {
    if (!site) return;
    if (site->liveCount() > 0) site->backUpLive();
    if (code >= 1 && code <= 999) return doVector(code, hasSelection ? "select" : "live");
    std::string file;
    switch (code) {
        case 1000:
            if (hasSelection) site->deleteSelected();
            else site->clearLive();
            site->redrawLive();
            return;
        case 1001: {
            if (!choosefile({"vector", "", false, false, {kDrawing}, kDrawing}, file)) return;
            site->loadLive(file);
            double x1, y1, x2, y2;
            if (!site->liveExtent(x1, y1, x2, y2)) return;
            // Widens the view on each side by half the longer side of the box. A layer from 0,0 to
            // 100,40 gives g = 50 and is shown from -50,-50 to 150,90.
            const double g = std::max(x2 - x1, y2 - y1) / 2;
            site->zoomToBox(x1 - g, y1 - g, x2 + g, y2 + g);
            return;
        }
        case 1002: {
            const bool on = !site->blueDots();
            site->setBlueDots(on);
            // The setting goes to the program's preferences and, when there is a project, to its
            // own list as well, so both agree with the state just set.
            site->writeProgramPreference("Highlight objects with blue dots", on ? "yes" : "no");
            if (TStringList* prefs = site->projectPreferences())
                Tos::WriteS(prefs, "Highlight objects with blue dots", on ? "yes" : "no");
            site->redrawLive();
            return;
        }
        case 1003: {
            TStringList* prefs = site->projectPreferences();
            if (!prefs) return;
            const bool pale = Tos::ReadS(prefs, "Make background pale", "no") == "yes";
            Tos::WriteS(prefs, "Make background pale", pale ? "no" : "yes");
            site->redraw();
            return;
        }
        case 1004:
        case 1005:
            // Both codes ask for a new drawing; 1005 passes true, so only the selected objects are
            // saved.
            if (choosefile({"vector", "", true, false, {kDrawing}, kDrawing}, file)) site->saveLive(file, code == 1005);
            return;
        default: return;
    }
}

// Returns true only with a name in fname. An accepted but empty name counts as cancelled, and an
// empty group keeps the file out of the recent lists.
bool TutilityMan::choosefile(const TfileChoice& choice, std::string& fname) {
    if (!desk.chooseFile) return false;
    TfileChoice shown = choice;
    if (!shown.caption.empty()) shown.caption = os->wd("utilities", shown.caption);
    if (!desk.chooseFile(shown, fname) || fname.empty()) return false;
    if (recent && !choice.group.empty()) recent->add(choice.group, fname);
    return true;
}

void TutilityMan::openPage(int code, const std::string& fname) {
    // A code without a page ends here silently, so callers need not test hasPage first.
    if (desk.hasPage && desk.hasPage(code) && desk.openPage) desk.openPage(code, fname);
}

// ------ the groups ------

void TutilityMan::doVector(int choice, const std::string& fname) {
    TvecAct& act = vecActor();
    act.ini = ini;
    act.onPercent = onPercent;
    // "select" sets both flags, since a selection is part of the live layer. Any other name clears
    // both, so that a click in the Utilities menu does not inherit the source of an earlier live
    // action.
    useLive = fname == "live" || fname == "select";
    useSelect = fname == "select";
    if (choice >= 2 && choice <= 20) {
        makeVecDialog("TvecImportDlg", choice);
        return;
    }
    if (choice >= 52 && choice <= 70) {
        makeVecDialog("TvecExportDlg", choice);
        return;
    }
    if (desk.hasPage && desk.hasPage(choice)) return openPage(choice, fname);
    act.display(choice);
}

void TutilityMan::doRaster(int choice, const std::string& fname) { openPage(choice, fname); }

void TutilityMan::doLL(int choice, const std::string& fname) {
    if (groupDialog(choice)) return groupDialogue(choice);
    openPage(choice, fname);
}

void TutilityMan::groupDialogue(int choice) {
    TvecAct& act = vecActor();
    act.ini = ini;
    act.onPercent = onPercent;
    useLive = useSelect = false;
    // Cannot be null here, because do3d and doLL call this method only after groupDialog has found
    // the row.
    const TgroupDialog* row = groupDialog(choice);
    makeVecDialog(row->dialog, row->argument);
}

void TutilityMan::do3d(int choice, const std::string& fname) {
    threeDact();
    if (choice == 4001) return importSurface();
    if (groupDialog(choice)) return groupDialogue(choice);
    // Both codes use the 3d extract settings, and this value tells them apart: 4002 stores "no"
    // and 4003 stores "yes". It has to be written before the page opens.
    if ((choice == 4002 || choice == 4003) && ini) ini->writestring("3d extract", "as contours", choice == 4002 ? "no" : "yes");
    openPage(choice, fname);
}

void TutilityMan::importSurface() {
    std::string source, target;
    if (!choosefile({"3d", "Import gridded surface (DEM/DTM)", false, false, {44, 79, 154}, 154}, source)) return;
    if (!choosefile({"3d", "Name new Quorvale Terrain file (*.ter)", true, false, {kTerrain}, kTerrain}, target)) return;
    const int type = os->getFileType(source);
    // Stays false for a type that neither branch handles as well as for a grid that fails to load,
    // so both cases reach the same message below. A failed save returns earlier with the terrain
    // file's own error.
    bool read = false;
    TTer ter;
    if (type == 44 || type == 154) {
        TArcGrid grid;
        grid.onPercent = onPercent;
        read = grid.setFilename(source) && grid.valid();
        if (read && !ter.saveAs(grid, target)) return reportError(ter.err());
    } else if (type == 79) {
        THgtGrid grid;
        grid.onPercent = onPercent;
        read = grid.setFilename(source) && grid.valid();
        if (read && !ter.saveAs(grid, target)) return reportError(ter.err());
    }
    if (!read) return reportError(os->wd("utilities", "The surface could not be read") + ": " + source);
    if (desk.showDone) desk.showDone();
}

void TutilityMan::doStyles(int choice, const std::string& fname) {
    if (choice < 3001 || choice > 3009) return;
    std::string file = fname;
    switch (choice) {
        case 3001:
            if (file.empty() && !choosefile({kStyleEdit, "Choose style file", false, false, {kDrawing, kProject, kStyleSet}, kStyleSet}, file))
                return;
            // A missing file is accepted only for a style set, which the editor may be about to
            // create. A drawing or project must already exist.
            if (!os->FileExists(file) && os->getFileType(file) != kStyleSet)
                return reportError(os->wd("general", "The file does not exist"));
            if (desk.editStyleSet) desk.editStyleSet(file);
            return;
        case 3002: return importStyleSet(file);
        case 3003: return exportStyleSet(file);
        case 3006: case 3008: case 3009: vecActor().display(choice); return;
        default: openPage(choice, fname); return;
    }
}

void TutilityMan::importStyleSet(std::string file) {
    if (file.empty() && !choosefile({kStyleEdit, "Choose file", false, false, {kStl3, kCsv}, kStl3}, file)) return;
    // This type is passed to the program's page, which is why the test comes before a target is
    // asked for. Only the other type, CSV, is converted here.
    if (os->getFileType(file) == kStl3) return openPage(3002, file);
    std::string target;
    if (!choosefile({kStyleEdit, "Choose file to save to", true, false, {kStyleSet}, kStyleSet}, target)) return;
    if (desk.showBusy) desk.showBusy(true);
    const bool imported = styleman->importStyles(file, target);
    if (desk.showBusy) desk.showBusy(false);
    setpercent(0);
    if (!imported) return reportError(os->wd("utilities", "invalid format"));
    // Opens the new set in the editor. As the name is not empty, no second file choice appears.
    doStyles(3001, target);
}

void TutilityMan::exportStyleSet(std::string file) {
    if (file.empty() && !choosefile({kStyleEdit, "Choose style file", false, false, {kDrawing, kProject, kStyleSet}, kStyleSet}, file))
        return;
    std::string target;
    // The empty group keeps the exported CSV out of the recent files.
    if (!choosefile({"", "Choose file to save to", true, false, {kCsv}, kCsv}, target)) return;
    if (desk.showBusy) desk.showBusy(true);
    Tstylesetrec set(file);
    const bool written = styleman->ExportStyles(set, target);
    if (desk.showBusy) desk.showBusy(false);
    setpercent(0);
    if (!written) reportError(os->wd("utilities", "The style set could not be exported") + ": " + target);
}

void TutilityMan::doStyles(int code, const TStringList& list) {
    if (code != 22) return;
    // Without a site the macro gets no map set, and the callback does nothing. The callback uses
    // this manager, so it must not be kept beyond the call.
    styleMacro(list, site ? site->mapStyles() : nullptr, [this] {
        if (site) site->redraw();
    });
}

void TutilityMan::doData(int choice, std::string fname) {
    // The refreshed menu puts the extension in brackets as the hint of its Browse item: "(dbf)"
    // becomes "dbf" here, and "()" becomes empty.
    if (!fname.empty() && fname.front() == '(') fname = fname.size() > 2 ? fname.substr(1, fname.size() - 2) : "";
    switch (choice) {
        case 2001:
            // "live" and "select" name layers, not files, so they skip the check on disk and go to
            // the page as they are.
            if (fname != "live" && fname != "select" && !getfile(fname)) return;
            return openPage(2001, fname);
        // Tests for the page before asking, so that the user does not choose a drawing for a
        // command that cannot open.
        case 2003:
            // The drawing first; the page then names the table it generates.
            if (!opens(2003) || !choosefile({"draa", "Choose DRA file", false, false, {kDrawing}, kDrawing}, fname)) return;
            return openPage(2003, fname);
        case 2004: return templateFromDra();
        case 2005: return applyTemplate();
        default: return openPage(choice, fname);
    }
}

bool TutilityMan::getfile(std::string& fname) {
    // A bare extension is given a dummy name to find its type: "dbf" is looked up as "x.dbf".
    const int type = os->getFileType(fname.find('.') == std::string::npos ? "x." + fname : fname);
    if (type == 137 || type == 138) return true;  // the table editor's database picker chooses
    if (os->FileExists(fname)) return true;
    const std::string ext = Tos::getEXT(type);
    // Cleared so that a bare extension or the name of a missing file is not handed to the chooser
    // as its starting name.
    fname.clear();
    return choosefile({"data edit " + ext, "Choose database", false, false, {type}, type}, fname);
}

void TutilityMan::templateFromDra() {
    std::string source, target;
    if (!choosefile({"data template", "Choose DRA file as source of template", false, false, {kDrawing}, kDrawing}, source))
        return;
    TreadDra reader;
    reader.withPercent = false;
    TgobArray g;
    if (!reader.read(g, source)) return;
    // Checked before the target is asked for, so a drawing without fields does not lead to an
    // empty template.
    if (!g.columns() || g.columns()->count() == 0)
        return reportWarning(os->wd("data", "This DRA file does not contain data fields"));
    if (!choosefile({"data template txt", "Choose target file", true, false, {kText}, kText}, target)) return;
    if (!g.columns()->SaveToTxt(target)) reportError(os->wd("general", "The file could not be written") + ": " + target);
}

void TutilityMan::applyTemplate() {
    std::string source, templ;
    if (!choosefile({"data template", "Choose DRA file as source of template", false, false, {kDrawing}, kDrawing}, source))
        return;
    TreadDra reader;
    reader.withPercent = false;
    TgobArray g;
    // The same file is written back at the end, so the drawing has to be read in full; a failed
    // read stops before anything is written.
    if (!readDraWhole(reader, g, source)) return;
    if (!choosefile({"data template txt", "Choose target file", false, false, {kText}, kText}, templ)) return;
    Tcolumns& columns = g.getColumns();
    columns.setcount(0);
    // The objects' values belong to the old columns, so they are dropped together with them. The
    // new fields start without data in every object.
    for (int i = 0; i < g.getcount(); ++i) g.getItem(i)->dataList.clear();
    // Columns and values have been cleared only in memory at this point, so returning here leaves
    // the drawing on disk as it was.
    if (!columns.LoadFromTxt(templ)) return reportError(os->wd("general", "The file could not be read") + ": " + templ);
    TwriteDra writer;
    writer.withPercent = false;
    writer.write(g, source);
}

void TutilityMan::textEditor() {
    std::string file;
    if (!choosefile({"text", "Edit text file", false, true, {2, 17, 20, 27, 181, 186, 188}, kText}, file)) return;
    // The chooser allows a new name, so an empty file is created for the editor to open. If that
    // fails, the editor is not started.
    if (!os->FileExists(file) && !saveFileAtomically(file, std::string())) return;
    if (desk.editText) desk.editText(file);
}
