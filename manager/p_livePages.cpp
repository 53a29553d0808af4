/*
 * Runs the tabbed pages for a map's live layer: filling, saving, backing up and clearing it, and
 * the style, data, selection, action and option tabs around that. The tab page takes the live
 * layer from the project's map and hands the same raw pointer to its pages, so a change of project
 * or map has to come through setProj before they are used again. File operations change the layer
 * first, then ask the project for a redraw where one is needed and refresh the buttons and
 * summary. Option changes are copied into the editing controller and the live layer, while style
 * and data edits meet in doedit, which records the change on the map.
 */
#include "manager/p_livePages.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "data_ui/p_Table.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_layDataPage.h"
#include "data_ui/p_selectPages.h"
#include "database/i_sql_core.h"
#include "editing/e_rgnUI.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_view.h"
#include "manager/p_layerMan.h"
#include "manager/p_liveRules.h"
#include "manager/p_manager.h"
#include "manager/p_managerRules.h"
#include "manager/p_stylePages.h"
#include "platform/canvas.h"
#include "project/p_backup.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "settings_ui/p_liveOptForms.h"
#include "vector_tools/p_utility.h"

namespace {

constexpr TColor kBlack = 0, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
// One string serves as the preference key and as the lookup key for the translated caption, so
// changing its wording also loses the user's stored choice.
const char* const kAddAsLayer = "After saving the live layer add the file as a new layer";

// Turns a list of type codes into a set with one bit for each code: {1, 2, 7} sets bits 1, 2 and
// 7. Codes must not be negative, since the cast would turn them into huge indexes.
bSet typesOf(std::initializer_list<int> codes) {
    bSet s;
    for (int c : codes) s.set(static_cast<std::size_t>(c));
    return s;
}

// Builds a button whose click runs an action that needs no sender. An empty hint is not passed on.
// The handler owns the action, so whatever the action captures must live as long as the button.
TQVbutton* plainButton(plat::Control* owner, const std::string& caption, const std::string& hint,
                       std::function<void()> action) {
    auto* b = new TQVbutton(owner);
    b->setCaption(caption);
    if (!hint.empty()) b->setHint(hint);
    b->onClick = [action = std::move(action)](TObject*) { action(); };
    return b;
}

// Reads a yes/no preference and falls back to the default when no preferences object exists, so
// pages can be built without one.
bool prefYes(const std::string& key, bool byDefault) {
    return preferences ? preferences->readB(key, byDefault) : byDefault;
}

}  // namespace

// --- File ---

