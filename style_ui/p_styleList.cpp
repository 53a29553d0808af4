// The "Style list" tab's controls over its state.
#include "style_ui/p_styleList.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_filepicker.h"
#include "controls/i_menu.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "platform/shell.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"
#include "style/i_style.h"
#include "style/i_stylesetman.h"
#include "style_ui/p_stl3import.h"
#include "style_ui/p_styleImport.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_styleRows.h"
#include "style_ui/p_styleSource.h"

namespace {

// Turns clicks, searches, menus and imports into calls on the list state and then mirrors that
// state back into the controls. Handlers change the state first; showState then refreshes rows,
// buttons and the edit tab, and selectionChanged additionally rebinds the style editor to the
// record now edited. While showRows writes to the list boxes, syncing_ is set, so the handlers
// that test it ignore the events this causes. The list and the number column show the same rows,
// so a row index means the same style in both.
constexpr int importDefaultSet = 99, importChosenDefault = 98, importChosenFile = 97, importFile = 1;
// A picked file of this type goes to importOlder with its own dialog, not to state.importSet.
constexpr int kOlderStyles = 23;
constexpr int exportDefaultSet = 99, exportSelected = 98, exportFile = 1;
// Private message with which a right click defers renumbering; WndProc picks it out and passes all
// others to the base class.
constexpr unsigned kRenumberMessage = 0x8A01;  // wParam: the row right-clicked

std::string nameOf(const Tstylerec* rec) { return Tos::ReadS(&rec->a, "name", ""); }

}  // namespace

