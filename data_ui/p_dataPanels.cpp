/*
 * Binds one data controller to a table view and a record form, and builds the table widget, the
 * record panel and the table editor window on that binding. A display fills its pending fields
 * (row, column, value, command) and raises an event; the binding reads them, calls the controller
 * and, for a row request, answers through the same fields. The controller's events go back to the
 * table view, while the form is refreshed after each menu command. The read-only flag and the
 * external link must reach the controller before its objects do. Binding a view overwrites the
 * controller's events, so handlers of one's own are set afterwards.
 */
#include "data_ui/p_dataPanels.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_input.h"
#include "controls/i_listbox.h"
#include "controls/i_messages.h"
#include "controls/i_tabs.h"
#include "data_ui/p_dataActionPage.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_selectLive.h"
#include "data_ui/p_selectPages.h"
#include "data_ui/p_tableDialogForms.h"
#include "database/i_sql_core.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "project/p_criteria.h"
#include "project/p_dataLink.h"
#include "project/p_dataLink_icon.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

// File types edited in place or through a copy: drawing, location file, dBase, CSV, SQLite.
bool editable(int type) { return type == 1 || type == 2 || type == 15 || type == 27 || type == 143; }
// Types that need no table name: settable skips setTable for them and the editor gives them no
// tabs. SQLite is editable but absent here, since one of its tables has to be picked first.
bool singleTable(int type) { return type == 1 || type == 2 || type == 15 || type == 27; }
constexpr int kSqlite = 143, kMysql = 138, kMssql = 137;
constexpr TColor kExternalBlue = 15386796;  // the external fields, faded half towards white

// Keeps what lies between the last separator and the last dot: "data/roads.v2.csv" gives
// "roads.v2". Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the name
// starts at the beginning; without a dot it runs to the end.
std::string baseName(const std::string& file) {
    const std::string name = file.substr(file.find_last_of("/\\") + 1);
    return name.substr(0, name.find_last_of('.'));
}

}  // namespace

// --- TdataDisplays ---

void TdataDisplays::setSt(TQVstrTable* view) {
    // A null view only drops the pointer; the controller's events are left as they were. Otherwise
    // the events are wired in both directions, and the row count goes in last, once columns and
    // handlers are in place.
    fst = view;
    if (!view) return;
    ds.onColumnsChanged = [view, this](TObject*) {
        view->setCols(&ds.columns());
        view->doRefreshColumns(nullptr);
    };
    ds.onRowsChanged = [view, this](TObject*) {
        // The new row count travels in pendingrow, the field that holds a row index for the other
        // events.
        view->g->pendingrow = ds.getrows();
        view->doRefreshRows(view->g);
    };
    ds.onEdited = [view](TObject* s) { view->doEdited(s); };
    view->g->protectedColumns = ds.protectedColumns;
    view->fileType = ds.ftype;
    view->setCols(&ds.columns());
    view->onNewRow = [this](TObject* s) { doNewRow(s); };
    view->onNeedRow = [this](TObject* s) { doNeedRow2(s); };
    view->onEdited = [this](TObject* s) { doEdited(s); };
    view->onCommand = [this](TObject* s) { doCommand(s); };
    view->setRows(ds.getrows());
}

void TdataDisplays::setSe(TQVstrEntry* form) {
    fse = form;
    if (!form) return;
    form->onSingleEntry = [this, form](TObject*) { setSe(form); };
    form->onNeedRow = [this](TObject* s) { doNeedRow2(s); };
    form->onEdited = [this](TObject* s) { doEdited(s); };
    form->filetype = ds.ftype;
    form->setCols(&ds.columns());
    // layoutLinked walks the form's fields, so it has to come after setCols.
    if (ds.linked()) layoutLinked(*form);
    form->setRows(ds.getrows());
}

