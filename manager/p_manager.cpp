/*
 * Builds the window around a tab set and hands the open project to the pages on it. Button clicks
 * meet in doClick, which tells them apart by sender. Edits mark the map changed, and the refresh
 * paths act on that flag and clear it. Tabs report to doSizeForPage, which fits the window to them
 * unless a repress counter is above zero. Work put off with TDelayedEvent holds a weak copy of
 * alive_, so an event that outlives the window does nothing.
 */
#include "manager/p_manager.h"

#include "controls/i_button.h"
#include "controls/i_filebutton.h"
#include "controls/i_tabs.h"
#include "data_ui/p_layDataPage.h"
#include "foundation/i_File.h"
#include "foundation/i_base_delay.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "controls/i_listbox.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_projman.h"
#include "manager/p_aboutPages.h"
#include "manager/p_layerMan.h"
#include "manager/p_layerSetUp.h"
#include "manager/p_livePages.h"
#include "manager/p_managerRules.h"
#include "platform/desktop.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "settings_ui/p_gazPage.h"
#include "settings_ui/p_prefPages.h"
#include "style_ui/p_stylebox.h"

TManager* manager = nullptr;

// --- the tab set ---

TprojComponents::TprojComponents(plat::Control* aowner, TManager* owner) : TqvTabPage(aowner) {
    // onTab is emptied while the pages are built, because adding or selecting a tab could
    // otherwise call a handler that reaches for pages not yet made.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    aboutP = new TprojAboutTabs(tabs);
    aboutT = add(os->wd("project", "About"));
    aboutT->setPage(aboutP);
    layersP = new TlayersPage(tabs, owner);
    layersT = add(os->wd("project", "Layers"));
    layersT->setPage(layersP);
    styleP = new Tstyleeditor(tabs);
    styleP->setcap(os->wd("project", "The project style set"));
    styleP->onChanged = [this](TObject*) {
        if (fproject && fproject->fmap) fproject->fmap->setChanged(true);
    };
    styleT = add(os->wd("project", "Style set"));
    styleT->setPage(styleP);
    gazP = new TgazPage(tabs);
    gazT = add(os->wd("navigate", "Gazetteers"));
    gazT->setPage(gazP);
    unitP = new TUnitTabs(tabs);
    unitP->onProjection = [this](TObject* s) { doClick(s); };
    unitsT = add(os->wd("project", "Units"));
    unitsT->setPage(unitP);
    tabs->setSel(layersT);
}

void TprojComponents::setproject(Tproject* project) {
    fproject = project;
    aboutP->setProj(project);
    // Copied here and not in the constructor, because TManager assigns onsizeforPage after this
    // object is built. It comes before clear and setproject so that the layers page already has it
    // while loading.
    layersP->onSizeForPage = onsizeforPage;
    layersP->clear();
    layersP->setproject(project);
    // Without a project or a map the style and gazetteer pages get null. Otherwise they get
    // pointers into the map, not objects of their own.
    Tmap* map = project ? project->fmap : nullptr;
    unitP->setProj(project);
    styleP->setSsr(map ? map->ssr.get() : nullptr);
    gazP->setGaz(map ? &map->gaz : nullptr);
}

void TprojComponents::doClick(TObject* sender) {
    if (sender == unitP) {
        if (fproject && fproject->fmap && fproject->fmap->LL) {
            // The parameters go back unchanged: the call to setP is what matters here, and the map
            // is then marked changed for the next refresh.
            const TProjParams p = fproject->fmap->LL->getP();
            fproject->fmap->LL->setP(p);
            fproject->fmap->setChanged(true);
        }
        return;
    }
    auto* tab = dynamic_cast<Ttab*>(sender);
    if (!tab) return;
    // The About pages are filled again each time their tab is reported, so they follow edits made
    // on other pages.
    if (tab == aboutT) aboutP->setProj(fproject);
    if (!onsizeforPage) return;
    // The layers page was given the same callback in setproject and asks for its size itself; the
    // other tabs are reported directly.
    if (tab == layersT)
        layersP->doSizeForPage();
    else
        onsizeforPage(tab);
}

// --- the window ---