TliveFilePage::TliveFilePage(plat::Control* aowner, TManager* manager) : TqvControl(aowner), manager_(manager) {
    addBut = new TvecOpenFileButton(this, "load live", 1, typesOf({1, 2, 7}));
    addBut->setCaption(os->wd("live", "Add file to the live layer"));
    addBut->multiselect = true;
    // With several files chosen the combined name string is passed on, otherwise the single name;
    // addFiles splits either form.
    addBut->onResult = [this](TObject*) { addFiles(addBut->count() > 1 ? addBut->multiname() : addBut->filename()); };
    clearBut = plainButton(this, os->wd("live", "Clear the live layer"), "", [this] { clearLive(); });
    saveBut = new TvecSaveFileButton(this, "live", 1, typesOf({1}));
    saveBut->setCaption(os->wd("live", "Save the live layer"));
    saveBut->onResult = [this](TObject*) { saveLive(saveBut->filename()); };
    saveBox = new TcheckBox(this);
    saveBox->setAutosize(false);
    saveBox->setColour(dlgColour);
    saveBox->setchecked(prefYes(kAddAsLayer, true));
    saveBox->onClick = [this](TObject*) {
        // The tick is stored at once, and the constructor reads it back the next time the page is
        // built.
        if (preferences) preferences->write(kAddAsLayer, saveBox->checked() ? "yes" : "no");
    };
    summaryBox = new Tmemo(this);
    summaryBox->setReadOnly(true);
    summaryBox->setVert(true);
    summaryBox->setColour(TmanagerRules::faded(dlgColour, kWhite, 50));
    refreshBut = plainButton(this, "REFRESH SUMMARY", "", [this] { fillSummary(); });
    std::string refresh = os->wd("general", "refresh summary");
    // Upper-cases byte by byte. The cast to unsigned char matters because toupper is undefined for
    // negative values, which bytes above 127 would be where char is signed.
    for (char& c : refresh) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    refreshBut->setCaption(refresh);
    refreshBut->setfsize(5);
    csvBut = new TsaveFileButton(this, "live", 30, typesOf({30}));
    std::string csv = os->wd("live", "Save as CSV");
    for (char& c : csv) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    csvBut->setCaption(csv);
    csvBut->setfsize(5);
    csvBut->onResult = [this](TObject*) { saveSummaryCsv(csvBut->filename()); };
    backUpBut = plainButton(this, os->wd("live", "Make back-up"), os->wd("live", "Make a temporary back-up of the live layer"),
                            [this] { makeBackUp(); });
    restoreBut = plainButton(this, os->wd("live", "Restore back-up"),
                             os->wd("live", "Replace the live layer with the temporary back-up"), [this] { popUpBackUps(); });
    loadMbut = new TvecOpenFileButton(this, "load live", 1, typesOf({1, 2}));
    loadMbut->setCaption(os->wd("live", "Load"));
    loadMbut->setHint(os->wd("live", "Load a file of points as temporary markers in the live layer"));
    loadMbut->onResult = [this](TObject*) { loadMarkers(loadMbut->filename()); };
    saveMbut = new TvecSaveFileButton(this, "live", 1, typesOf({1, 2}));
    saveMbut->setCaption(os->wd("live", "Save"));
    saveMbut->setHint(os->wd("live", "Save the temporary markers in the live layer as a file of points"));
    saveMbut->onResult = [this](TObject*) { saveMarkers(saveMbut->filename()); };
    clearMbut = plainButton(this, os->wd("live", "Clear"), os->wd("live", "Clear the temporary markers from the live layer"),
                            [this] { clearMarkers(); });
}

// Defined here rather than in the header because the unique_ptr to the menu needs the complete
// TPopUpMenu type to delete it, and the header only declares that class.
TliveFilePage::~TliveFilePage() = default;

void TliveFilePage::setLive(Tlivelayer* live) {
    flive = live;
    updateButtons();
}

// Derives each button's state from what the live layer holds now, then rebuilds the summary, so
// code that alters the layer needs only this call. Without a live layer it returns early and the
// controls keep their former state.
void TliveFilePage::updateButtons() {
    if (!flive) return;
    saveBut->defaultfile = flive->lastFileLoaded;
    const bool objects = flive->getcount() > 0;
    saveBut->setEnabled(objects);
    clearBut->setEnabled(objects);
    backUpBut->setEnabled(objects);
    const int backUps = flive->backUp ? flive->backUp->count() : 0;
    restoreBut->setEnabled(backUps > 0);
    restoreBut->setCaption(TlivePageRules::restoreCaption(os->wd("live", "Restore back-up"), backUps));
    const bool markers = flive->markers && flive->markers->getcount() > 0;
    saveMbut->setEnabled(markers);
    clearMbut->setEnabled(markers);
    // The layer list is repainted too, so that its live layer row does not keep showing what it
    // showed before the change.
    if (manager_ && manager_->flayMan) manager_->flayMan->listBox->invalidate();
    fillSummary();
}

void TliveFilePage::fillSummary() {
    if (!flive) return;
    TStringList lines;
    flive->GenerateSummary(lines, false, false);
    summaryBox->setText(lines.text());
}

// Shared ending for adding and clearing: redraw the map, let the manager and its listener react,
// then refresh this page. Each receiver is optional and is skipped when absent.
void TliveFilePage::commonRefresh() {
    if (fproject && fproject->onRedraw) fproject->onRedraw(this);
    if (manager_) {
        manager_->livelayerchanged();
        if (manager_->onLayersUpdate) manager_->onLayersUpdate(this);
    }
    updateButtons();
}