// Separates the record's own fields from those of the linked table. The controller lists the
// internal columns first: with 3 of them, fields 0 to 2 are internal and those from 3 on are
// external. It dereferences dataLink and its source, so it may only be called when ds.linked()
// holds.
void TdataDisplays::layoutLinked(TQVstrEntry& form) {
    TdataLink& link = *ds.dataLink;
    const TsqlCore& ext = *link.sc;
    const int internal = ds.internalColumns();
    form.addTitle("internal data", "")->colour = gridPaint::maroon;
    std::string source = ext.database().substr(ext.database().find_last_of("/\\") + 1);
    // A CSV or dBase source is named by its file alone; another source also shows its table, as in
    // "town.db [roads]".
    if (!ext.table().empty() && ext.kind() != TsourceKind::csv && ext.kind() != TsourceKind::dbase)
        source += " [" + ext.table() + "]";
    TtitleField& title = *form.addTitle("external data", source);
    title.colour = os->selColour;
    title.ic = getic(link);
    const TColor external = Tos::FadeColour(kExternalBlue, gridPaint::white, 50);
    for (int k = 0; k < form.fieldCount(); ++k) {
        TentryField& f = form.field(k);
        Tcolumn& c = *f.column();
        f.isFirst = k == 0 || k == internal;
        if (k < internal) {
            // Of the internal fields only the link field is changed. Its value decides which
            // external record belongs to the object, so it is locked in the column as well as in
            // the field.
            if (c.name != link.intLinkField) continue;
            f.isLink = true;
            c.readOnly = true;
            f.setReadonly(true);
            const plat::Rect b = f.boundsRect();  // room for "Create record" beside it
            f.setBounds(b.left, b.top, b.width(), std::max(b.height(), os->gp(12) + 24));
            ds.intlinkCol = k;
            continue;
        }
        f.colour = external;
        f.fontcolour = gridPaint::blue;
        const bool isLink = c.name == link.extLinkField;
        // The external source counts its columns from 0, so the offset is taken off: with 3
        // internal columns, field 4 is external column 1.
        f.isIndexed = ext.IsIndexed(k - internal);
        f.isLink = isLink;
        if (isLink) ds.extLinkCol = k;
        // The external link field and indexed fields stay locked even in an editable form; the
        // remaining external fields follow the form's own read-only flag.
        c.readOnly = isLink || f.isIndexed;
        f.setReadonly(form.readonly || c.readOnly);
    }
    // The click passes the form in place of the button, because doEditLink casts its sender to
    // TQVstrEntry and would ignore a button.
    form.newBut->onClick = [this](TObject*) { doEditLink(fse); };
}

void TdataDisplays::doEditLink(TObject* sender) {
    auto* form = dynamic_cast<TQVstrEntry*>(sender);
    if (!form) return;
    // Setting the index to its present value makes the form ask for the same record again, now
    // with the new external row.
    if (ds.newExternalRecord(ds.linkValue(form->index()))) form->setIndex(form->index());
}

void TdataDisplays::doNeedRow2(TObject* sender) {
    auto* d = dynamic_cast<TQVdataDisplay*>(sender);
    if (!d) return;
    // The display gets a pointer to the controller's own row, not a copy, so it must change values
    // through onEdited and not write to the list.
    d->pendingList = const_cast<TStringList*>(&ds.getrow(d->pendingrow));
    if (d == fse) showStyleName(*fse, *d->pendingList);
}

void TdataDisplays::showStyleName(TQVstrEntry& form, const TStringList& row) {
    // Only a layer's attributes (type 1) hold the style number in column 1, so the form needs a
    // style set and both the field and the row need at least two entries. A number the set doesn't
    // have shows as "unspecified style".
    if (!form.ssr || ds.ftype != 1 || form.fieldCount() < 2 || row.count() < 2) return;
    const int at = form.ssr->IndexOf(styleNumberOf(row[1]));
    TentryField& style = form.field(1);
    style.suffix = at >= 0 ? form.ssr->getname(at) : os->wd("styles", "unspecified style");
    style.invalidate();
}

