/*
 * Runs a modal file or folder dialog and hands the choice back to the caller. A public request
 * sets the pick mode and start folder, then shows the dialog, whose pre-show callback builds the
 * tree and listing, lays the panel out and fills in any preset. Folder changes go through setPath
 * and the tree, which reports back before the folder is applied to listing, buttons and path bar.
 * The folder, the chosen name and the pick mode are shared by nearly all the steps, so each of
 * them must be set before the refresh steps that read it.
 */
#include "controls/i_filepicker.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dirlist.h"
#include "controls/i_dirview.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "controls/i_winfilepicker.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_browse.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/timer.h"

namespace {

constexpr int kUpGlyph = 28, kDeleteGlyph = 31;
// kRetry is the result that a click on the check box ends the dialog with. kYes counts as
// acceptance in openAs only; save and chooseFolder take kOk alone.
constexpr int kOk = 1, kRetry = 4, kYes = 6;

std::string currentFolder() {
    std::error_code error;
    // With the error_code overload a failure gives an empty path instead of an exception.
    std::string dir = std::filesystem::current_path(error).string();
    Tos::appendBackslash(dir);
    return dir;
}

// Drops one trailing slash so that two spellings of a folder compare equal: "/home/a/" gives
// "/home/a". The root "/" stays as it is, since without its slash nothing would be left.
std::string withoutSlash(std::string dir) {
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

Tbutton* makeButton(plat::Control* owner, const std::string& caption, int glyph, const std::string& hint) {
    auto* button = new Tbutton(owner);
    button->setCaption(caption);
    button->option = glyph;
    button->setHint(hint);
    return button;
}

}  // namespace

TfilePicker::TfilePicker() : TfilePicker(plat::Application::mainForm()) {}

TfilePicker::TfilePicker(plat::Control* aowner) : TqvControl(aowner) {
    setDef(1);
    setColour(dlgColour);
    newBut = makeButton(this, os->wd("general", "New folder"), 0, "");
    upBut = makeButton(this, "", kUpGlyph, os->wd("general", "Up one level"));
    delBut = makeButton(this, "", kDeleteGlyph, os->wd("general", "Delete file"));
    refreshBut = makeButton(this, os->wd("general", "REFRESH LIST"), 0, "");
    refreshBut->setfsize(os->fontsize(6));
    edit = new Tedit(this);
    newBut->onClick = [this](TObject*) { makeFolder(); };
    // Delayed so that the click handler has returned before setPath runs, which may disable this
    // very button. The parent is worked out when the timer fires, not at the click.
    upBut->onClick = [this](TObject*) { later(5, [this] { setPath(parentFolder()); }); };
    delBut->onClick = [this](TObject*) { deleteFiles(); };
    refreshBut->onClick = [this](TObject*) {
        prepare();
        setPath(path());
    };
    edit->onChange = [this](TObject*) { nameTyped(); };
    dlg = std::make_unique<TQVdlg>(this);
    dlg->releaseWindow = false;
    dlg->onPreShow = [this](TObject*) { doShow(); };
    dlg->onFinish = [this](TObject*) { doFinish(); };
    winBox = new TcheckBox(dlg.get());
    winBox->setColour(dlgColour);
    winBox->setCaption(os->wd("general", "Use the desktop's file picker instead"));
    // Any click ends the dialog with kRetry, whichever way the box went; openAs then starts again
    // and reads the new UseWindowsFilePicker.
    winBox->onClick = [this](TObject*) {
        UseWindowsFilePicker = winBox->checked();
        dlg->setModalResult(kRetry);
    };
    setVisible(false);  // shown by its dialog only, never over its owner's window
}

TfilePicker::~TfilePicker() {
    log("TfilePicker destroying");
    // The dialog's links to this panel are cut before dlg.reset(), so that its destruction does
    // not reach back into a panel that is itself being destroyed.
    if (dlg && dlg->fwin == this) dlg->fwin = nullptr;
    if (dlg && parent() == dlg.get()) setParent(nullptr);  // the dialog keeps its page: not to be freed twice
    dlg.reset();
    log("TfilePicker destroyed");
}

void TfilePicker::later(int milliseconds, std::function<void()> action) {
    // alive_ is held by the panel alone and the timer has only a weak_ptr, so the token expires
    // with the panel and an action that captured this is skipped. Hiding the panel does not cancel
    // an action.
    plat::Timer::singleShot(milliseconds, [alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
        if (!alive.expired()) action();
    });
}

// --- properties ---

std::string TfilePicker::path() const {
    // A folder given to setPath before the dialog shows is already in fpath, but counts here only
    // once applyFolder has set fvalid.
    if (!fvalid || fpath.empty()) return "";
    std::string dir = fpath;
    Tos::appendBackslash(dir);
    return dir;
}

std::string TfilePicker::parentFolder() const {
    const std::string dir = withoutSlash(fpath);
    // The root has no parent: the empty answer disables the Up button in refreshListing, and
    // setPath ignores it.
    return dir == "/" ? "" : Tos::ExtractFilePath(dir);
}

std::string TfilePicker::typed() const { return Tos::Trim(edit->gettext()); }

void TfilePicker::setDef(int value) {
    st.fdef = value;
    // Fires on every call, even for an unchanged value, so a handler of onFilter must not call
    // setDef or setF unconditionally.
    if (onFilter) onFilter(this);
}

void TfilePicker::setF(const bSet& value) {
    st.filter = value;
    if (onFilter) onFilter(this);
}

void TfilePicker::setnames(const TStringList& names) {
    // An empty list leaves the earlier presets in place. Otherwise the first name decides the
    // start folder and the name offered, and selectPreset looks for the whole list by full path.
    if (names.count() == 0) return;
    defaultFiles = names;
    defaultFilename = names[0];
}

int TfilePicker::naturalwidth() {
    if (!st.fileMode()) return 500;
    // A side effect layoutFiles depends on: both columns become 380 wide. The listing then runs
    // from 396 to 776, which fits a width of 800; at 1192 the preview box gets 784 to 1184.
    w = w1 = 380;
    return std::min(plat::screenRect().width() - 20, withPreview ? 1192 : 800);
}

std::string TfilePicker::filename() {
    // When the panel is not showing, the last stored fname is the answer; the listing and the edit
    // are read only while it shows.
    if (UseWindowsFilePicker || !showing()) return fname;
    if (st.pickmode == TfilePickState::openMode) {
        const int index = dl ? dl->currentItem() : -1;
        // Open mode goes by the listing, not by the edit: an item that is current but no longer
        // selected gives an empty name.
        fname = index >= 0 && dl->selected(index) ? path() + dl->caption(index) : "";
    } else if (st.named()) {
        fname = st.saveName(path(), typed());
    }
    return fname;
}

std::string TfilePicker::countLine() { return st.countLine(dl ? dl->filecnt() : 0); }

// --- operations ---

bool TfilePicker::refused(const std::string& name) {
    // The answer is true when the name was refused, and the user has been told by then.
    if (canWrite(name)) return false;
    yo(os->wd("general", "Cannot write to") + " \"" + name + "\"");
    return true;
}

bool TfilePicker::open(const std::string& group) { return openAs(group, false); }

bool TfilePicker::openOrNew(const std::string& group) { return openAs(group, true); }

bool TfilePicker::openAs(const std::string& group, bool withNew) {
    setVisible(false);
    // Whatever setPath stored earlier is replaced by defaultPath; save and chooseFolder start from
    // fpath instead.
    fpath = defaultPath;
    allownew = withNew;
    if (UseWindowsFilePicker) return desktopPick(group);
    st.pickmode = withNew ? TfilePickState::openOrNewMode : TfilePickState::openMode;
    if (caption().empty()) setCaption(st.openTitle(multiselect));
    dlg->setCaption(caption());
    // The folder remembered for the group is used only when neither defaultPath nor a default file
    // name fixes the start. If this gives nothing either, doShow falls back to the data folder or
    // the current one.
    if (fpath.empty() && !group.empty() && defaultFilename.empty()) fpath = TwinFilePicker::getgroupdir(group);
    const int result = dlg->showModal(this);
    bool accepted = result == kOk || result == kYes;
    if (accepted) {
        const std::string name = filename();
        // An existing file is accepted as it is. Only a name that does not exist yet has to pass
        // the write test.
        if (!os->FileExists(name)) accepted = !refused(name);
    }
    if (accepted && !group.empty()) TwinFilePicker::setgroupdir(group, path());
    // Title and folder serve one request only. The folder is cleared after setgroupdir has read
    // path(), which is empty from here on.
    setCaption("");
    fpath.clear();
    if (result != kRetry) return accepted;
    if (onWinPick) onWinPick(this);
    // Runs the request again from the top: with the box ticked it goes to desktopPick, otherwise
    // the panel opens once more.
    return openAs(group, withNew);
}

bool TfilePicker::save(const std::string& group) {
    st.pickmode = TfilePickState::saveMode;
    if (UseWindowsFilePicker) return desktopPick(group);
    allownew = true;
    multiselect = false;
    // The name and edit text of an earlier request are dropped, so that only defaultFilename can
    // offer a name in presetDefault.
    fname.clear();
    edit->settext("");
    dlg->setCaption(caption().empty() ? os->wd("general", "Save file as") : caption());
    if (fpath.empty() && !group.empty() && defaultFilename.empty()) fpath = TwinFilePicker::getgroupdir(group);
    // The write test runs only after OK, so a cancelled dialog brings up no message.
    const bool accepted = dlg->showModal(this) == kOk && !refused(filename());
    if (accepted && !group.empty()) TwinFilePicker::setgroupdir(group, path());
    setCaption("");
    return accepted;
}

bool TfilePicker::desktopPick(const std::string& group) {
    // Emptied before asking, so a cancelled request leaves no file lists from the one before.
    fList.clear();
    flonglist.clear();
    fMultiName.clear();
    if (st.pickmode != TfilePickState::saveMode)
        st.pickmode = allownew ? TfilePickState::openOrNewMode : TfilePickState::openMode;
    TwinFilePicker desktop;
    desktop.filter = st.filter;
    desktop.defaultext = st.fdef;
    // Several files can be picked only when purely opening. A request that also allows a new name
    // goes through the desktop's save dialog below, with defaultFilename as its proposal.
    desktop.multiselect = multiselect && st.pickmode == TfilePickState::openMode;
    desktop.wantOverwritePrompt = withOverwritePrompt;
    desktop.fpath = group.empty() ? currentFolder() : TwinFilePicker::getgroupdir(group);
    const bool opening = st.pickmode == TfilePickState::openMode;
    if (!opening) desktop.fname = defaultFilename;
    const bool chosen = opening ? desktop.open(group) : desktop.save(group);
    if (chosen) {
        fname = desktop.filename();
        fpath = desktop.fpath;
        fMultiName = desktop.multiname();
        flonglist = desktop.filenames();
        fList = desktop.ShortFilenames();
    }
    // The mode returns to openMode whether or not something was chosen, so a save request does not
    // affect the next one.
    st.pickmode = TfilePickState::openMode;
    return chosen;
}

bool TfilePicker::ChooseDirectory(const std::string& group) { return chooseFolder(group, TfilePickState::folderMode); }

bool TfilePicker::ChooseSaveDirectory(const std::string& group) {
    return chooseFolder(group, TfilePickState::saveFolderMode);
}

bool TfilePicker::chooseFolder(const std::string& group, int mode) {
    const bool intoSave = mode == TfilePickState::saveFolderMode;
    if (UseWindowsFilePicker) {
        if (!group.empty()) fpath = TwinFilePicker::getgroupdir(group);
        else if (fpath.empty()) fpath = currentFolder();
        std::string chosen;
        fvalid = selectDir(os->wd("general", "Choose directory"), fpath, chosen, intoSave);
        if (fvalid) fpath = chosen;
        return fvalid;
    }
    // Going from openMode, which is 0, to folderMode is not counted as a change: prepare leaves
    // the tree's asSave false for both. Entering saveFolderMode counts from every other mode.
    const bool modeChanges = intoSave ? st.pickmode != mode : st.pickmode != mode && st.pickmode != 0;
    if (modeChanges && dv) dv->Restart();
    st.pickmode = mode;
    multiselect = false;
    const std::string title = intoSave ? "Choose directory to save to" : "Choose directory";
    dlg->setCaption(caption().empty() ? os->wd("general", title) : caption());
    if (fpath.empty() && !group.empty() && defaultFilename.empty()) fpath = TwinFilePicker::getgroupdir(group);
    const bool chosen = dlg->showModal(this) == kOk;
    setCaption("");
    return chosen;
}

void TfilePicker::RefreshTree() {
    if (dv) dv->Restart();
}

// --- show and finish ---

void TfilePicker::doShow() {
    setVisible(false);
    log("TfilePicker: doshow");
    // A folder that has vanished is dropped here, because an fpath that is not empty would keep
    // the fallbacks from being used.
    if (!fpath.empty() && !os->DirectoryExists(fpath)) fpath.clear();
    if (fpath.empty() && defaultFilename.empty()) fpath = os->defaultDataDir.empty() ? currentFolder() : os->defaultDataDir;
    prepare();
    okBut = dlg->okbut;
    // Indexed by the pick mode, 0 to 4, so a new mode needs its own entry here.
    const char* const okCaptions[] = {"Open", "Save", "Choose", "Choose", "Open"};
    okBut->setCaption(os->wd("general", okCaptions[st.pickmode]));
    okBut->fontcolour = 0;
    // Must come before layout(): naturalwidth sets the column widths, and the layout is computed
    // from width() and height().
    setBounds(0, 0, naturalwidth(), st.named() ? 468 : 440);
    layout();
    presetDefault();
    setVisible(true);
    later(10, [this] {
        if (dv && !dv->path().empty()) dv->setPath(dv->path());
    });
}

void TfilePicker::presetDefault() {
    if (defaultFilename.empty() || !fpath.empty()) {  // the layout applied fpath
        if (st.named()) okBut->setEnabled(false);
        return;
    }
    const std::string folder = Tos::ExtractFilePath(defaultFilename);
    // A default that is no existing file, or a folder request, supplies just its folder, and in
    // the modes with a name edit also the text. An existing file goes through setname, which
    // selects it in the listing.
    if (!st.fileMode() || !os->FileExists(defaultFilename)) {
        setPath(folder);
        if (!st.named()) return;
        edit->settext(Tos::ExtractFileName(defaultFilename));
        fname = defaultFilename;
    } else {
        setname(defaultFilename);
        refreshPathname();
    }
    if (!st.named()) return;
    if (onFilePicked) onFilePicked(this);
    okBut->setEnabled(true);
    // Cleared in the named modes only, so it presets one request; plain open and folder choice
    // return earlier and keep it for the next.
    defaultFilename.clear();
}

void TfilePicker::doFinish() {
    if (typeBox) typeBox->setItems({});
    typeIds.clear();
    // The filter lasts for one request. After kRetry it is kept, because openAs asks again and
    // desktopPick copies it.
    if (dlg->modalResult() != kRetry) setF(bSet());
    if (onFinish) onFinish(this);
}

void TfilePicker::prepare() {
    // The tree reports its folder to setPath, which overwrites fpath, so the wanted folder is
    // saved here and put back after the restart.
    const std::string kept = fpath;
    // Tree and listing are created at the first show and reused afterwards; the settings below
    // this block are renewed each time.
    if (!dv) {
        dv = new TdirView(this);
        dl = new TDirList(this);
        dl->setVisible(false);
        dl->dirView = dv;
        dv->tree.onChangePath = [this] { setPath(dv->path()); };
        dl->onSelect = [this](TObject*) { fileChosen(); };
        dl->onDirectory = [this](TObject*) {
            const int index = dl->currentItem();
            // Goes through the tree rather than straight to setPath; the tree's report then brings
            // the listing along, so both show the same folder.
            if (index >= 0) dv->setPath(path() + dl->caption(index));
        };
    }
    dl->setMultiSelect(multiselect);
    // The clamp keeps the bit number within 0 to 255, so a negative type becomes 0. refreshListing
    // sets the filter again once a folder is applied.
    dl->listing.filter = bSet().set(static_cast<std::size_t>(std::clamp(st.fdef, 0, 255)));
    dv->tree.asSave = st.pickmode == TfilePickState::saveMode || st.pickmode == TfilePickState::saveFolderMode ||
                      st.pickmode == TfilePickState::openOrNewMode;
    dv->tree.withDocs = showDocumentsFolder;
    dv->Restart();
    fpath = kept;
}

// --- layout ---

void TfilePicker::Resize() {
    // A size change can come before prepare has created the tree and listing, which both layouts
    // use without a test.
    if (dv) layout();
}

void TfilePicker::layout() {
    if (st.fileMode()) layoutFiles();
    else layoutFolders();
}

void TfilePicker::layoutFiles() {
    // The bottom margin leaves room for the name edit. At height 468 the listing ends at 436 and
    // the edit takes 440 to 464; at 440 in open mode the tree ends at 422 and the refresh button
    // takes 424 to 438.
    const int B = st.pickmode == TfilePickState::openMode ? 18 : 32;
    if (!typeBox) {
        typeBox = new TlistBox(this);
        typeBox->setVisible(false);
        typeBox->onClick = [this](TObject*) { typeChosen(); };
    }
    const std::vector<TtypeEntry> entries = st.typeEntries();
    if (onFilter) onFilter(this);
    std::vector<std::string> texts;
    typeIds.clear();
    for (const TtypeEntry& e : entries) {
        texts.push_back(e.description);
        // typeIds runs parallel to the items of typeBox, so a row number found in one is valid in
        // the other; typeChosen relies on this.
        typeIds.push_back(e.id);
    }
    typeBox->setItems(texts);
    const auto chosen = std::find(typeIds.begin(), typeIds.end(), st.fdef);
    typeBox->setItemIndex(chosen == typeIds.end() ? -1 : static_cast<int>(chosen - typeIds.begin()));
    dv->setBounds(8, 28, w, height() - 28 - B);
    refreshBut->setBounds(8, 28 + dv->height() + 2, refreshBut->width(), 14);
    refreshBut->setVisible(true);
    const int X = w + 16;
    int Y = 28;
    if (entries.size() > 1) {
        // The 16 pixels above the box, from 28 to 44, are for the label that Paint draws. With the
        // height capped at 80 the box ends at 124 or higher, which puts the button row at 128 at
        // most.
        typeBox->setBounds(X, 44, w1, std::min(typeBox->NaturalHeight(), 80));
        typeBox->scrollIntoView();
        typeBox->setVisible(true);
        Y = typeBox->boundsRect().bottom + 4;
    } else {
        typeBox->setVisible(false);
    }
    newBut->setBounds(X, Y, newBut->width(), 20);
    newBut->setVisible(allownew);
    upBut->setBounds(allownew ? X + newBut->width() + 4 : X, Y, 24, 20);
    upBut->setVisible(true);
    delBut->setBounds(X + w1 - 24, Y, 24, 20);
    delBut->setVisible(true);
    dl->setBounds(X, Y + 24, w1, height() - B - (Y + 24));
    edit->setBounds(X, dl->boundsRect().bottom + 4, w1, 24);
    edit->setVisible(st.named());
    if (withPreview) {
        // Set before onSizeChanged fires, so that the handler can place its preview in the new
        // box.
        previewBox = {dl->boundsRect().right + 8, 28, width() - 8, height() - B};
        if (onSizeChanged) onSizeChanged(this);
    }
    const std::string kept = fpath;
    fpath.clear();
    // The start folder is applied here, after listing and buttons have their bounds. An empty one
    // does nothing and leaves the folder to presetDefault.
    setPath(kept);
    dv->setVisible(true);
    dl->setVisible(true);
    winBox->setchecked(false);
    winBox->setBounds(8, height() + 16, winBox->width(), 16);
    winBox->setVisible(true);
}

void TfilePicker::layoutFolders() {
    const int B = 32;
    // The tree takes the full width less 8 on each side, 484 of 500. naturalwidth sets w back to
    // 380 at the next file request.
    w = width() - 16;
    dv->setBounds(8, 28, w, height() - B - 28);
    for (plat::Control* c : std::initializer_list<plat::Control*>{dl, upBut, delBut, refreshBut, edit})
        c->setVisible(false);
    if (typeBox) typeBox->setVisible(false);
    newBut->setBounds(8, height() - 24, newBut->width(), 20);
    newBut->setVisible(st.pickmode == TfilePickState::saveFolderMode);
    const std::string kept = fpath;
    fpath.clear();
    setPath(kept);
    dv->setVisible(true);
    winBox->setVisible(false);
}

// --- the folder and the name ---

void TfilePicker::setPath(const std::string& value) {
    if (value.empty()) return;
    log("TfilePicker: setpath - " + value);
    fpath = value;
    // Until the dialog is up the folder is only remembered; doShow tests it and the layout applies
    // it.
    if (dlg->state == 0) return;
    if (!os->DirectoryExists(value)) {
        // A missing folder makes path() empty and disables the buttons, so nothing can be created,
        // deleted or accepted until a valid folder is set.
        fpath.clear();
        fvalid = false;
        for (Tbutton* b : {newBut, upBut, delBut, okBut})
            if (b) b->setEnabled(false);
        refreshPathname();
        return;
    }
    const std::string folder = withoutSlash(value);
    // If the tree stands elsewhere it is moved first, and its onChangePath calls setPath again.
    // The second time the folders match, so the round trip ends in applyFolder. Comparing without
    // the slash matters: "/home/a/" and "/home/a" would otherwise count as different.
    if (dv && withoutSlash(dv->path()) != folder) {
        dv->setPath(folder);  // its path report applies the folder
        return;
    }
    applyFolder(folder);
}

void TfilePicker::applyFolder(const std::string& value) {
    fpath = value;
    fvalid = true;
    // A name already typed moves along to the new folder; fpath and fvalid are set first because
    // path() needs both.
    fname = st.named() && !typed().empty() ? st.saveName(path(), typed()) : "";
    refreshListing();
    refreshPathname();
    if (onFilePicked) onFilePicked(this);
    setOkEnabled();
    invalidate();
}

void TfilePicker::setOkEnabled() {
    if (!okBut) return;
    // In open mode a fresh folder has no file chosen yet, so OK waits for fileChosen or
    // selectPreset to enable it.
    if (st.pickmode == TfilePickState::openMode) okBut->setEnabled(false);
    else if (st.named()) okBut->setEnabled(!typed().empty());
    else okBut->setEnabled(true);
}

void TfilePicker::refreshListing() {
    fvalid = !fpath.empty();
    newBut->setEnabled(fvalid);
    const std::string up = parentFolder();
    upBut->setEnabled(fvalid && !up.empty());
    if (upBut->enabled()) upBut->setHint(os->wd("general", "Up one level") + ": " + up);
    delBut->setEnabled(false);
    if (dl) {
        // The entry for all types shows everything in the caller's filter; any other entry narrows
        // the listing to its single bit.
        dl->listing.filter = st.fdef == allTypesEntry ? st.filter : bSet().set(static_cast<std::size_t>(st.fdef & 255));
        if (fvalid) dl->setpath(path());
    }
    // These describe a selection in the old listing. fMultiName starts again as the bare folder,
    // to which fileChosen appends names.
    fList.clear();
    flonglist.clear();
    fMultiName = path();
    refreshPathname();
    // A name still set, such as a typed one, leaves the listing's selection alone.
    if (fname.empty() && dl) dl->clearSelection();
    dlg->yesBut->setEnabled(false);
    setOkEnabled();
    invalidate();
}

void TfilePicker::refreshPathname() {
    if (!dv) return;
    log("TfilePicker: refreshPathName - " + path());
    if (st.named() && okBut) {
        const TokState ok = st.okState(path(), typed());
        okBut->setCaption(ok.caption);
        // Colours hold red in the low byte, so 0x0000FF is red.
        okBut->fontcolour = ok.red ? 0x0000FF : 0;
        okBut->setEnabled(ok.enabled);
        okBut->redraw();
        const std::string bare = Tos::ExtractFileName(st.saveName(path(), typed()));
        // The matching row is selected only when nothing is, which leaves a selection of several
        // files as the user made it. A name that does not exist clears the selection.
        if (ok.exists && dl->selectedItems().empty()) {
            for (int i = 0; i < dl->count(); ++i)
                if (dl->caption(i) == bare) dl->setSelected(i, true);
        } else if (!ok.exists) {
            dl->clearSelection();
        }
    }
    if (okBut) {
        const plat::Rect ob = okBut->boundsRect();
        // Both buttons are set from the right edge with gaps of 2. At width 800, with OK 80 and
        // Cancel 60 wide, OK starts at 718 and Cancel at 656, ending at 716.
        okBut->setBounds(width() - ob.width() - 2, ob.top, ob.width(), ob.height());
        const plat::Rect cb = dlg->cancelBut->boundsRect();
        dlg->cancelBut->setBounds(width() - ob.width() - 2 - cb.width() - 2, cb.top, cb.width(), cb.height());
    }
    measurePathBar();
    invalidate();
    log("TfilePicker: refreshPathName end");
}

void TfilePicker::setname(const std::string& value) {
    // Saving takes any name. The other modes need an existing file whose type is in the filter;
    // otherwise the edit and the name are emptied.
    const bool keep = st.pickmode == TfilePickState::saveMode ||
                      (os->FileExists(value) && st.filter.test(static_cast<std::size_t>(os->getFileType(value) & 255)));
    if (value.empty() || !keep) {
        edit->settext("");
        fname.clear();
        return;
    }
    // The folder comes first, because applying it rebuilds fname from the old edit text; the new
    // name would be lost the other way round.
    setPath(Tos::ExtractFilePath(value));
    edit->settext(Tos::ExtractFileName(value));
    fname = value;
    if (st.pickmode != TfilePickState::saveMode || os->FileExists(value)) later(100, [this] { selectPreset(); });
}

void TfilePicker::selectPreset() {
    if (!dl) return;
    const std::string wanted = lowerAscii(edit->gettext());
    // When opening, all of defaultFiles that are in this folder are selected as well; when saving,
    // just the name in the edit is.
    const bool opening = !st.named() || st.pickmode == TfilePickState::openOrNewMode;
    int found = -1;
    for (int i = 0; i < dl->count(); ++i) {
        const std::string full = path() + dl->caption(i);
        const bool typedOne = lowerAscii(dl->caption(i)) == wanted;
        if (!typedOne && !(opening && defaultFiles.indexOf(full) >= 0)) continue;
        dl->setSelected(i, true);
        fList.add(dl->caption(i));
        flonglist.add(full);
        if (!typedOne) continue;
        fname = full;
        found = i;
    }
    if (found < 0) return;
    // Scrolls two rows past the match so that it does not sit at the very edge, but not past the
    // end: with 10 rows, match 3 scrolls to 5 and match 9 to 9.
    dl->scrollTo(std::min(found + 2, dl->count() - 1));
    if (okBut) okBut->setEnabled(true);
    if (typeIds.size() > 1) {
        const int type = os->getFileType(fname);
        const auto at = std::find(typeIds.begin(), typeIds.end(), type);
        // Moves only the highlighted row; st.fdef and the listing's filter stay as they are.
        if (at != typeIds.end()) typeBox->setItemIndex(static_cast<int>(at - typeIds.begin()));
    }
}

// --- the user's choices ---

void TfilePicker::typeChosen() {
    const int index = typeBox->itemIndex();
    if (index < 0 || index >= static_cast<int>(typeIds.size())) return;
    // Must precede refreshListing, which builds the filter from st.fdef. The emptied fname in turn
    // makes it clear the selection.
    setDef(typeIds[index]);
    fname.clear();
    edit->settext("");
    fList.clear();
    flonglist.clear();
    fMultiName = path();
    refreshListing();
    if (onFilePicked) onFilePicked(this);
}

void TfilePicker::nameTyped() {
    fname = st.saveName(path(), typed());
    refreshPathname();
    if (onFilePicked) onFilePicked(this);
}

void TfilePicker::fileChosen() {
    const int index = dl->currentItem();
    if (index < 0) return;
    const std::string caption = dl->caption(index);
    fname = path() + caption;
    edit->settext(caption);
    fList.clear();
    flonglist.clear();
    fMultiName = path();
    const std::vector<int> chosen = multiselect ? dl->selectedItems() : std::vector<int>{index};
    for (const int i : chosen) {
        fList.add(dl->caption(i));
        flonglist.add(path() + dl->caption(i));
        // Builds the folder followed by the names with bars between: in "/data/" two files give
        // "/data/|a.txt|b.txt".
        fMultiName += "|" + dl->caption(i);
    }
    if (multiselect && dlg->yesBut->visible()) dlg->yesBut->setEnabled(chosen.size() > 1);
    // Needs fname and the edit text already set, as it compares the typed name with the folder's
    // files.
    refreshPathname();
    delBut->setEnabled(true);
    delBut->setHint(os->wd("general", "delete") + " " +
                    (chosen.size() == 1 ? caption : std::to_string(chosen.size()) + " " + os->wd("general", "files")));
    if (okBut) okBut->setEnabled(true);
    if (onFilePicked) onFilePicked(this);
    invalidate();
}

void TfilePicker::makeFolder() {
    const std::string name = newFolderName(path());
    if (!os->MakeDirectory(path() + name)) return;
    // In this mode the listing is hidden, so the new folder is opened and renamed in the tree; in
    // the other modes it is renamed in the listing.
    if (st.pickmode == TfilePickState::saveFolderMode) {
        dv->setPath(path() + name);
        later(10, [this] { dv->editSelected(); });
        return;
    }
    refreshListing();
    later(10, [this, name] {
        // Searched by name after the refresh, as the row is not known beforehand. The loop runs
        // from the last row to 0, stops at the match and does nothing on an empty list.
        for (int i = dl->count(); i-- > 0;)
            if (dl->caption(i) == name) return dl->rename(i);
    });
}

void TfilePicker::deleteFiles() {
    std::vector<std::string> captions;
    // Captions are collected before anything is removed, since row numbers hold only for the
    // listing as it stands.
    for (const int i : dl->selectedItems()) captions.push_back(dl->caption(i));
    if (!dl->listing.trashItems(captions)) return;
    delBut->setEnabled(false);
    fname.clear();
    refreshListing();
}

// --- drawing and the path bar ---

int TfilePicker::hitAt(int x, int y) const {
    int found = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (x >= boxes[i].left && x < boxes[i].right && y >= boxes[i].top && y < boxes[i].bottom) found = static_cast<int>(i);
    return found;
}

void TfilePicker::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    // Click gets no coordinates, so the segment is remembered here for it.
    hit = hitAt(x, y);
    TqvControl::MouseDown(button, shift, x, y);
}

