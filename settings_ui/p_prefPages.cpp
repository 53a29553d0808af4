/*
 * Puts the settings pages on screen, each passing what the user does to a state object and filling
 * its controls from that state again. Their layout methods do more than place controls: the server
 * page reloads its values there, the language page fills its list the first time, and the template
 * page redraws its preview bitmap. The units pages work on records handed in from outside, either
 * the dialog's or those of a project's map. Guards keep a page's own loading from being taken for
 * user input.
 */
#include "settings_ui/p_prefPages.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "geometry/i_LL.h"
#include "layout/p_pagePreview.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster/p_LatLong_panel.h"

namespace {

bSet typesOf(std::initializer_list<int> codes) {
    bSet types;
    for (int c : codes) types.set(c);
    return types;
}

// The connection string's memo, telling every change.
class TconnectionMemo : public Tmemo {
public:
    using Tmemo::Tmemo;
    std::function<void()> onText;

protected:
    // The base handles the change first, so the callback runs after the memo has done its own
    // work.
    void Changed() override {
        Tmemo::Changed();
        if (onText) onText();
    }
};

}  // namespace

// ---------------------------------------------------------------- units

TunitsPage::TunitsPage(plat::Control* aowner) : TprefPage(aowner), state(*units) {
    for (std::size_t r = 0; r < unitsRows().size(); ++r) {
        // The lists start empty and are filled by setUnits. The row number is captured by value,
        // so each handler keeps its own row after the loop has moved on.
        TcomboBox* c = combo({}, [this, r](int i) { state.choose(static_cast<int>(r), i); });
        caption(c, os->wd("units", unitsRows()[r].caption));
        rows.push_back(c);
    }
}

// The state must take the record before the loop, which asks it for every item text and index.
// Items go in ahead of the index, since the index refers to them.
void TunitsPage::setUnits(TunitsRec* rec, bool isProjectMap) {
    state.setUnits(rec, isProjectMap);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> items;
        for (std::size_t i = 0; i < unitsRows()[r].items.size(); ++i)
            items.push_back(state.itemText(static_cast<int>(r), static_cast<int>(i)));
        rows[r]->setItems(items);
        rows[r]->setItemIndex(state.itemIndex(static_cast<int>(r)));
    }
}

void TunitsPage::layout() {
    int y = os->gp(16);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows with decimals get a narrow box. At a scale of 1 the rows start at 16, 44, 72 and so
        // on, 28 apart and 20 high.
        rows[r]->setBounds(os->gp(200), y, os->gp(unitsRows()[r].decimals ? 50 : 170), os->gp(20));
        y += os->gp(28);
    }
}

TUnitTabs::TUnitTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    // Keeps the tab handler empty while tabs are added, because the first one selects itself at
    // that moment, when the members for the later pages are not yet set.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    LatLongP = new TprojPanel(tabs);
    add(os->wd("units", "Projection"))->setPage(LatLongP);
    unitP = new TunitsPage(tabs);
    add(os->wd("units", "Displayed units"))->setPage(unitP);
    // Looks onProjection up at each change, so the owner can set it after this constructor has
    // run.
    LatLongP->onChange = [this](TObject* s) {
        if (onProjection) onProjection(s);
    };
}

void TUnitTabs::doClick(TObject*) {}

void TUnitTabs::bind(TunitsRec* rec, TProjParams* pp) {
    unitP->setUnits(rec, false);
    LatLongP->setPP(pp);
}

// Without a project or a map only fproject changes, and both pages keep the records they had.
// Otherwise they are given the addresses of the map's own units and projection, so no copy is made
// here.
void TUnitTabs::setProj(Tproject* value) {
    fproject = value;
    Tmap* map = fproject ? fproject->fmap : nullptr;
    if (!map) return;
    unitP->setUnits(&map->units, true);
    LatLongP->setPP(&map->LL->getP());
    LatLongP->setenabled(true);
}

// ---------------------------------------------------------------- data servers