void TdataDisplays::doEdited(TObject* sender) {
    auto* d = dynamic_cast<TQVdataDisplay*>(sender);
    if (d) ds.edit(d->pendingcol, d->pendingrow, d->pendingValue);
}

void TdataDisplays::doNewRow(TObject*) { ds.newRow(); }

void TdataDisplays::doCommand(TObject* sender) {
    auto* d = dynamic_cast<TQVdataDisplay*>(sender);
    // Commands use the source without testing it again, so nothing runs until the controller has
    // one.
    if (!d || !ds.source()) return;
    command(*d);
    afterCommand();
}

void TdataDisplays::afterCommand() {
    if (!fse) return;
    fse->setRows(ds.getrows());
    fse->refresh();
}

void TdataDisplays::rowsChanged(TQVdataDisplay& d) {
    d.pendingrow = ds.getrows();
    if (ds.onRowsChanged) ds.onRowsChanged(&ds);
    if (ds.onPostRowsChanged) ds.onPostRowsChanged(&ds);
}

// Collects one condition per table column, pairing the column's name with a pointer to the filter
// kept in the grid, and has the controller apply them all together. Without a table view there are
// no filters to read, so nothing happens.
void TdataDisplays::applyFilters(TQVdataDisplay& d) {
    if (!fst) return;
    std::vector<TcolumnConditions> list;
    // Grid and column list are both checked, so that a difference in their lengths can't index
    // past the shorter one.
    for (int i = 0; i < fst->g->colCount() && i < fst->columns().count(); ++i)
        list.push_back({fst->columns().getName(i), &fst->g->col(i).filter});
    ds.applyFilters(list);
    d.pendingrow = ds.getrows();
    if (fst->colList) fst->colList->invalidate();
    if (fst->saveBut)
        fst->saveBut->setCaption(os->wd("data", ds.filtered() ? "Save selected records as CSV" : "Save as CSV"));
    // Saving an extract and selecting by it only make sense for a subset, so both buttons follow
    // ds.filtered().
    if (fst->saveBut2) fst->saveBut2->setEnabled(ds.filtered());
    if (fst->selBut) fst->selBut->setEnabled(ds.filtered());
}