Tstylesetedit::Tstylesetedit(plat::Control* aowner)
    : TqvControl(aowner),
      list(new TlistBox(this)),
      numList(new TlistBox(this)),
      findEdit(new Tedit(this)),
      numEdit(new Tedit(this)) {
    // Makes a button with a translated caption; run is moved into the click handler, so it lives
    // as long as that handler.
    const auto button = [this](const std::string& caption, std::function<void()> run) {
        auto* b = new Tbutton(this);
        b->setCaption(os->wd("styles", caption));
        b->onClick = [run = std::move(run)](plat::Object*) { run(); };
        return b;
    };
    newBut = button("New style", [this] {
        TQVmenu menu(nullptr);
        // The numbers are the style types themselves, so the chosen menu id can go straight to
        // newStyle. 0 is none of these types and therefore free to mean a copy, which is offered
        // only while the state has a model to copy.
        for (const auto& [caption, kind] :
             {std::pair{"Polygon style", 6}, {"Line style", 2}, {"Point style", 1}, {"Text style", 20}})
            menu.add(os->wd("styles", caption), kind);
        if (state.model()) menu.add(state.asCopyCaption(), 0);
        if (!menu.PopUp(*newBut)) return;
        const int kind = Tos::ListID(&menu.items, menu.itemindex());
        if (kind == 0) newCopy(); else newStyle(kind);
    });
    delbut = button("Delete style", [this] {
        state.deleteSelection();
        selectionChanged();
    });
    // Copying leaves the selection and the edited record alone, so refreshing the controls is
    // enough. Delete, cut, paste and the moves go through selectionChanged, since the style editor
    // may need another record.
    copybut = button("Copy selection", [this] {
        state.copySelection();
        showState();
    });
    cutBut = button("Cut selection", [this] {
        state.cutSelection();
        selectionChanged();
    });
    pasteBut = button("Paste", [this] {
        state.paste();
        selectionChanged();
    });
    upBut = button("Move style up", [this] {
        state.moveUp();
        selectionChanged();
    });
    downBut = button("Move style down", [this] {
        state.moveDown();
        selectionChanged();
    });
    importBut = button("Import styles", [this] { pickImport(); });
    exportBut = button("Export styles", [this] { pickExport(); });
    const auto box = [this](const std::string& caption, bool checked, std::function<void(bool)> run) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("styles", caption));
        b->setchecked(checked);
        b->onClick = [b, run = std::move(run)](plat::Object*) { run(b->checked()); };
        return b;
    };
    polyBox = box("Show polygon styles", true, [this](bool on) { state.showKind(6, on), showState(); });
    lineBox = box("Show line styles", true, [this](bool on) { state.showKind(2, on), showState(); });
    pointBox = box("Show point styles", true, [this](bool on) { state.showKind(1, on), showState(); });
    textBox = box("Show text styles", true, [this](bool on) { state.showKind(20, on), showState(); });
    alphaBox = box("Sort alphabetically", false, [this](bool on) { state.setSortByName(on), showState(); });
    typeBox = box("Sort by type", false, [this](bool on) { state.setSortByType(on), showState(); });
    catBox = box("Sort by category", false, [this](bool on) { state.setSortByCategory(on), showState(); });
    // The stored preference decides whether the search fields and the number column are shown;
    // without an entry they are hidden.
    withOptions = settings()->readString("preferences", "with style search", "no") == "yes";
    // Resize does the switching: it shows or hides the two search fields, moves the list, and
    // through showRows shows or hides the number column.
    findBox = box("Show search options", withOptions, [this](bool on) {
        withOptions = on;
        settings()->writestring("preferences", "with style search", Tos::BoolAsStr(on));
        Resize();
        invalidate();
    });
    // The name and number searches exclude each other: text typed in one field becomes the state's
    // search and the other field is emptied.
    findEdit->onChange = [this](plat::Object*) {
        if (syncing_) return;
        state.setNameSearch(findEdit->gettext());
        numEdit->settext("");
        showState();
    };
    numEdit->onChange = [this](plat::Object*) {
        if (syncing_) return;
        state.setNumberSearch(numEdit->gettext());
        findEdit->settext("");
        showState();
    };
    list->setMultiSelect(true);
    ownerDrawStyleRows(*list);
    ownerDrawNumberRows(*numList, *list);
    list->onClick = [this](plat::Object*) { rowsClicked(*list); };
    numList->onClick = [this](plat::Object*) { rowsClicked(*numList); };
    for (TlistBox* rows : {list, numList}) {
        rows->onDblClick = [this, rows](TObject*) { doubleClicked(*rows); };
        // Each list passes its top row to the other, so a number stays level with its style while
        // either is scrolled.
        rows->onScroll = [this, rows](TObject*) {
            (rows == list ? numList : list)->setTopIndex(rows->topIndex());
        };
        // The list box's own handling of the release (a right click unticks a row) follows
        // this: the renumbering waits for the event loop, so that the row it selects stays so.
        rows->onMouseUp = [this, rows](plat::Object*, plat::MouseButton button, plat::ShiftState, int x, int y) {
            if (button != plat::MouseButton::Right) return;
            const int row = rows->itemAtPos(x, y);
            if (row >= 0) plat::postMessage(this, kRenumberMessage, row, 0);
        };
    }
    // No set is bound yet, so these commands start disabled; showState later enables them from
    // state.commands().
    for (Tbutton* b : {copybut, cutBut, pasteBut, upBut, downBut}) b->setEnabled(false);
}

Tstylesetedit::~Tstylesetedit() = default;

void Tstylesetedit::setSSR(Tstylesetrec* value) {
    state.setSSR(value);
    findBox->setchecked(withOptions);
    selectionChanged();
}

// Only the controls are refreshed here; the style editor is not rebound, unlike in
// selectionChanged.
void Tstylesetedit::refill() {
    state.refill();
    showState();
}

void Tstylesetedit::showRows() {
    // Selecting rows below can raise click events; with syncing_ set, rowsClicked returns at once
    // instead of writing a half-restored selection back into the state.
    const TscopedValue<bool> quiet(syncing_, true);
    std::vector<TstyleRowItem> rows;
    rows.reserve(state.rows().size());
    for (const TstyleListState::Trow& row : state.rows()) rows.push_back({row.number, row.rec});
    showStyleRows(*list, state.ssr(), rows);
    showNumberRows(*numList, state.ssr(), rows);
    // Only rows whose tick differs from the state are touched, so an unchanged selection causes no
    // calls to setSelected.
    for (int i = 0; i < list->count(); ++i)
        if (list->selected(i) != state.isSelected(i)) list->setSelected(i, state.isSelected(i));
    numList->setItemIndex(state.current());
    // An empty result hides both lists; Paint then draws the "No styles found" box where the list
    // was. The number column also needs the search options.
    list->setVisible(!rows.empty());
    numList->setVisible(!rows.empty() && withOptions);
}

