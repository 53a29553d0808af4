/*
 * Shows a drawing's fields as a tick list in a modal dialog and sends the ticked ones to a table
 * file. The ticks live in state; the list box only mirrors them, through showTicks, and
 * showEnabled derives the buttons from the same state. showModal runs the sequence: in update mode
 * the table is picked before the dialog, otherwise the target is picked after OK and saveAs writes
 * it.
 */
#include "data_ui/p_draExtract.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_filepicker.h"
#include "controls/i_listbox.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_tickList.h"
#include "foundation/i_base_os.h"

namespace {

int gp(int n) { return os->gp(n); }

constexpr int kDbase = 15, kCsv = 27;

// The shared picker over dBase and CSV files, CSV first; true with a name chosen.
bool pickTable(plat::Control* owner, const std::string& caption, const std::string& proposed, bool save,
               std::string& fname) {
    TfilePicker picker(owner);
    bSet types;
    types.set(kDbase);
    types.set(kCsv);
    picker.setF(types);
    picker.setDef(kCsv);
    picker.setCaption(os->wd("data", caption));
    picker.setname(proposed);
    if (!(save ? picker.save("data") : picker.open("data"))) return false;
    fname = picker.filename();
    return !fname.empty();
}

}  // namespace

TdraExtract::TdraExtract(plat::Control* owner, const std::string& fileName) : TqvControl(owner), state(fileName) {
    setColour(dlgColour);
    // The controls made here have to exist before showTicks and Resize use them.
    const TtickList ticks = makeTickList(this, state, syncing, [this] { showEnabled(); }, [this] { showTicks(); });
    listBox = ticks.list;
    allBut = ticks.all;
    clearBut = ticks.clear;
    std::vector<std::string> captions;
    for (const TextractItem& item : state.items()) captions.push_back(item.caption);
    listBox->setItems(captions);
    showTicks();
    setBounds(0, 0, gp(300), gp(350));
}

TdraExtract::~TdraExtract() = default;

bool TdraExtract::showModal() {
    if (!state.valid()) return false;
    // Cancelling this picker ends the call before a dialog is built.
    if (state.asUpdate && !pickTable(this, "Pick a data file to update", "", false, datafile)) return false;
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("data", state.asUpdate ? "Update data table from a DRA" : "Generate data table from a DRA"));
    host.onPreShow = [this, &host](TObject*) {
        if (!state.asUpdate && host.okbut) host.okbut->setCaption(os->wd("data", "Save as"));
        showEnabled();
    };
    const bool ok = host.showModal(this) == 1;
    // The host is a local object, so the pointer is dropped before it goes; showEnabled tests it.
    dlg = nullptr;
    if (!ok || state.asUpdate) return ok;
    std::string target;
    if (!pickTable(this, "Pick or name a file", state.proposedName(), true, target)) return false;
    return saveAs(target);
}

void TdraExtract::showTicks() {
    // syncing is up only while the ticks are copied into the list; the buttons are updated once,
    // afterwards.
    syncing = true;
    for (std::size_t i = 0; i < state.items().size(); ++i)
        listBox->setSelected(static_cast<int>(i), state.items()[i].ticked);
    syncing = false;
    showEnabled();
}

void TdraExtract::showEnabled() {
    allBut->setEnabled(state.canSelectAll());
    clearBut->setEnabled(state.canDeselectAll());
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(state.canSave());
}

void TdraExtract::Resize() {
    // The lowest 28 units belong to the buttons: a gap of 4, 20 for the button and 4 below. The
    // second starts at 4 + 100 + 4 = 108.
    listBox->setBounds(0, 0, width(), height() - gp(28));
    allBut->setBounds(gp(4), height() - gp(24), gp(100), gp(20));
    clearBut->setBounds(gp(108), height() - gp(24), gp(100), gp(20));
}