TserverPage::TserverPage(plat::Control* aowner, TQVini& ini) : TprefPage(aowner), state(ini) {
    using F = TserverState;
    const struct {
        F::Field field;
        const char* caption;
    } shown[] = {{F::myServer, "MySQL server"},     {F::myUser, "MySQL user"},     {F::myPort, "MySQL port"},
                 {F::myPassword, "MySQL password"}, {F::msServer, "MSSQL server"}, {F::msUser, "MSSQL user"},
                 {F::msPassword, "MSSQL password"}};
    for (const auto& s : shown) {
        Tedit* e = edit([this, f = s.field](const std::string& t) {
            // Text that load puts into an edit must not go back to the state as if it had been
            // typed.
            if (!loading_) state.set(f, t);
        });
        caption(e, os->wd("data", s.caption));
        edits[s.field] = e;
    }
    edits[F::myPassword]->setPasswordMode(true);
    edits[F::msPassword]->setPasswordMode(true);
    authBox = box("MSSQL: " + os->wd("data", "use Windows authentication"), [this](bool on) {
        state.setAuthentication(on);
        enable();
    });
    auto* memo = new TconnectionMemo(this);
    // Beyond storing the text, this handler calls enable, since what may be edited is asked of the
    // state again after each change of the connection string.
    memo->onText = [this, memo] {
        if (loading_) return;
        state.set(TserverState::msConnection, memo->text());
        enable();
    };
    msConnectEdit = memo;
    caption(msConnectEdit, "MSSQL " + os->wd("data", "connection string"), Side::top);
}

// The flag covers the whole transfer from state to controls and is cleared before enable runs. A
// control filled outside this span would report its text as the user's.
void TserverPage::load() {
    loading_ = true;
    state.load();
    for (int i = 0; i < TserverState::kFields; ++i)
        if (edits[static_cast<std::size_t>(i)]) edits[static_cast<std::size_t>(i)]->settext(state.value(TserverState::Field(i)));
    authBox->setchecked(state.authentication());
    // This runs at every resize, so the memo is touched only when its text really differs.
    if (msConnectEdit->text() != state.value(TserverState::msConnection))
        msConnectEdit->setText(state.value(TserverState::msConnection));
    loading_ = false;
    enable();
}

// The repaint is needed because the page draws the edits' captions, in grey or black after their
// enabled state.
void TserverPage::enable() {
    using F = TserverState;
    authBox->setEnabled(state.authEnabled());
    edits[F::msServer]->setenabled(state.serverEnabled());
    edits[F::msUser]->setenabled(state.userEnabled());
    edits[F::msPassword]->setenabled(state.userEnabled());
    invalidate();
}

void TserverPage::layout() {
    using F = TserverState;
    // The constructor loads nothing, so the values first arrive here; each later resize reads them
    // afresh.
    load();
    // The edits take the width right of the caption column, but never less than 40 scaled pixels,
    // so a narrow page cannot give them a negative width.
    const int left = os->gp(200), w = std::max(os->gp(40), width() - left - os->gp(4));
    int y = os->gp(8);
    for (F::Field f : {F::myServer, F::myUser, F::myPort, F::myPassword}) {
        edits[f]->setBounds(left, y, w, os->gp(20));
        y += os->gp(24);
    }
    // Hidden controls are still loaded and enabled with the others; their captions vanish with
    // them, as the base page skips those of hidden controls.
    for (F::Field f : {F::msServer, F::msUser, F::msPassword}) edits[f]->setVisible(false);
    authBox->setVisible(false);
    // At a scale of 1, y is 8 + 4 * 24 = 104 after the four rows, and top becomes 128. The last
    // edit ends at 100, which leaves 28 pixels for the caption above the memo.
    const int top = y - os->gp(24) + os->gp(48);
    msConnectEdit->setBounds(os->gp(4), top, width() - os->gp(8), std::max(os->gp(20), height() - top - os->gp(4)));
}

// ---------------------------------------------------------------- language

TlanguagePage::TlanguagePage(plat::Control* aowner)
    : TprefPage(aowner), state(*preferences, os->basedir(), os->configdir()) {
    listBox = new TlistBox(this);
    listBox->onClick = [this](TObject*) { state.choose(listBox->itemIndex()); };
    caption(listBox, os->wd("preferences", "Available languages"), Side::top);
    openBut = new TopenFileButton(this, "language", 20, typesOf({20}));
    openBut->setCaption(os->wd("project", "Import language file"));
    openBut->onResult = [this](TObject*) {
        // The list is renewed only when the import reports success; otherwise it stays as it was.
        if (state.import(openBut->filename())) listBox->setItems(state.names());
    };
    saveBut = new TsaveFileButton(this, "language", 20, typesOf({20}));
    saveBut->setCaption(os->wd("project", "Create language file"));
    saveBut->onResult = [this](TObject*) { state.create(saveBut->filename()); };
}