void Tstylesetedit::showState() {
    showRows();
    const TstyleListCommands c = state.commands();
    delbut->setEnabled(c.del);
    delbut->setCaption(deleteCaption(c));
    // The caption depends on what would be deleted, so the button is set back to the width of
    // newBut to stay in line with its column.
    delbut->setBounds(delbut->boundsRect().left, delbut->boundsRect().top, newBut->width(), delbut->height());
    copybut->setEnabled(c.copy);
    cutBut->setEnabled(c.cut);
    pasteBut->setEnabled(c.paste);
    upBut->setEnabled(c.up);
    downBut->setEnabled(c.down);
    // itemtab may be unset. When nothing can be edited its tab is greyed and loses the style name,
    // which selectionChanged puts back once there is an edited record.
    if (itemtab) {
        itemtab->grayed = !c.editTab;
        if (!c.editTab) itemtab->dynaCaption.clear();
        itemtab->tabs()->redrawtabs();
    }
    invalidate();
}

// The editor is given the record even when it is null, which unbinds the style shown before. The
// name comes last, after showState has settled whether the tab may carry one.
void Tstylesetedit::selectionChanged() {
    showState();
    Tstylerec* rec = state.edited();
    if (item) item->setSR(rec);
    if (rec) changeName(nameOf(rec));
}

void Tstylesetedit::doubleClicked(TlistBox& rows) {
    // The window system's double click: the release after it makes no click of the list's.
    const int row = rows.currentIndex();
    if (row < 0) return;
    state.click(row);
    selectionChanged();
    if (onOpenItem && state.edited()) onOpenItem();
}

// The number column selects a single row, while the list hands over its whole multiple selection
// together with its current row. A click with Shift held also opens the style, provided the state
// then has one being edited.
void Tstylesetedit::rowsClicked(TlistBox& from) {
    if (syncing_) return;
    if (&from == numList) {
        state.click(numList->itemIndex());
    } else {
        std::vector<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->selected(i)) rows.push_back(i);
        state.select(rows, list->itemIndex());
    }
    selectionChanged();
    if (plat::isShiftKeyDown() && state.edited() && onOpenItem) onOpenItem();
}

void Tstylesetedit::changeName(const std::string& name) {
    if (!itemtab) return;
    itemtab->dynaCaption = name;
    itemtab->tabs()->redrawtabs();
}

// Opens the first shown row with this number. A style that the kind boxes or a search keep out of
// the rows is not found, and then nothing changes.
void Tstylesetedit::edit(const std::string& id) {
    for (int i = 0; i < static_cast<int>(state.rows().size()); ++i)
        if (state.rows()[static_cast<std::size_t>(i)].number == id) {
            state.click(i);
            selectionChanged();
            if (onOpenItem) onOpenItem();
            return;
        }
}

void Tstylesetedit::newStyle(int obType) {
    state.newStyle(obType);
    selectionChanged();
}

void Tstylesetedit::newCopy() {
    state.newCopy();
    selectionChanged();
}

// The row is selected first, so that state.edited() gives the record the dialog is to change. A
// cancelled dialog keeps that selection but does not report a change; a confirmed one updates the
// state before the rows are drawn again and the owner is told.
void Tstylesetedit::renumber(int row) {
    state.click(row);
    selectionChanged();
    Tstylerec* rec = state.edited();
    if (!rec) return;
    TstyleNum dialog(this);
    if (!dialog.change(*rec)) return;
    state.numbersChanged();
    showState();
    if (onChanged) onChanged(this);
}

void Tstylesetedit::WndProc(plat::Message& message) {
    if (message.msg != kRenumberMessage) return TqvControl::WndProc(message);
    // The rows may have become fewer between posting and handling, so the index is checked again
    // here. With 5 rows, 4 is still accepted and 5 is dropped; negative rows were never posted.
    if (message.wParam < static_cast<std::intptr_t>(state.rows().size())) renumber(static_cast<int>(message.wParam));
}