// Appends each file named in the result to the existing contents; nothing is cleared first.
void TliveFilePage::addFiles(const std::string& result) {
    if (!flive) return;
    for (const std::string& f : TlayerRows::pendingFiles(result)) flive->append(f);
    // The view moves only when the map's own count is 0 and the live layer received something. On
    // a map with contents the user's current view is left alone.
    if (fproject && fproject->fmap && fproject->fmap->getcount() == 0 && flive->getcount() > 0) {
        Tmap& map = *fproject->fmap;
        // The bounds must be recomputed after the appends, because the zoom reads x1 to y2
        // directly from the layer.
        flive->updateBounds();
        map.zoomToBox(flive->x1, flive->y1, flive->x2, flive->y2);
    }
    commonRefresh();
}

void TliveFilePage::clearLive() {
    if (!flive) return;
    // Set just before the clear, so the flag holds the current preference when clear runs.
    preserveData = prefYes("Preserve data field definitions when clearing live layer", true);
    flive->clear();
    commonRefresh();
}

// Writes the live layer and, if the box is ticked, turns the written file into a map layer and
// empties the live one. The result tells whether the file was written, not whether a layer was
// added: if addLayer gives none, the live layer keeps its contents and the result is still true.
bool TliveFilePage::saveLive(const std::string& filename) {
    if (!flive || filename.empty()) return false;
    if (onSave) onSave(this);
    // The contents move into a new layer only once the file was written.
    std::error_code ec;
    // The error-code form of last_write_time does not throw, so a file that is not there yet
    // simply leaves ec set and existed false.
    const auto before = std::filesystem::last_write_time(filename, ec);
    const bool existed = !ec;
    flive->saveToFile(filename, false);
    const auto after = std::filesystem::last_write_time(filename, ec);
    // Success is judged from the disk. A new file counts once its time can be read; a file that
    // was there before counts only if its time moved. With 10:00 before and 10:00 after, nothing
    // is transferred and the live layer is not cleared.
    const bool saved = !ec && (!existed || after != before);
    if (saved && saveBox->checked() && fproject && fproject->fmap) {
        Tmap& map = *fproject->fmap;
        if (Tlayer* lay = map.addLayer("", filename)) {
            // Styles and data link are handed over before the clear below, while the live layer
            // still has them. It gets a fresh TstyleLink at once, so its styleLink is not left
            // null.
            lay->styleLink = std::move(flive->styleLink);
            flive->styleLink = std::make_unique<TstyleLink>();
            if (flive->externalData) {
                // externalData is an owning raw pointer: the new layer's own object is deleted
                // first, then the pointer moves across and the live layer's copy is set to null,
                // so that two layers never own one object.
                delete lay->externalData;
                lay->externalData = flive->externalData;
                flive->externalData = nullptr;
            }
            flive->clear();
            if (recent) {
                recent->add("layers", filename);
                recent->add("load live", filename);
            }
            if (manager_) {
                manager_->setproject(fproject);
                if (manager_->flayMan) manager_->flayMan->update();
            }
            if (fproject->onRedraw) fproject->onRedraw(this);
        }
    }
    updateButtons();
    return saved;
}

void TliveFilePage::makeBackUp() {
    if (!flive || !flive->backUp) return;
    flive->backUp->backUp(*flive);
    updateButtons();
}

void TliveFilePage::backUpEntries(TStringList& list) const {
    list.clear();
    if (flive && flive->backUp) flive->backUp->getList(list, 20);
}

// Loads the numbered temporary file into the live layer. The load may record that temporary name
// as the last file, so the former name is put back before updateButtons offers it as the default
// for saving.
void TliveFilePage::restoreBackUp(int number) {
    if (!flive || !flive->backUp) return;
    const std::string kept = flive->lastFileLoaded;
    flive->load(flive->backUp->tempName(number));
    flive->lastFileLoaded = kept;
    updateButtons();
    if (fproject && fproject->onRedrawLiveLayer) fproject->onRedrawLiveLayer(this);
}