TManager::TManager(plat::Control* owner) : TqvDialogue(owner) {
    manager = this;
    bottomy = os->gp(TmanagerRules::bottomBand);
    setCaption(os->wd("project", "Project manager"));
    ProjComponents = new TprojComponents(this, this);
    ProjComponents->onsizeforPage = [this](Ttab* tab) { doSizeForPage(tab); };
    flayMan = ProjComponents->layersP->layerMan;
    // Before another tab is selected the height returns to the standard one, 500 + 28 = 528 before
    // scaling. Width and left edge are left to doSizeForPage.
    ProjComponents->tabs->onPreSelect = [this](TObject*) {
        const int h = os->gp(TmanagerRules::height) + bottomy;
        if (height() != h) setBounds(boundsRect().left, boundsRect().top, width(), h);
    };
    refreshBut = new TQVbutton(this);
    refreshBut->setCaption(os->wd("project", "Refresh map"));
    refreshBut->onClick = [this](TObject* s) { doClick(s); };
    OKbut = new TQVbutton(this);
    OKbut->setCaption(os->wd("general", "OK"));
    OKbut->onClick = [this](TObject* s) { doClick(s); };
    SaveBut = new TQVbutton(this);
    SaveBut->setCaption(os->wd("project", "Save project"));
    SaveBut->onClick = [this](TObject* s) { doClick(s); };
    bSet types;
    types.set(17);
    saveAsBut = new TsaveFileButton(this, "projects", 17, types);
    saveAsBut->setCaption(os->wd("project", "Save project as") + "..");
    saveAsBut->onResult = [this](TObject*) { saveAs(saveAsBut->filename()); };
    setVisible(false);
    setBounds(os->gp(100), os->gp(60), os->gp(TmanagerRules::width), os->gp(TmanagerRules::height) + bottomy);
}

TManager::~TManager() {
    // The global is cleared just when it still points here, so a window made later keeps its place
    // in it.
    if (manager == this) manager = nullptr;
}

// The old tab is forgotten so that the next showing does not size for it. The raised counter keeps
// tabs reported during loading from resizing the window, though doSizeForPage still remembers the
// last of them.
void TManager::setproject(Tproject* project) {
    fproject = project;
    lastTab = nullptr;
    ++repressSize;
    ProjComponents->setproject(project);
    --repressSize;
}

void TManager::showPage(int code) {
    TprojComponents& c = *ProjComponents;
    switch (TmanagerRules::pageOf(code)) {
    case TmanagerPage::layers: c.tabs->setSel(c.layersT); break;
    case TmanagerPage::styleSet: c.tabs->setSel(c.styleT); break;
    case TmanagerPage::units: c.tabs->setSel(c.unitsT); break;
    case TmanagerPage::gazetteers: c.tabs->setSel(c.gazT); break;
    case TmanagerPage::liveLayer:
    case TmanagerPage::liveActions:
        // Both live codes go through the layers page and row 0 of its list. The buttons are
        // updated after the row changes, and code 15 then also selects the inner Actions tab.
        c.tabs->setSel(c.layersT);
        flayMan->listBox->setItemIndex(0);
        flayMan->updateButtons();
        if (TmanagerRules::pageOf(code) == TmanagerPage::liveActions) {
            TlivePage& live = *flayMan->livepage;
            live.tabs->setSel(live.actT);
        }
        break;
    case TmanagerPage::keep: break;
    }
}

void TManager::showstyle(const std::string& id) {
    showPage(3);
    ProjComponents->styleP->edit(id);
    showManager();
}

void TManager::livelayerchanged() { flayMan->livepage->livelayerChanged(); }

void TManager::reenter() {
    if (lastTab) doSizeForPage(lastTab);
}

void TManager::setView() {
    if (fproject) ProjComponents->aboutP->metaP->setProj(fproject);
}

void TManager::refreshMap() { doClick(refreshBut); }

Ttabs* TManager::getTabs() const { return ProjComponents->tabs; }

void TManager::doSizeForPage(Ttab* tab) {
    // Remembered before the test below, so a tab reported while sizing is held back can still be
    // applied later by showManager or reenter.
    lastTab = tab;
    if (!tab || repressSize > 0 || repressSize2 > 0) return;
    log("dosizeforpage " + std::to_string(tab->id) + " " + std::to_string(repressSize));
    const plat::Rect b = boundsRect();
    const TwindowPlace place =
        TmanagerRules::placeFor(tab->id, b.left, plat::screenRect().width(), os->gp(TmanagerRules::width), 180);
    // Bounds that already fit are left alone; layout below runs in either case, so the children
    // are placed even when the window did not move.
    if (place.width != b.width() || place.left != b.left) setBounds(place.left, b.top, place.width, b.height());
    // The live layer and the layer set-up each have a data page whose tab carries this id.
    // Comparing the tab pointers finds the page that was opened, and just that one updates its
    // link.
    if (tab->id == TmanagerRules::attributeTab)
        for (TlayDataPage* data : {flayMan->livepage->dataP, flayMan->layerSetup->dataP})
            if (tab == data->inT) data->inPage->UpdateLink();
    layout();
}