// Carries out one menu command on the column, row and box the display left pending. A return ends
// only this method: doCommand still calls afterCommand, so the form is refreshed after a cancelled
// dialog too.
void TdataDisplays::command(TQVdataDisplay& d) {
    const int col = d.pendingcol, row = d.pendingrow;
    TsqlCore& sc = *ds.source();
    const plat::Rect box = d.pendingBox;
    // Null without a table view or when the column is out of range; the cases that use it test it
    // first.
    TgridCol* gridCol = fst && col >= 0 && col < fst->g->colCount() ? &fst->g->col(col) : nullptr;
    switch (d.pendingCommand) {
        case cmdDeleteColumn: ds.deleteColumn(col); break;
        case cmdInsertColumn:
        case cmdAddColumn: {
            TnewCol dlg(nullptr, sc.fields(), ds.ftype);
            if (!dlg.execute(box)) return;
            if (d.pendingCommand == cmdAddColumn) ds.addColumn(dlg.state.newname, dlg.state.fttype, dlg.state.Default);
            else ds.insertColumn(col, dlg.state.newname, dlg.state.fttype, dlg.state.Default);
            rowsChanged(d);
            break;
        }
        case cmdMoveColumnLeft:
        case cmdMoveColumnRight: ds.moveColumn(col, d.pendingCommand == cmdMoveColumnLeft); break;
        case cmdColumnWidth:
            // The grid already has the new width; this hands it to the controller for keeping.
            if (fst && col >= 0 && col < static_cast<int>(fst->g->colwidths().size()))
                ds.storeColumnWidth(col, fst->g->colwidths()[static_cast<std::size_t>(col)]);
            break;
        case cmdEditPickList: {
            if (!fst || col < 0 || col >= fst->columns().count()) return;
            TpickListDlg dlg(nullptr, *fst->columns().getitem(col));
            dlg.sc = &sc;
            if (!dlg.showModal(box)) return;
            // The dialog works on the table's column itself, so the new list is read back from
            // there, given to the controller and then shown to the form by setting its columns
            // again.
            ds.setPickList(col, fst->columns().getitem(col)->pickList);
            if (fse) fse->setCols(&fst->columns());
            break;
        }
        case cmdEditDefault: {
            if (!fst || !gridCol || ds.ftype != 1) return;
            Tinput input(&box);
            const int type = gridCol->ftType;
            // Type 3 is asked for as an integer and types 6, 26 and 27 as a real; another type
            // passes through unchanged. Only when the type passes unchanged may the answer be
            // empty.
            input.ftType = type == 3 ? kInputInteger : type == 6 || type == 26 || type == 27 ? kInputReal : type;
            input.emptyAllowed = input.ftType == type;
            std::string value = ds.columns().getitem(col)->Default;
            if (input.getstr("\"" + sc.fields()[col] + "\" : " + os->wd("data", "Set default value to"),
                             os->wd("general", "Value"), value))
                ds.setDefault(col, value);
            break;
        }
        case cmdRenameColumn: {
            if (ds.ftype != 1) return;
            std::string name = sc.fields()[col];
            if (Input(box, os->wd("data", "Rename column") + ": " + name, os->wd("data", "New name"), name, &sc.fields()))
                ds.renameColumn(col, name);
            break;
        }
        case cmdDeleteRow: ds.deleteRow(row); break;
        case cmdMoveRowUp:
        case cmdMoveRowDown: ds.moveRow(row, d.pendingCommand == cmdMoveRowUp); break;
        case cmdInsertRow:
        case cmdInsertRowCopy: ds.insertRow(row, d.pendingCommand == cmdInsertRowCopy); break;
        case cmdFilter: {
            if (!gridCol) return;
            TfilterDlg dlg(nullptr, gridCol->ftType);
            dlg.colname = sc.fields()[col];
            dlg.setFilter(gridCol->filter);
            if (!dlg.execute(box)) return;
            // The filter is stored in the grid column first, because applyFilters reads the
            // conditions from there.
            gridCol->filter = dlg.getfilter();
            applyFilters(d);
            break;
        }
        case cmdClearFilter:
            if (!gridCol) return;
            gridCol->filter.clear();
            applyFilters(d);
            break;
        case cmdClearFilters:
        case cmdDeleteAllRows:
            // Deleting all rows also clears the column filters, so it shares the path of "clear
            // filters" and ends with an unfiltered, recounted table.
            if (d.pendingCommand == cmdDeleteAllRows) ds.deleteAllRows();
            if (fst)
                for (int i = 0; i < fst->g->colCount(); ++i) fst->g->col(i).filter.clear();
            applyFilters(d);
            break;
        case cmdSetAllValues: {
            if (!gridCol) return;
            TcolValue dlg(nullptr, gridCol->ftType);
            if (!dlg.execute(box)) return;
            ds.setValues(col, dlg.value);
            rowsChanged(d);
            break;
        }
        case cmdExportUnique: {
            TFilePickerPlus& picker = sharedFileLinks();
            bSet types;
            types.set(20);
            picker.setF(types);
            picker.setDef(20);
            if (picker.save("data export")) ds.exportUnique(col, picker.filename());
            break;
        }
        case cmdSaveExtract:
            if (ds.saveExtract(d.pendingValue)) done();
            break;
        case cmdNavigate:
            // The row may have no object, and the owner may not have set onNavigate; either way
            // the map stays where it is.
            if (Tgob* object = ds.navigateObject(row); object && onNavigate) onNavigate(object);
            break;
        case cmdSortAscending:
        case cmdSortDescending: ds.sort(col, d.pendingCommand == cmdSortAscending); break;
        default: break;
    }
}