void TfilePicker::MouseMove(plat::ShiftState shift, int x, int y) {
    hit = hitAt(x, y);
    setCursor(hit >= 0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
    TqvControl::MouseMove(shift, x, y);
}

void TfilePicker::Click() {
    // paths may have been rebuilt shorter since hit was stored, hence the upper bound.
    if (hit >= 0 && hit < static_cast<int>(paths.size())) setPath(paths[hit]);
}

void TfilePicker::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setFontColour(0);
    if (typeBox && typeBox->visible())
        canvas.textOut(typeBox->boundsRect().left, typeBox->boundsRect().top - 16, os->wd("general", "Files of type"));
    if (edit->visible()) {
        const plat::Rect e = edit->boundsRect();
        const std::string label = os->wd("general", "Filename");
        canvas.textOut(e.left - canvas.textWidth(label) - 4, e.top + 4, label);
        if (withPreview) {
            canvas.textOut(e.right + 4, e.top + 4, " ." + st.defaultExtension());
            if (os->FileExists(fname)) {
                canvas.setFontColour(0x0000FF);
                canvas.textOut(e.right + 60, e.top + 4, os->wd("general", "File exists"));
            }
        }
    }
    if (!fvalid) return;
    if (dl && dl->visible()) paintCountLine(canvas);
    paintPathBar(canvas);
}