void TliveFilePage::popUpBackUps() {
    TStringList entries;
    backUpEntries(entries);
    // The menu is a member so that it outlives this call, and each opening replaces the previous
    // one. Its handlers capture the page, which owns the menu.
    menu = std::make_unique<TPopUpMenu>();
    for (int i = 0; i < entries.count(); ++i) {
        // The back-up's number comes from the entry's object value, not from its row, because the
        // list order need not match the numbering.
        const int number = static_cast<int>(entries.object(i));
        menu->add(entries[i], [this, number](plat::Object*) { restoreBackUp(number); });
    }
    const plat::Point p = restoreBut->clientToScreen({0, restoreBut->height()});
    menu->Popup(p.x, p.y);
}

// Uses the same generator as the summary box, with the second argument true instead of false, and
// writes the text atomically so that a failed write does not leave half a file under the chosen
// name.
void TliveFilePage::saveSummaryCsv(const std::string& filename) {
    if (!flive || filename.empty()) return;
    TStringList lines;
    flive->GenerateSummary(lines, true, false);
    saveFileAtomically(filename, lines.text());
}

// Does nothing for a file that does not exist. Afterwards the live layer is redrawn, the map is
// marked changed and the buttons are refreshed, since Save and Clear depend on the marker count.
void TliveFilePage::loadMarkers(const std::string& filename) {
    if (!flive || !flive->markers || !os->FileExists(filename)) return;
    flive->markers->loadfrom(filename, false);
    if (fproject && fproject->onRedrawLiveLayer) fproject->onRedrawLiveLayer(this);
    if (fproject && fproject->fmap) fproject->fmap->setChanged(true);
    updateButtons();
}

void TliveFilePage::saveMarkers(const std::string& filename) {
    if (!flive || !flive->markers || filename.empty()) return;
    flive->markers->saveTo(filename);
    if (fproject && fproject->fmap) fproject->fmap->setChanged(true);
}

void TliveFilePage::clearMarkers() {
    if (!flive || !flive->markers) return;
    flive->markers->clear();
    if (fproject && fproject->onRedrawLiveLayer) fproject->onRedrawLiveLayer(this);
    if (fproject && fproject->fmap) fproject->fmap->setChanged(true);
    updateButtons();
}

// The texts are placed from the bounds of the controls they belong to, so they follow whatever
// Resize sets and need no coordinates of their own.
void TliveFilePage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(kBlack);
    fontman->CaptionR(canvas, saveBox, os->wd("prefer", kAddAsLayer));
    canvas.textOut(summaryBox->boundsRect().left, summaryBox->boundsRect().top - os->gp(14),
                   os->wd("general", "Summary of the live layer"));
    fontman->CaptionL(canvas, loadMbut, os->wd("general", "Temporary markers") + ":", kBlue);
    fontman->CaptionL(canvas, backUpBut, os->wd("general", "Live layer back-up") + ":", kBlue);
}

// Lays the page out from both ends: the top rows are fixed, the bottom rows hang from the lower
// edge and the summary takes the rest. Were gp(n) equal to n, a height of 300 would put the
// summary at 76 to 248, the back-up row at 252 and the marker row at 276. The minimum sizes keep
// the summary from going negative in a tiny window.
void TliveFilePage::Resize() {
    const int x = os->gp(4), h = os->gp(20), w = os->gp(150);
    addBut->setBounds(x, os->gp(8), w, h);
    clearBut->setBounds(x + w + os->gp(4), os->gp(8), w, h);
    saveBut->setBounds(x, os->gp(32), w, h);
    saveBox->setBounds(x + w + os->gp(8), os->gp(34), os->gp(16), os->gp(16));
    const int top = os->gp(76);
    summaryBox->setBounds(x, top, std::max(os->gp(40), width() - x - os->gp(4)), std::max(os->gp(20), height() - top - os->gp(52)));
    // The two small buttons are aligned to the summary's right edge, so its bounds must be set
    // first. With that edge at 396 and gp(n) equal to n, the CSV button spans 212 to 302 and the
    // refresh button 306 to 396.
    const int right = summaryBox->boundsRect().right;
    refreshBut->setBounds(right - os->gp(90), top - os->gp(13), os->gp(90), os->gp(11));
    csvBut->setBounds(right - os->gp(184), top - os->gp(13), os->gp(90), os->gp(11));
    const int left = os->gp(130), bw = os->gp(110);
    backUpBut->setBounds(left, height() - os->gp(48), bw, h);
    restoreBut->setBounds(left + bw + os->gp(4), height() - os->gp(48), bw + os->gp(30), h);
    loadMbut->setBounds(left, height() - os->gp(24), os->gp(60), h);
    saveMbut->setBounds(left + os->gp(64), height() - os->gp(24), os->gp(60), h);
    clearMbut->setBounds(left + os->gp(128), height() - os->gp(24), os->gp(60), h);
}