// --- TdataTable ---

TdataTable::TdataTable(plat::Control* aowner)
    : TQVstrTable(aowner), ds(std::make_unique<TdataStr>()), displays(std::make_unique<TdataDisplays>(*ds)) {
    // The lambda looks displays up at each call, so it still reaches the right binding after clear
    // has replaced it.
    onSaveExtract = [this](TObject* s) { displays->doCommand(s); };
}

TdataTable::~TdataTable() = default;

void TdataTable::setname(const std::string& file) {
    fname = file;
    ds->setname(file);
    ftype = ds->ftype;
    // A single-table file is bound at once. For a database the view stays unbound until the caller
    // names a table through settable.
    if (singleTable(ftype)) settable("");
}

void TdataTable::settable(const std::string& name) {
    if (!singleTable(ftype)) ds->setTable(name);
    displays->setSt(this);
}

void TdataTable::setG(TgobArray* array) {
    fg = array;
    ftype = 1;
    fileType = 1;
    // The controller gets its flags and the external link before setGob, so that they are in place
    // when it takes the array.
    ds->selectionOnly = selectionOnly;
    ds->readonly = readonly;
    ds->dataLink = externalData;
    ds->setGob(array);
    ds->onChangeLink = [](TObject*) {};
    displays->setSt(this);
    if (g->colCount() > 0) g->col(0).onClick = nullptr;
}

void TdataTable::clear() {
    fname.clear();
    fg = nullptr;
    // The binding holds a reference to the controller, so it goes first and a new one is made over
    // the new controller.
    displays = nullptr;
    ds = std::make_unique<TdataStr>();
    displays = std::make_unique<TdataDisplays>(*ds);
    setCols(nullptr);
    doRefreshColumns(nullptr);
    setRows(0);
}

// --- TdataEntry ---

TdataEntry::TdataEntry(plat::Control* aowner) : TQVstrEntry(aowner), criteria(std::make_unique<Tcriteria>()) {
    table->onDataChanged = [this](TObject* s) { doEdited(s); };
    selectTabs = new TselectTabs(this);
    selectTabs->setCriteria(criteria.get());
    selectTabs->onSelection = [this](TObject*) {
        // Changing the criteria has no effect without a live layer, and onSelectionChanged is then
        // not raised.
        if (!flive) return;
        selectByChoice(*flive, *criteria);
        if (onSelectionChanged) onSelectionChanged(this);
    };
    actionP = new TdataActionPage(this);
    actionP->onAction = [this](TObject*) { doAction(); };
    selectT = addTab(os->wd("data", "Select"), selectTabs);
    actionT = addTab(os->wd("data", "Actions"), actionP);
    actionT->id = 99;
    // The pages are refilled each time they are shown, since the selection may have changed
    // meanwhile. onTabChosen comes last, so an owner that measures the panel sees the new content.
    onClickTab = [this](TObject* tab) {
        if (tab == selectT) selectTabs->reenter();
        else if (tab == actionT) fillActions();
        if (onTabChosen) onTabChosen(this);
    };
}

TdataEntry::~TdataEntry() {
    // Both handlers capture this object but sit in the base class part, which outlives this
    // class's members, so they are unhooked before those members go.
    table->onDataChanged = nullptr;
    onClickTab = nullptr;
}

void TdataEntry::setSelectTarget(Tlivelayer* live, Tlayer* layer) {
    flive = live;
    // The layer is kept only when there is no live layer, so at most one of the two is set.
    flayer = live ? nullptr : layer;
    if (flive) selectTabs->setLive(flive);
    else selectTabs->setLay(flayer);
}