void TManager::showManager() {
    if (lastTab) doSizeForPage(lastTab);
    if (fproject && fproject->fmap) fproject->fmap->setChanged(false);
    // A project without a file name has nowhere to be saved to, which leaves "Save project as" as
    // its way to a file.
    SaveBut->setEnabled(fproject && !fproject->fname.empty());
    setVisible(true);
    bringToFront();
    std::weak_ptr<bool> alive = alive_;
    // One millisecond later doClick(this) reaches its last branch, which updates the layer list
    // and the style page after the window has been shown.
    new TDelayedEvent(1, [this, alive](TObject*) {
        if (alive.lock()) doClick(this);
    });
    if (onUndo) onUndo(nullptr);
    flayMan->livepage->fileP->updateButtons();
}

void TManager::doFlight() {
    if (onClosed) onClosed(this);
}

void TManager::doRefresh() {
    Tmap* map = fproject ? fproject->fmap : nullptr;
    // Tested again here because the flag may have been cleared during the delay after "OK". The
    // view is redrawn just for fVchanged, while onRefresh runs for any change. Clearing the flags
    // last makes a second call do nothing.
    if (map && map->fchanged) {
        if (map->fVchanged && fproject->onRedraw) fproject->onRedraw(this);
        if (onRefresh) onRefresh(this);
        map->setChanged(false);
    }
}

void TManager::doClick(TObject* sender) {
    std::weak_ptr<bool> alive = alive_;
    // Unlike doRefresh, this redraws whether or not anything is marked changed, and it also saves
    // the project to its temporary copy.
    if (sender == refreshBut) {
        if (fproject && fproject->onRedraw) fproject->onRedraw(this);
        if (onRefresh) onRefresh(this);
        if (fproject && fproject->fmap) fproject->fmap->setChanged(false);
        if (fproject) fproject->saveToTemp();
    } else if (sender == OKbut) {
        setVisible(false);
        doFlight();
        if (fproject && fproject->fmap && fproject->fmap->fchanged)
            new TDelayedEvent(10, [this, alive](TObject*) {
                if (alive.lock()) doRefresh();
            });
        log("TManager okbut clicked");
    } else if (sender == SaveBut) {
        if (fproject && !fproject->fname.empty()) fproject->saveToFile(fproject->fname);
    } else if (sender == this) {
        // Updating the list can report tabs, and the counter stops those reports from resizing the
        // window.
        ++repressSize;
        flayMan->update();
        --repressSize;
        flayMan->listBox->invalidate();
        ProjComponents->styleP->doReenter();
    }
}

void TManager::saveAs(const std::string& filename) {
    if (!fproject || filename.empty()) return;
    // The recent entry and "last project" follow a save that succeeded.
    if (!fproject->saveToFile(filename)) return;
    if (recent) recent->add("projects", filename);
    if (preferences) preferences->write("last project", filename);
    SaveBut->setEnabled(true);
    if (onCaption) onCaption("Quorvale -  " + filename);
}

void TManager::layout() {
    if (repressSize2 > 0) return;
    // At scale 1 a window of 640 by 528 puts the bottom buttons at y = 528 - 28 + 4 = 504, with
    // "OK" at x = 556. The tab set takes the 500 above the band, and max keeps its height at least
    // 1 in a very low window.
    const int w = width(), h = height(), b = bottomy;
    const int rw = os->gp(90);
    refreshBut->setBounds(w - rw - os->gp(1), os->gp(1), rw, os->gp(17));
    const int y = h - b + os->gp(4), bh = os->gp(20), bw = os->gp(100);
    OKbut->setBounds(w - os->gp(4) - os->gp(80), y, os->gp(80), bh);
    SaveBut->setBounds(os->gp(4), y, bw, bh);
    saveAsBut->setBounds(os->gp(4) + bw + os->gp(8), y, bw + os->gp(20), bh);
    ProjComponents->setBounds(0, 0, w, std::max(1, h - b));
}

void TManager::Resize() {
    TqvForm::Resize();
    layout();
}

void TManager::Closing() {
    TqvForm::Closing();
    std::weak_ptr<bool> alive = alive_;
    // onClosed is called from a later event and not from inside the closing itself.
    new TDelayedEvent(10, [this, alive](TObject*) {
        if (alive.lock()) doFlight();
    });
}

void TManager::KeyUp(int& key, plat::ShiftState shift) {
    // This redraws the project without calling onRefresh or clearing the changed flags. The key
    // goes on to the base class whether or not it was used.
    if (key == 'R' && (shift & plat::ssCtrl) && fproject && fproject->onRedraw) fproject->onRedraw(this);
    TqvDialogue::KeyUp(key, shift);
}