void TfilePicker::paintCountLine(plat::Canvas& canvas) {
    const plat::Rect up = upBut->boundsRect();
    canvas.setFontColour(0);
    canvas.textOut(up.right + 8, up.top + 2, countLine());
}

void TfilePicker::setPathBarFont(plat::Canvas& canvas) const {
    canvas.setFontName(os->fontname());
    // Measuring and painting share this font, otherwise the boxes would drift away from the drawn
    // text. The size is cut to a whole number: 11 gives 13.
    canvas.setFontSize(static_cast<int>(os->fontsize() * 1.2));
}

void TfilePicker::measurePathBar() {
    // The one-pixel bitmap is never shown; it supplies a canvas for text widths outside of Paint.
    plat::Bitmap scratch(1, 1);
    plat::Canvas canvas(scratch);
    setPathBarFont(canvas);
    const std::string shown = path();
    int x = 8 + canvas.textWidth(os->wd("general", "Path") + ": ");
    charLeft.clear();
    for (const char ch : shown) {
        charLeft.push_back(x);
        x += canvas.textWidth(std::string(1, ch));
    }
    // One extra entry marks the end of the text, so charLeft has one element more than the path
    // and the last segment has a right edge too.
    charLeft.push_back(x);
    boxes.clear();
    paths.clear();
    for (const TpathSegment& s : pathSegments(shown)) {
        // The root's box covers just its slash. Any other segment ends before the next slash:
        // first 1 and length 2 in "/ab/" give end 3.
        const std::size_t end = s.first == 0 ? 1 : s.first + s.length;
        boxes.push_back({charLeft[s.first], 2, charLeft[end], 22});
        paths.push_back(s.folder);
    }
}