void TdataEntry::fillActions() {
    // The live layer is itself the array of objects; for a layer its first drawing stands in. With
    // neither, the inputs are left at their defaults.
    TgobArray* objects = flive ? flive : flayer && flayer->getcount() > 0 ? flayer->drawingOf(0) : nullptr;
    Tgob* first = nullptr;  // the object the actions for one object name
    for (int i = 0; objects && !first && i < objects->getcount(); ++i)
        if (objects->getItem(i)->state == 3) first = objects->getItem(i);
    actionP->inputs = objects ? actionInputsOf(*objects, flive != nullptr, first) : TactionInputs{};
    // Emptied here because reenter returns without touching the list when there is no object,
    // which would leave the actions of the last selection on show.
    actionP->listBox->setItems({});
    actionP->reenter();
}

void TdataEntry::doAction() {
    const int code = actionP->chosenAction();
    // Code 1 (delete) and the order actions are done here, and only on a live layer. The same
    // codes without one go to onAction like the rest.
    if (!flive || !(code == 1 || isOrderAction(code))) {
        if (onAction) onAction(code);
        return;
    }
    // Raised before the objects change, so that the owner can let go of those it holds before a
    // delete takes them away.
    if (onBeforeAction) onBeforeAction(this);
    if (code == 1) flive->deleteSelected();
    else orderSelection(*flive, code);
    flive->setChanged(true);
    if (onActionDone) onActionDone(this);
}

void TdataEntry::setg(TgobArray* array) {
    fg = array;
    ds.readonly = readonly;
    ds.dataLink = fdata;
    ds.setGob(array);
    displays.setSe(this);
    displays.setSt(table);
    setIndex(0);
    // setSt has just pointed onEdited at the table, so this must follow it; otherwise an edit
    // would not reach the panel's doEdited, which marks the objects as changed.
    ds.onEdited = [this](TObject* s) { doEdited(s); };
    // A changed link means other external values for the same object, so the current record is
    // loaded again.
    ds.onChangeLink = [this](TObject*) { setIndex(index()); };
    if (onDelete) deleteBut->setHint(os->wd("data", "delete or remove from selection"));
    actionT->enabled = !readonly;
}

void TdataEntry::doEdited(TObject* sender) {
    if (sender == table && onChanged) ds.isGobChange = true;
    fchanged = true;
    if (fg) fg->setChanged(true);
    if (onChanged) onChanged(this);
}

// --- TdatabaseForm ---

TdatabaseForm::TdatabaseForm(plat::Control* aowner) : TqvTabPage(aowner) {
    ftable = new TdataTable(this);
    ftable->withSaveas = true;
}

TdatabaseForm::~TdatabaseForm() {
    // The window's onFree handler captures this page, so it is removed before the page is gone.
    if (dlg) dlg->onFree = nullptr;
}

void TdatabaseForm::Resize() {
    TqvTabPage::Resize();
    if (!ftable) return;
    if (tabs->getcount() > 1) {
        // The table overlaps the tab strip by one pixel: with tabs 24 high on a page of 400 it
        // starts at 23 and is 377 high. The height never falls below 10.
        const int h = tabs->tabHeight;
        ftable->setBounds(0, h - 1, width(), std::max(10, height() - h + 1));
    } else {
        ftable->setBounds(0, 0, width(), height());
    }
    tabs->setVisible(tabs->getcount() > 1);
}

void TdatabaseForm::makeWindow(int w, int h) {
    // A second call keeps the existing window with its size and handler.
    if (dlg) return;
    dlg = new TqvDialogue(nullptr, true);
    dlg->setBounds(100, 100, w, h);
    dlg->onFree = [this](TObject*) {
        // Only a table that was given an array by setG has something to hand back to onFinish.
        if (onFinish && ftable->fg) onFinish(ftable->fg);
    };
    dlg->setWin(this);
}

