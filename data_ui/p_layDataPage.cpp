#include "data_ui/p_layDataPage.h"

#include "controls/i_button.h"
#include "controls/i_tabs.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_grid.h"
#include "data_ui/p_layPages.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/application.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"

// ------ the attribute table ------

TlayData::TlayData(plat::Control* aowner) : TqvControl(aowner), ftable(new TdataTable(this)) {
    ftable->withSaveas = true;
    ftable->onSaveCSV = [this](TObject*) { doSaveCSV(); };
}

void TlayData::setLive(Tlivelayer* value) {
    flive = value;
    flay = nullptr;
    externalData = value ? value->externalData : nullptr;
    setG(value);
}

void TlayData::setLay(Tlayer* value) {
    flay = value;
    flive = nullptr;
    externalData = value ? value->externalData : nullptr;
    if (!value) {
        fg = nullptr;
        ftable->clear();
    }
}

void TlayData::setG(TgobArray* value) {
    if (value == fg) return;
    fg = value;
    if (!value) return;
    ftable->selectionOnly = selectionOnly;
    ftable->setWithEdit(true);
    ftable->setWithRowMove(true);
    ftable->setWithRowDelete(true);
    ftable->withColumnEdit = !selectionOnly;
    ftable->setWithFilter(true);
    ftable->setWithRowNew(false);
    ftable->fileType = 1;
    ftable->setG(value);
    for (Tbutton* b : {ftable->abandonBut, ftable->updateBut})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    Resize();
}

void TlayData::UpdateLink() {
    const std::uint32_t now = clock ? clock() : tickCount();
    if (state && !state->linkRefreshDue(now)) return;
    externalData = flive ? flive->externalData : flay ? flay->externalData : nullptr;
    if (fg && externalData && TlayDataState::rebuildsColumns(fg->getcount())) {
        TgobArray* same = fg;
        fg = nullptr;
        setG(same);
    }
    Resize();
    if (ftable->g) ftable->g->redraw();
    if (state) state->linkRefreshed(now);
}

void TlayData::Resize() { ftable->setBounds(0, 0, width(), height()); }

void TlayData::doSaveCSV() {
    TsqlCore* sc = ftable->ds ? ftable->ds->source() : nullptr;
    if (!sc || !ftable->g) return;
    std::vector<std::string> names;
    for (int c = 0; c < sc->fields().count(); ++c) names.push_back(sc->fields()[c]);
    std::vector<Tgob*> objects;
    for (int r = 0; r < sc->rows(); ++r) objects.push_back(sc->rowObject(r));
    const std::string file = ftable->g->pendingValue;
    const bool saved = saveLayerCsv(file, names, objects, [sc](int row, std::vector<std::string>& cells) {
        for (int c = 1; c < sc->cols(); ++c) cells.push_back(sc->getitem(c, row));
    });
    if (!saved) reportError(*this, os->wd("data", "The table could not be saved as") + " \"" + file + "\"");
}

// ------ the page ------

TlayDataPage::TlayDataPage(plat::Control* aowner) : TqvTabPage(aowner), inPage(nullptr) {
    inT = tabs->add(os->wd("layer", "Attributes"), 700);
    exT = tabs->add(os->wd("layer", "External data link"), 0);
    mouseT = tabs->add(os->wd("layer", "Click options"), 0);
    inPage = new TlayData(this);
    inPage->state = &state;
    exPage = new TlayLinkPage(this);
    mouseP = new TlayMousePage(this);
    inT->setPage(inPage);
    exT->setPage(exPage);
    mouseT->setPage(mouseP);
    exPage->inPage = inPage->table();
    exPage->onchanged = [this](TObject*) { doEdit(); };
    mouseP->onChanged = [this](TObject*) { doEdit(); };
    onReenter = [this](TObject*) { doClick(this); };
    onPercent = [](TObject* sender) { os->doPercent(sender); };
}

void TlayDataPage::hookEdits() {
    TdataStr* ds = inPage->table()->ds.get();
    if (!ds) return;
    ds->onEdited = ds->onColumnsChanged = ds->onRowsChanged = [this](TObject*) { doEdit(); };
}

void TlayDataPage::setLay(Tlayer* value) {
    switch (state.setLay(value)) {
        case TlayShow::selectAttributes: tabs->setSel(inT); return;
        case TlayShow::unbind:
            inPage->setLay(nullptr);
            exPage->setLay(nullptr);
            mouseP->setLay(nullptr);
            tabs->setSel(inT);
            return;
        case TlayShow::recordOnly: return;
        case TlayShow::bind:
            flive = nullptr;
            inPage->setLay(value);
            hookEdits();
            exPage->setLay(value);
            mouseP->setLay(value);
            exT->enabled = !readOnly;
            tabs->redrawtabs();
            doClick(tabs->selected());
            return;
    }
}

void TlayDataPage::setFromPending() {
    Tlayer* pending = state.takePending();
    if (!pending) return;
    plat::Application::setBusyCursor(true);
    inPage->table()->readonly = readOnly;
    reportCaption(os->wd("general", "Loading attributes..."));
    setPercent(1);
    inPage->setG(pending->getcount() > 0 ? pending->drawingOf(0) : nullptr);
    hookEdits();
    if (Tbutton* update = inPage->table()->updateBut) {
        update->setVisible(true);
        update->setEnabled(false);
        update->onClick = [this](TObject* sender) { doClick(sender); };
    }
    setPercent(0);
    reportCaption(" ");
    if (onSizeForPage) onSizeForPage(tabs->selected());
    plat::Application::setBusyCursor(false);
}

void TlayDataPage::setLive(Tlivelayer* value) {
    flive = value;
    state.setLay(nullptr);
    inPage->setLive(value);
    hookEdits();
    if (Tbutton* update = inPage->table()->updateBut) update->setVisible(false);
    exPage->setLive(value);
    mouseP->setLive(value);
    tabs->redrawtabs();
}

void TlayDataPage::update() {
    if (!flive) return;
    inPage->setG(nullptr);
    inPage->setLive(flive);
    hookEdits();  // the table's displays took the front's events again
}

void TlayDataPage::updateClickOption() {
    if (tabs->selected() == mouseT) mouseP->reenter();
}

void TlayDataPage::doClick(TObject* sender) {
    if (!inPage) return;  // the tabs are being made
    if (sender == this) return setFromPending();
    Tbutton* update = inPage->table()->updateBut;
    if (update && sender == update && state.layer()) {
        state.update();  // a failed write is reported; the layer and its edits stay
        update->setEnabled(state.updateEnabled);
        return;
    }
    if (sender == exT) exPage->ReEnter();
    if (sender == mouseT) mouseP->reenter();
    if ((state.layer() || flive) && onSizeForPage) onSizeForPage(dynamic_cast<Ttab*>(sender));
}

void TlayDataPage::doEdit() {
    state.updateEnabled = true;
    if (Tbutton* update = inPage->table()->updateBut) update->setEnabled(true);
    if (onEdit) onEdit(this);
}