void Tstylesetedit::pickImport() {
    TQVmenu menu(nullptr);
    menu.add(os->wd("styles", "Import styles from a file"), importFile);
    menu.add(os->wd("styles", "Import selected styles from a style set"), importChosenFile);
    menu.add(os->wd("styles", "Import selected styles from the default style set"), importChosenDefault);
    menu.add(os->wd("styles", "Import the default style set"), importDefaultSet);
    if (!menu.PopUp(*importBut)) return;
    const int command = Tos::ListID(&menu.items, menu.itemindex());
    // Choosing single styles has its own dialog and working copy, so both of these commands leave
    // here; only whole-set imports go on below.
    if (command == importChosenFile || command == importChosenDefault) return importChosen(command == importChosenFile);
    std::string file;
    // Only this command asks for a file; importing the default set leaves the name empty and goes
    // straight to importSet.
    if (command == importFile) {
        TfilePicker picker(this);
        bSet types;
        for (const int t : {1, 17, kOlderStyles, 27, 181}) types.set(t);
        picker.setF(types);
        picker.setDef(181);
        if (!picker.open("styles")) return;
        file = picker.filename();
        if (os->getFileType(file) == kOlderStyles) return importOlder(file);
    }
    // The controls and the editor are refreshed only when the state reports that the import took
    // place.
    if (state.importSet(file)) selectionChanged();
}

void Tstylesetedit::importChosen(bool fromFile) {
    if (!state.ssr()) return;
    // Owns a set read from a file. The dialog only borrows it through ssr2, so it is declared
    // before the dialog and thus outlives it; the default set belongs to the style manager and is
    // not owned here.
    std::unique_ptr<Tstylesetrec> read;
    Tstylesetrec* from = styleman->styleSetMan->defaultSSR;
    std::string file;
    if (fromFile) {
        TfilePicker picker(this);
        bSet types;
        for (const int t : {1, 17, 181}) types.set(t);
        picker.setF(types);
        picker.setDef(181);
        if (!picker.open("styles")) return;
        file = picker.filename();
        // A file cannot be its own source, and that is reported. The check further down catches
        // the same case for the default set, when that is the one being edited, and ends quietly,
        // as it does when no source was obtained.
        if (file == state.ssr()->fileName()) return reportError(os->wd("styles", "You cannot import a file into itself"));
        read = readStyleSource(file);
        from = read.get();
    }
    if (!from || from == state.ssr()) return;
    TstyleImport page(this, 0);
    page.state.ssr = state.ssr();
    page.state.ssr2 = from;
    page.state.sourceName = file;
    if (!page.execute(importBut)) return;
    // Confirming has handed the dialog's working copy to the edited set, so the state must catch
    // up with the new contents before selectionChanged reads rows and the edited record from it.
    state.replaced();
    selectionChanged();
}

// The import dialog writes into the edited set, so a confirmed one needs the same two steps as
// importChosen: the state first, then the controls and the editor.
void Tstylesetedit::importOlder(const std::string& file) {
    Tstl3import page(this);
    page.state.target = state.ssr();
    if (!page.display(file)) return;
    state.replaced();
    selectionChanged();
}

void Tstylesetedit::pickExport() {
    TQVmenu menu(nullptr);
    menu.add(os->wd("styles", "Export styles to a file"), exportFile);
    menu.add(os->wd("styles", "Export selected styles"), exportSelected);
    menu.add(os->wd("styles", "Save as default style set"), exportDefaultSet);
    if (!menu.PopUp(*exportBut)) return;
    const int command = Tos::ListID(&menu.items, menu.itemindex());
    // The default set needs no file name, so this command finishes before the picker is opened.
    if (command == exportDefaultSet) {
        state.exportSet("");
        return;
    }
    TfilePicker picker(this);
    bSet types;
    for (const int t : {27, 181}) types.set(t);
    picker.setF(types);
    picker.setDef(181);
    // The target is asked for before any styles are chosen; cancelling here ends both remaining
    // commands with nothing written.
    if (!picker.save("export styles")) return;
    if (command != exportSelected) {
        state.exportSet(picker.filename());
        return;
    }
    // Collects the chosen styles in an empty temporary set, the destination of the export dialog.
    // It is written to the file only on confirmation.
    Tstylesetrec chosen;
    TstyleImport page(this, 10);
    page.state.ssr = state.ssr();
    page.state.ssr2 = &chosen;
    if (page.execute(exportBut)) chosen.savetofile(picker.filename());
    // The temporary set ends with this method, so its change mark is taken off whether or not the
    // dialog was confirmed.
    chosen.changed = false;
}