void TdatabaseForm::setButtons(bool editing) {
    // SQLite gets neither button, though it is editable. For the other editable types they appear
    // disabled.
    const bool abandon = editing && fType != kSqlite;
    for (Tbutton* b : {ftable->abandonBut, ftable->updateBut})
        if (b) {
            b->setVisible(abandon);
            b->setEnabled(false);
            b->onClick = [this](TObject* s) { doClick(s); };
        }
    abandonBut = ftable->abandonBut;
    updateBut = ftable->updateBut;
}

void TdatabaseForm::setname(const std::string& file) {
    // Adding and choosing tabs below may raise clicks; the flag makes doClick ignore them until
    // the first table is bound.
    ignoreTabs = true;
    fname = file;
    fType = os->getFileType(file);
    const bool editing = editable(fType);
    ftable->setWithEdit(editing);
    ftable->setWithRowMove(editing);
    ftable->setWithRowDelete(editing);
    ftable->setWithFilter(true);
    ftable->setWithRowNew(editing && fType != 1);
    ftable->fileType = fType;
    if (wantDlg) {
        const plat::Rect screen = plat::screenRect();
        makeWindow(screen.width() - 200, screen.height() - 200);
        // The title bar shows the icon of the file's program, as the desktop's theme has it.
        if (const std::unique_ptr<plat::Bitmap> icon{Tos::getSmallIcon(fType)}) dlg->setIcon(*icon);
        const std::string name = baseName(file);
        dlg->setCaption(fType == kMysql ? "MySQL: " + name : fType == kMssql ? "SQL Server: " + name : file);
    }
    tabs->clear();
    // The table opens the file before the tabs are made, as the list of tables comes from its
    // controller's source.
    ftable->setname(file);
    if (!singleTable(fType) && ftable->ds->source()) {
        const TStringList& tables = ftable->ds->source()->tables();
        for (int i = 0; i < tables.count(); ++i) tabs->add(tables[i]);
        if (tables.count() > 0) ftable->settable(tables[0]);
        if (dlg && tables.count() == 1) dlg->setCaption(dlg->caption() + "  [" + tables[0] + "]");
    }
    // The tab count is final only now, and Resize decides by it whether the strip shows: one table
    // needs none.
    Resize();
    if (dlg) dlg->show();
    setButtons(editing);
    ignoreTabs = false;
}

void TdatabaseForm::setG(TgobArray* array) {
    fname.clear();
    fType = 1;
    ftable->setWithEdit(true);
    ftable->setWithRowMove(true);
    ftable->setWithRowDelete(true);
    ftable->setWithFilter(true);
    ftable->setWithRowNew(false);
    // With only the selection in the table, the columns can't be edited, since a column belongs to
    // all objects of the layer.
    ftable->withColumnEdit = !ftable->selectionOnly;
    ftable->fileType = 1;
    if (wantDlg) {
        const plat::Rect area = plat::workArea();
        makeWindow(area.width() - os->gp(200), area.height() - os->gp(200));
        dlg->setCaption(draName.empty() ? os->wd("data", "Edit attributes") : draName);
    }
    tabs->clear();
    ftable->setG(array);
    Resize();
    if (dlg) dlg->show();
    setButtons(true);
    invalidate();
}

void TdatabaseForm::doClick(TObject* sender) {
    TsqlCore* sc = ftable->ds->source();
    if (sender == abandonBut && abandonBut) {
        // The source is marked unchanged before the window closes, so the edits no longer count as
        // pending when it goes.
        if (sc) sc->setchanged(false);
        if (dlg) dlg->close();
    } else if (sender == updateBut && updateBut) {
        if (sc && !sc->updateoriginal()) reportError(*this, "The file \"" + fname + "\" could not be written");
        if (onUpdate) onUpdate(this);
        for (Tbutton* b : {abandonBut, updateBut}) b->setEnabled(false);
    } else if (auto* tab = dynamic_cast<Ttab*>(sender); tab && !ignoreTabs && !singleTable(fType)) {
        // The tab's name is the table's name in the database, so it is passed on as it is.
        ftable->settable(tabs->getname(tab->index));
    }
}
