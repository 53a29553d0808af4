/*
 * Builds the controls of the import page and keeps them in step with the state object, which holds
 * the choices and does the work. Picking a drawing enables the data button; picking data fills the
 * table list, then the link list and the check list, and every refresh passes through one routine
 * that decides what is enabled. While code fills the controls a shared flag is raised, so that
 * their change handlers don't send those values back to the state. The import itself runs after
 * the dialog has closed with OK.
 */
#include "data_ui/p_draImportData.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_tickList.h"
#include "data_ui/p_pickers.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

using namespace gridPaint;

int gp(int n) { return os->gp(n); }

bSet typesOf(int type) {
    bSet s;
    s.set(static_cast<std::size_t>(type));
    return s;
}

// 137 is SQL Server and 138 MySQL, as the picker's flags below show; both get a database picker in
// place of a file button.
bool isServer(int ftype) { return ftype == 137 || ftype == 138; }

}  // namespace

// One of dataBut and dataBut2 is created and the other stays null, so later code tests both. The
// remaining controls are used untested by Resize and showEnabled, which is why the bounds and the
// first enabling come last.
TdraImportData::TdraImportData(plat::Control* owner, int ftype) : TqvControl(owner), state(ftype) {
    setColour(dlgColour);
    draBut = new TvecOpenFileButton(this, "draa", 1, typesOf(1));
    draBut->setCaption(os->wd("data", "Choose DRA file"));
    draBut->onResult = [this](TObject*) { drawingChosen(draBut->filename()); };
    if (isServer(ftype)) {
        dataBut2 = new TQVbutton(this);
        dataBut2->setCaption(os->wd("data", "Choose database"));
        dataBut2->setEnabled(false);
        dataBut2->onClick = [this](TObject*) {
            TpickDatabase picker(this);
            picker.asMysql = state.ftype() == 138;
            picker.asMssql = state.ftype() == 137;
            // The database name is given an extension so that it can travel as a file name:
            // "roads" becomes "roads.mdf" for SQL Server and "roads.myd" for MySQL.
            if (picker.execute()) dataChosen(picker.fdatabase + (picker.asMysql ? ".myd" : ".mdf"));
        };
    } else {
        dataBut = new TvecOpenFileButton(this, "database", ftype, typesOf(ftype));
        dataBut->setCaption(os->wd("data", "Choose database"));
        dataBut->setEnabled(false);
        dataBut->onResult = [this](TObject*) { dataChosen(dataBut->filename()); };
    }
    tableBox = new TcomboBox(this);
    tableBox->setVisible(!state.singleTable());
    tableBox->onChange = [this](plat::Object*) {
        if (syncing) return;
        state.chooseTable(tableBox->itemIndex());
        showFields();
    };
    seqBox = new TcheckBox(this);
    seqBox->setCaption(os->wd("data", "Import in sequence"));
    seqBox->onClick = [this](TObject*) {
        state.inSequence = seqBox->checked();
        showEnabled();
    };
    draLinkBox = new TcomboBox(this);
    draLinkBox->onChange = [this](plat::Object*) {
        if (!syncing) state.chooseDrawingLink(draLinkBox->itemIndex());
    };
    linkbox = new TcomboBox(this);
    linkbox->onChange = [this](plat::Object*) {
        if (!syncing) state.chooseDataLink(linkbox->itemIndex());
    };
    const TtickList ticks = makeTickList(this, state, syncing, [this] { showEnabled(); }, [this] { showFields(); });
    listBox = ticks.list;
    allBut = ticks.all;
    clearBut = ticks.clear;
    setBounds(0, 0, gp(300), gp(500));
    showEnabled();
}

TdraImportData::~TdraImportData() = default;

// The host lives in this call, so dlg points to it only while the dialog is open and is cleared
// before it goes. False covers a cancel as well as a failed import.
bool TdraImportData::showModal() {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("data", "Import data table into a DRA"));
    host.onPreShow = [this](TObject*) { showEnabled(); };
    const bool ok = host.showModal(this) == 1;
    dlg = nullptr;
    if (!ok || !state.canImport()) return false;
    return state.run();
}

// When the drawing cannot be read the page stays as it was, because the state has kept its earlier
// drawing.
void TdraImportData::drawingChosen(const std::string& file) {
    if (!state.setDrawing(file)) return;
    std::vector<std::string> captions;
    for (const TdraLinkItem& item : state.drawingLinks()) captions.push_back(item.caption);
    syncing = true;
    draLinkBox->setItems(captions);
    // Item 0 is the caption, which setDrawing has already made the link, so list and state agree
    // without choosing it again.
    draLinkBox->setItemIndex(0);
    syncing = false;
    showEnabled();
    invalidate();
}