void Tstylesetedit::Resize() {
    const std::vector<Tbutton*> buttons = {newBut, delbut, copybut, cutBut, pasteBut, upBut, downBut};
    const std::vector<TcheckBox*> kinds = {polyBox, lineBox, pointBox, textBox}, sorts = {alphaBox, typeBox, catBox};
    // One width serves the whole left column: the widest button or check box. Buttons count with
    // their current width, which after a first pass is the column's own, so a later pass does not
    // make the column narrower.
    int a = 0;
    for (Tbutton* b : buttons) a = std::max(a, b->width());
    for (Tbutton* b : {importBut, exportBut}) a = std::max(a, b->width());
    for (TcheckBox* b : kinds) a = std::max(a, b->NaturalWidth());
    for (TcheckBox* b : sorts) a = std::max(a, b->NaturalWidth());
    const int x = os->gp(4);
    int top = os->gp(4);
    for (Tbutton* b : buttons) {
        b->setBounds(x, top, a, os->gp(20));
        top += os->gp(22);
    }
    top += os->gp(6);
    for (TcheckBox* b : kinds) {
        b->setBounds(x, top, std::max(1, a - os->gp(8)), os->gp(14));
        top += os->gp(18);
    }
    top += os->gp(4);
    for (TcheckBox* b : sorts) {
        b->setBounds(x, top, std::max(1, a - os->gp(8)), os->gp(14));
        top += os->gp(18);
    }
    // These two are placed from the bottom edge: with gp leaving numbers unscaled and a height of
    // 400, export covers 354 to 374 and import 376 to 396.
    exportBut->setBounds(x, height() - os->gp(46), a, os->gp(20));
    importBut->setBounds(x, height() - os->gp(24), a, os->gp(20));
    const int boxWidth = findBox->NaturalWidth();
    findBox->setBounds(width() - boxWidth - os->gp(4), os->gp(2), boxWidth, os->gp(14));
    const int bottom = height() - os->gp(4);
    numEdit->setVisible(withOptions);
    findEdit->setVisible(withOptions);
    if (withOptions) {
        // Example with a = 100, width 600, a box 120 wide and gp unscaled: numbers run from 108 to
        // 168 and the list from there to 596. The name field runs from 238 to 472, 4 short of the
        // search box at 476, and the gap before it holds the "Find" label.
        numEdit->setBounds(a + os->gp(8), os->gp(4), os->gp(60), os->gp(20));
        findEdit->setBounds(a + os->gp(138), os->gp(4), std::max(1, width() - boxWidth - a - os->gp(146)), os->gp(20));
        numList->setBounds(a + os->gp(8), os->gp(26), os->gp(60), std::max(1, bottom - os->gp(26)));
        list->setBounds(a + os->gp(68), os->gp(26), std::max(1, width() - a - os->gp(72)), std::max(1, bottom - os->gp(26)));
    } else {
        list->setBounds(a + os->gp(8), os->gp(20), std::max(1, width() - a - os->gp(12)), std::max(1, bottom - os->gp(20)));
    }
    // Needed for more than the new sizes: showRows is where the number column's visibility follows
    // withOptions.
    showRows();
}

void Tstylesetedit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    // A visible list paints its own rows, so only the "Find" label is added here. A hidden one
    // still has its bounds, and they give the place for the empty box and its message.
    if (list->visible()) {
        if (withOptions) canvas.textOut(findEdit->boundsRect().left - os->gp(30), os->gp(6), os->wd("styles", "Find"));
        return;
    }
    const plat::Rect r = list->boundsRect();
    canvas.setBrushColour(0xFFFFFF);
    canvas.fillRect(r);
    canvas.setPenColour(4210752);
    canvas.rectangle(r);
    canvas.textOut(r.left + 4, r.top + 4, os->wd("styles", "No styles found"));
}