// --- Actions ---

TliveActPage::TliveActPage(plat::Control* aowner, TManager* manager) : TqvControl(aowner), manager_(manager) {
    listBox = new TlistBox(this);
    listBox->onClick = [this](TObject*) {
        const int i = listBox->itemIndex();
        // The row is checked against codes before use, which also covers a click with no row
        // selected.
        if (i < 0 || i >= static_cast<int>(codes.size()) || !utilities || !flive) return;
        // The manager is hidden before the command starts, so its window is out of the way while
        // the command runs.
        if (manager_) manager_->setVisible(false);
        utilities->LiveAction(codes[static_cast<std::size_t>(i)], flive->selCount() > 0);
    };
}

void TliveActPage::setLive(Tlivelayer* live) {
    flive = live;
    updateButtons();
}

// Flattens the live menu's leaves into the list. Row i of the list and codes[i] must describe the
// same command, so both are rebuilt together from one source. Without a live layer or utilities
// the old rows stay, and the click handler ignores them.
void TliveActPage::updateButtons() {
    if (!flive || !utilities) return;
    TStringList list;
    TlivePageRules::leaves(utilities->initLiveMenu(flive->getcount() > 0, flive->selCount() > 0), list);
    std::vector<std::string> items;
    codes.clear();
    for (int i = 0; i < list.count(); ++i) {
        items.push_back(list[i]);
        codes.push_back(static_cast<int>(list.object(i)));
    }
    listBox->setItems(items);
}

void TliveActPage::Resize() { listBox->setBounds(os->gp(4), os->gp(4), std::max(1, width() - os->gp(8)), std::max(1, height() - os->gp(8))); }

// --- the tabs ---

TlivePage::TlivePage(plat::Control* aowner, TManager* manager) : TqvTabPage(aowner), manager_(manager) {
    // The tab handler is blanked while the pages are built and comes back when the constructor
    // ends. Otherwise adding a tab could run it while later page pointers are still unset.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    fileP = new TliveFilePage(tabs, manager);
    fileT = add(os->wd("live", "File"));
    fileT->setPage(fileP);
    styleP = new TstylePage(tabs);
    styleP->onchanged = [this](TObject*) { doedit(); };
    styleT = add(os->wd("live", "Styles"));
    styleT->setPage(styleP);
    dataP = new TlayDataPage(tabs);
    dataP->onEdit = [this](TObject*) { doedit(); };
    dataP->onSizeForPage = [this](Ttab* tab) {
        if (onsizeForPage) onsizeForPage(tab);
    };
    dataP->inPage->table()->onSelectExtract = [this](TObject*) { doSelectExtract(); };
    dataT = add(os->wd("live", "Data"));
    dataT->setPage(dataP);
    findP = new TselectPage2(tabs);
    findP->onChange = [this](TObject*) {
        if (fproject && fproject->onRedrawLiveLayer) fproject->onRedrawLiveLayer(this);
    };
    findT = add(os->wd("live", "Select"));
    findT->setPage(findP);
    actP = new TliveActPage(tabs, manager);
    actT = add(os->wd("live", "Actions"));
    actT->setPage(actP);
    // The selection page is built before the Actions tab exists, so it can be given that tab only
    // here.
    findP->actT = actT;
    optP = new TliveOptEditPage(tabs, nullptr);
    optT = add(os->wd("live", "Options"));
    optT->setPage(optP);
    optP->store.onChanged = [this] { doChanged(); };
    lastTab = fileT;
    // Re-entry passes the page itself as sender, so doClick refreshes the selected tab but,
    // finding no Ttab, leaves the window size as it is.
    onReenter = [this](TObject*) { doClick(this); };
}