void TfilePicker::paintPathBar(plat::Canvas& canvas) {
    setPathBarFont(canvas);
    canvas.setFontColour(0);
    canvas.textOut(8, 2, os->wd("general", "Path") + ": ");
    const std::string shown = path();
    // Compares lengths only, as a guard for the indexing below; refreshPathname does the measuring
    // when the folder changes.
    if (charLeft.size() != shown.size() + 1) measurePathBar();
    const int slashBack = Tos::FadeColour(os->selColour, dlgColour, 30);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool slash = shown[i] == '/';
        canvas.setBrushColour(slash ? slashBack : os->selColour);
        canvas.fillRect({charLeft[i], 2, charLeft[i + 1], 22});
        canvas.setFontColour(slash ? 0x00FFFF : 0xFFFFFF);
        canvas.textOut(charLeft[i], 2, std::string(1, shown[i]));
    }
    canvas.setPen(plat::alternatePen(Tos::FadeColour(0xFF0000, 0xFFFFFF, 60)));
    for (const plat::Rect& r : boxes) canvas.polyline({{r.left, r.bottom - 2}, {r.right, r.bottom - 2}});
    // The file name is drawn after the path only if it lies in the folder shown: "/data/a.txt"
    // with "/data/" adds "a.txt" at the end position.
    if (fname.size() > shown.size() && fname.starts_with(shown)) {
        canvas.setBrushColour(dlgColour);
        canvas.setFontColour(0x008000);
        canvas.textOut(charLeft.back(), 2, fname.substr(shown.size()));
    }
}