// The lists are refreshed after a failure too: the state then has no tables or fields, so they are
// emptied and disabled.
void TdraImportData::dataChosen(const std::string& file) {
    state.setDataFile(file);
    showData();
}

void TdraImportData::showData() {
    syncing = true;
    std::vector<std::string> tables;
    for (int i = 0; i < state.tables().count(); ++i) tables.push_back(state.tables()[i]);
    tableBox->setItems(tables);
    if (!tables.empty()) tableBox->setItemIndex(0);
    // A plain flag, not a count: it is lowered here because showFields raises and lowers it again
    // itself.
    syncing = false;
    showFields();
}

void TdraImportData::showFields() {
    syncing = true;
    linkbox->setItems(state.dataLinks());
    if (!state.dataLinks().empty()) linkbox->setItemIndex(state.dataKeyColumn());
    std::vector<std::string> names;
    for (const TimportField& f : state.fields()) names.push_back(f.name);
    // Row i of the list stands for field i of the state, so the names go in before the ticks are
    // set by index.
    listBox->setItems(names);
    for (std::size_t i = 0; i < state.fields().size(); ++i)
        listBox->setSelected(static_cast<int>(i), state.fields()[i].ticked);
    syncing = false;
    showEnabled();
    invalidate();
}

// The page opens in stages: a drawing enables the data button, data enables the lists, and OK also
// needs canImport. The link lists are off during an import in sequence, which matches by position
// and uses no key.
void TdraImportData::showEnabled() {
    const bool drawing = state.drawing() != nullptr, data = state.hasData();
    if (dataBut) dataBut->setEnabled(drawing);
    if (dataBut2) dataBut2->setEnabled(drawing);
    tableBox->setEnabled(data);
    seqBox->setEnabled(data);
    draLinkBox->setEnabled(data && !state.inSequence);
    linkbox->setEnabled(data && !state.inSequence);
    listBox->setEnabled(data);
    allBut->setEnabled(data && state.canSelectAll());
    clearBut->setEnabled(data && state.canDeselectAll());
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(data && state.canImport());
}

void TdraImportData::Resize() {
    const int m = gp(4), w = width() - 2 * m;
    draBut->setBounds(m, m, w, gp(20));
    if (dataBut) dataBut->setBounds(m, gp(48), w, gp(20));
    if (dataBut2) dataBut2->setBounds(m, gp(48), w, gp(20));
    tableBox->setBounds(m, gp(108), w, gp(20));
    seqBox->setBounds(m, gp(136), w, gp(20));
    draLinkBox->setBounds(m, gp(178), w, gp(20));
    linkbox->setBounds(m, gp(220), w, gp(20));
    // The check list takes the height that is left. At 500 units the foot row starts at 476 and
    // the list runs from 262 to 472; on a low page it keeps at least 20.
    const int listTop = gp(262), foot = height() - gp(24);
    listBox->setBounds(m, listTop, w, std::max(gp(20), foot - gp(4) - listTop));
    allBut->setBounds(m, foot, gp(100), gp(20));
    clearBut->setBounds(m + gp(104), foot, gp(100), gp(20));
}

void TdraImportData::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    interfaceFont(canvas);
    const int m = gp(4);
    canvas.setFontColour(blue);
    if (!state.drawingFile().empty())
        canvas.textOut(m, gp(27), os->shortenedFilename(canvas, width() - 16, state.drawingFile()));
    if (!state.dataFile().empty())
        canvas.textOut(m, gp(71), os->shortenedFilename(canvas, width() - 16, state.dataFile()));
    if (!state.hasData()) return;
    canvas.setFontColour(black);
    const auto above = [&](const plat::Control& c, const std::string& text) {
        // Headings sit 15 units above their control, in the gaps Resize leaves: the list at 178
        // has its heading at 163, under the check box that ends at 156. A hidden table list gets
        // none.
        if (c.visible()) canvas.textOut(c.boundsRect().left, c.boundsRect().top - gp(15), text);
    };
    const std::string source = Tos::ExtractFileName(state.dataCopy().empty() ? state.dataFile() : state.dataCopy());
    above(*tableBox, os->wd("data", "Tables in the database") + "  (" + source + ")");
    above(*draLinkBox, os->wd("data", "Link field in the DRA file") + "  (" + Tos::ExtractFileName(state.drawingFile()) + ")");
    above(*linkbox, os->wd("data", "Link field in the data table") + "  (" + state.tableName() + ")");
    above(*listBox, os->wd("data", "Fields to import from") + " \"" + state.tableName() + "\"");
}
