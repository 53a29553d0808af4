/*
 * Runs the table and database pickers, each a page with a list box that is shown inside a modal
 * dialog. The execute methods first ask the pick state for the next step and open the dialog only
 * when the choice is not settled already.
 */
#include "data_ui/p_pickers.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"

namespace {

int gp(int n) { return os->gp(n); }

plat::Rect defaultBox() { return {gp(100), gp(100), gp(100), gp(100)}; }

// The list's names in the dialog titled; OK waits for a click, which takes the name.
bool pickInDialog(plat::Control& page, TlistBox& list, TQVdlg*& dlg, const std::string& title,
                  const TStringList& names, const plat::Rect& box, std::string& chosen) {
    TpickChoice choice(names);
    TQVdlg host(&page);
    // The caller's pointer is valid only while this dialog runs, since host is a local.
    dlg = &host;
    host.setCaption(title);
    host.onPreShow = [&](TObject*) {
        list.setLines(names);
        if (host.okbut) host.okbut->setEnabled(false);
    };
    list.onClick = [&](plat::Object*) {
        choice.click(list.itemIndex());
        if (host.okbut) host.okbut->setEnabled(choice.okEnabled());
    };
    // Confirming without a chosen name counts as a cancel, and chosen then keeps its old value.
    const bool ok = host.showModal(box, &page) == 1 && choice.okEnabled();
    // The handler refers to locals of this call, so it must be gone before they are.
    list.onClick = nullptr;
    dlg = nullptr;
    if (ok) chosen = choice.chosen();
    return ok;
}

TlistBox* pageList(TqvControl& page) {
    page.setColour(dlgColour);
    return new TlistBox(&page);
}

}  // namespace

TpickTable::TpickTable(plat::Control* aowner, TsqlCore& source) : TqvControl(aowner), sc(source) {
    listBox = pageList(*this);
    setBounds(0, 0, gp(200), gp(200));
}

bool TpickTable::execute() { return execute(defaultBox()); }

bool TpickTable::execute(const plat::Rect& box) {
    const TpickOutcome next = pickTableFrom(sc.tables());
    // The single table is not stored in ftable; getTable finds it again by the same count.
    if (next.step == TpickStep::chosen) return true;
    return pickInDialog(*this, *listBox, dlg, os->wd("data", "Pick table"), sc.tables(), box, ftable);
}

std::string TpickTable::getTable() const { return sc.tables().count() == 1 ? sc.tables()[0] : ftable; }

void TpickTable::Resize() { listBox->setBounds(0, 0, width(), height()); }

TpickDatabase::TpickDatabase(plat::Control* aowner) : TqvControl(aowner) {
    listBox = pageList(*this);
    setBounds(0, 0, gp(300), gp(200));
}

bool TpickDatabase::execute() { return execute(defaultBox()); }

bool TpickDatabase::execute(const plat::Rect& box) {
    // One server kind must be set beforehand; if both are, MySQL is used, because only asMysql is
    // passed on.
    if (!asMysql && !asMssql) return false;
    const TpickOutcome next = pickDatabase(asMysql, fList);
    if (next.step == TpickStep::failed) return false;
    if (next.step == TpickStep::chosen) {
        fdatabase = next.chosen;
        return true;
    }
    return pickInDialog(*this, *listBox, dlg, os->wd("data", "Pick database"), fList, box, fdatabase);
}

void TpickDatabase::Resize() { listBox->setBounds(0, 0, width(), height()); }