// The state collects the languages first, then the list shows their names, and last the chosen row
// is marked, which needs the names in place.
void TlanguagePage::fill() {
    state.fill();
    listBox->setItems(state.names());
    listBox->setItemIndex(state.chosen());
    filled_ = true;
}

void TlanguagePage::layout() {
    // Filled once, at the first layout, so that later resizes do not rebuild the list and reset
    // its selection.
    if (!filled_) fill();
    listBox->setBounds(os->gp(200), os->gp(20), os->gp(250), os->gp(150));
    openBut->setBounds(os->gp(200), os->gp(174), os->gp(250), os->gp(20));
    saveBut->setBounds(os->gp(200), os->gp(198), os->gp(250), os->gp(20));
}

// ---------------------------------------------------------------- layout

TLayoutPage::TLayoutPage(plat::Control* aowner) : TprefPage(aowner), pp(std::make_unique<TPagePreview>()) {
    chooseBut = new TopenFileButton(this, "templates", 185, typesOf({17, 185}));
    chooseBut->files.withclear = true;
    chooseBut->setCaption(os->wd("printing", "Choose page template"));
    // The file name may come back empty, as the button offers clearing; loadPreview then drops the
    // picture.
    chooseBut->onResult = [this](TObject*) {
        state.choose(chooseBut->filename());
        loadPreview();
        invalidate();
    };
    caption(chooseBut, os->wd("printing", "Choose a page template to use with all new projects"), Side::top);
}

TLayoutPage::~TLayoutPage() = default;

void TLayoutPage::setIni(TQVini* ini) {
    state.setIni(ini);
    loadPreview();
    invalidate();
}

// Follows the page's current size, so a very small page gives a box of zero or negative width or
// height. Users of the box have to test for that.
plat::Rect TLayoutPage::previewBox() const {
    return {os->gp(16), os->gp(60), width() - os->gp(16), height() - os->gp(16)};
}

// Clearing comes first, so that no part of the former template remains when the new choice is
// empty.
void TLayoutPage::loadPreview() {
    pp->clear();
    if (!state.file().empty()) pp->load(state.file());
    redrawPreview();
}

void TLayoutPage::redrawPreview() {
    if (state.file().empty()) {
        bm.reset();
        return;
    }
    const plat::Rect box = previewBox();
    // In a box this small the earlier bitmap, if there is one, is kept and Paint scales it down.
    if (box.width() <= 100 || box.height() <= 100) return;
    if (!bm) bm = std::make_unique<plat::Bitmap>();
    bm->setSize(box.width(), box.height());
    plat::Canvas c(*bm);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(dlgColour);
    c.fillRect({0, 0, box.width(), box.height()});
    pp->sb.backcolour = dlgColour;
    // The template gets 12 pixels less than the bitmap's height, so the lowest rows keep the plain
    // dialog colour.
    pp->draw(c, {0, 0, box.width(), box.height() - 12});
}

void TLayoutPage::layout() {
    chooseBut->setBounds(os->gp(8), os->gp(20), os->gp(200), os->gp(20));
    redrawPreview();
}

void TLayoutPage::Paint(plat::Canvas& canvas) {
    // The base fills the whole page, so the file name and the preview have to be drawn after it.
    TprefPage::Paint(canvas);
    if (!state.file().empty())
        canvas.textOut(chooseBut->boundsRect().left, chooseBut->boundsRect().bottom + 2, os->ExtractFileName(state.file()));
    if (!bm || bm->width() < 1 || bm->height() < 1) return;
    // scaled with its aspect kept into the box, which may have changed since it was drawn
    const plat::Rect box = previewBox();
    // The smaller ratio wins, so the picture fits both ways: a bitmap of 608 by 324 in a box of
    // 304 by 324 gives 0.5 and 1, and is drawn 304 by 162. The test above rules out a division by
    // zero, and the one below stops when the box has shrunk to nothing.
    const double f = std::min(static_cast<double>(box.width()) / bm->width(), static_cast<double>(box.height()) / bm->height());
    if (!(f > 0)) return;
    const int w = static_cast<int>(bm->width() * f), h = static_cast<int>(bm->height() * f);
    canvas.stretchDraw({box.left, box.top, box.left + w, box.top + h}, *bm, {0, 0, bm->width(), bm->height()},
                       plat::stretchHalftone);
}