// Binds the pages to the project's live layer, or to null when there is no project or map. The
// file page gets its project before its layer, and doChanged comes after the bindings because it
// works on the fields set here. The style page is the exception: it is not called for a null
// layer.
void TlivePage::setProj(Tproject* project) {
    fproject = project;
    livelayer = project && project->fmap ? project->fmap->liveLayer.get() : nullptr;
    fileP->fproject = project;
    optP->setProj(project);
    if (livelayer) styleP->setLive(livelayer);
    dataP->setLive(livelayer);
    findP->setLive(livelayer);
    fileP->setLive(livelayer);
    actP->setLive(livelayer);
    doChanged();
    livelayerChanged();
}

// Refreshes the page about to be seen, since its contents may have gone stale while another tab
// was in front.
void TlivePage::doClick(TObject* sender) {
    if (!fproject) return;
    if (tabs->selected() == optT) optP->setProj(fproject);
    if (tabs->selected() == actT) actP->updateButtons();
    if (tabs->selected() == styleT && livelayer) styleP->reenter();
    if (tabs->selected() == findT) findP->doReenter(this);
    auto* tab = dynamic_cast<Ttab*>(sender);
    if (tab && onsizeForPage) {
        // The Data tab has tabs of its own with differing widths, so the size request names the
        // inner tab; for other tabs it names the tab clicked.
        lastTab = tab == dataT ? dataP->tabs->selected() : tab;
        onsizeForPage(lastTab);
    }
}

// Copies the project's editing preferences to where they are used: island choice and sounds go to
// the editing controller, blue dots and vertices to the live layer. Either target may be missing
// and is then skipped.
void TlivePage::doChanged() {
    if (!fproject) return;
    const TliveEditPrefs p = TlivePageRules::editPrefs(fproject->prefer);
    if (manager_ && manager_->ui) {
        manager_->ui->islandChoice = p.islandChoice;
        manager_->ui->withSounds = p.withSounds;
    }
    if (livelayer) {
        livelayer->withBlueDots = p.withBlueDots;
        livelayer->showvertices = p.showVertices;
    }
    fileP->updateButtons();
    doedit();
}

void TlivePage::doedit() {
    if (!fproject || !fproject->fmap) return;
    if (livelayer && livelayer->getcount() > 0)
        fproject->fmap->setChanged(true);
    else
        fproject->fmap->NonVisualChange();
}

void TlivePage::doSelectExtract() {
    if (!livelayer || livelayer->getcount() == 0) return;
    // The rows the table's filter holds are the objects to select.
    TsqlCore* rows = dataP->inPage->table()->ds ? dataP->inPage->table()->ds->source() : nullptr;
    // Leaving here, before any state is touched, keeps the present selection when the table has no
    // source.
    if (!rows) return;
    // All states are reset first, then the objects of the table's rows are set to 3. With five
    // objects and a filter holding two rows, three end at 0 and two at 3; a filter with no rows
    // leaves all at 0. Rows without an object are skipped.
    for (int i = 0; i < livelayer->getcount(); ++i) livelayer->getItem(i)->state = 0;
    for (int r = 0; r < rows->rows(); ++r)
        if (Tgob* g = rows->rowObject(r)) g->state = 3;
    if (fproject && fproject->onRedrawLiveLayer) fproject->onRedrawLiveLayer(this);
}

// To be called after the live layer's contents change from outside these pages. It refreshes the
// data, file and action pages, whose displays depend on the objects held.
void TlivePage::livelayerChanged() {
    dataP->update();
    fileP->updateButtons();
    actP->updateButtons();
}
