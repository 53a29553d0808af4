/*
 * Shows the objects of a layer or of the live layer in an editable table, beside two pages for the
 * link and the click options. setLay binds the sub-pages but leaves the table to setFromPending,
 * which runs when the page is re-entered, while setLive binds it at once. TlayData passes the link
 * and the array to the table in bind; this resets the table's event handlers, so the page hooks
 * its own again through onRebind. Edits arrive at doEdit, which enables Update, and a click on
 * Update comes back through doClick to write the link and the drawing.
 */
#include "data_ui/p_layDataPage.h"

#include "controls/i_button.h"
#include "controls/i_tabs.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_dataStr.h"
#include "data_ui/p_grid.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_layPages.h"
#include "data_ui/p_linkIcon.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "project/p_dataLink.h"
#include "project/p_dataLink_icon.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"

// ------ the attribute table ------

TlayData::TlayData(plat::Control* aowner) : TqvControl(aowner), ftable(new TdataTable(this)) {
    ftable->withSaveas = true;
    ftable->onSaveCSV = [this](TObject*) { doSaveCSV(); };
}

TlayData::~TlayData() = default;

void TlayData::setLive(Tlivelayer* value) {
    flive = value;
    flay = nullptr;
    externalData = value ? value->externalData : nullptr;
    setG(value);
}

// Only the layer and its link are recorded here; the object array follows through setG when the
// page is re-entered. With no layer the table is emptied at once.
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
    bind(value);
    for (Tbutton* b : {ftable->abandonBut, ftable->updateBut})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    Resize();
}

// The link is handed over before the array, and the handlers are set after it, since binding
// resets them. The cached icon is dropped because it may belong to another link.
void TlayData::bind(TgobArray* value) {
    ftable->externalData = externalData;
    fbm.reset();
    ftable->setG(value);
    ftable->ds->onChangeLink = [this](TObject*) { refreshLink(); };
    ftable->g->onNeedNewExternal = [this](TObject*) { doNeedNewExternal(); };
    ftable->onRedraw = [this](TObject*) { invalidate(); };
    if (onRebind) onRebind(this);
}

// Without a page state there is no pacing and each call refreshes. The times are unsigned 32-bit
// milliseconds, so a wrap of the counter does no harm: last 4294967000 and now 704 differ by 1000,
// which is due.
void TlayData::UpdateLink() {
    const std::uint32_t now = clock ? clock() : tickCount();
    if (state && !state->linkRefreshDue(now)) return;
    refreshLink();
    if (state) state->linkRefreshed(now);
}

void TlayData::refreshLink() {
    externalData = flive ? flive->externalData : flay ? flay->externalData : nullptr;
    // A link that changed is never left to the table: the old one may be gone.
    const bool changed = ftable->ds->dataLink != externalData;
    // An unchanged link binds the table again for 999 objects but not for 1000; without a link
    // only a change does.
    if (fg && (changed || (externalData && TlayDataState::rebuildsColumns(fg->getcount())))) bind(fg);
    Resize();
    if (ftable->g) ftable->g->redraw();
    invalidate();
}

void TlayData::doNeedNewExternal() {
    if (!externalData || !ftable->g) return;
    // Refreshes directly, not by UpdateLink, whose one-second limit could hold the new record
    // back.
    if (ftable->ds->newExternalRecord(ftable->g->overValue)) refreshLink();
}

// True also means that there was nothing to write: no link, no source, or a kind other than CSV
// and dBase, whose pending change is still committed. The commit comes first, or an edit still
// pending would be missing from the file.
bool TlayData::saveLink() {
    if (!externalData || !externalData->sc) return true;
    externalData->commitChange();
    TsqlCore& ext = *externalData->sc;
    if (ext.kind() != TsourceKind::csv && ext.kind() != TsourceKind::dbase) return true;
    if (ext.updateoriginal()) return true;
    reportError(*this, os->wd("data", "The table could not be saved as") + " \"" + ext.database() + "\"");
    return false;
}

plat::Rect TlayData::headRect() const {
    return externalData && ftable->ds->linked() ? plat::Rect{0, 0, width(), 19} : plat::Rect{0, 0, 0, 0};
}

// Asks headRect anew, so the table moves down 19 pixels when external columns appear and back up
// when they go; refreshLink calls it for that reason.
void TlayData::Resize() {
    const int top = headRect().bottom;
    ftable->setBounds(0, top, width(), height() - top);
}

// Adds the column's left edge, its width and the grid's own offset, then steps 20 pixels back from
// the right edge: 100 + 80 + 5 - 20 = 165. The column must exist, as the index is not checked.
int TlayData::markOf(int col) const {
    TQVgrid& g = *ftable->g;
    const int left = g.boundsRect().left;
    return g.col(col).left + g.colwidths()[static_cast<std::size_t>(col)] + left - 20;
}

void TlayData::Paint(plat::Canvas& canvas) {
    const plat::Rect head = headRect();
    if (head.bottom == 0 || !ftable->g) return;
    using namespace gridPaint;
    TQVgrid& g = *ftable->g;
    // externalX serves as the border between the two bands, measured from the grid's left edge: at
    // 0 or less only the external band is drawn, at the page's width or more only the internal
    // one.
    const int y2 = head.bottom - 5, left = g.boundsRect().left, x = g.externalX;
    fill(canvas, {0, 0, width(), head.bottom}, white);
    interfaceFont(canvas);
    canvas.setFontColour(white);
    const auto upper = [](std::string text) {
        for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return text;
    };
    const int textY = (y2 - canvas.fontHeight()) / 2;
    if (x > 0) {
        fill(canvas, {left, 0, width(), y2}, maroon);
        canvas.textOut(left + 4, textY, upper(os->wd("data", "internal data")));
    }
    if (x < width()) {
        const int from = std::max(left + x, left);
        fill(canvas, {from, 0, width(), y2}, os->selColour);
        const std::string caption = upper(os->wd("data", "external data"));
        canvas.textOut(from + 4, textY, caption);
        const int end = from + 4 + canvas.textWidth(caption);
        if (const plat::Bitmap* icon = getic(*externalData))
            drawLinkIcon(canvas, fbm, *icon, os->selColour, {end + 12, 1, end + y2 + 10, head.bottom - 6}, 0);
        const TsqlCore& ext = *externalData->sc;
        // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept; "maps/roads.csv" gives "roads.csv".
        std::string source = ext.database().substr(ext.database().find_last_of("/\\") + 1);
        if (!ext.table().empty() && ext.kind() != TsourceKind::csv && ext.kind() != TsourceKind::dbase)
            source += " [" + ext.table() + "]";
        canvas.textOut(end + y2 + 20, textY, source);
    }
    const TdataStr& ds = *ftable->ds;
    // There is no mark without both link columns, nor when the external one is scrolled off to the
    // left.
    if (ds.intlinkCol < 0 || ds.extLinkCol < 0 || ds.extLinkCol < g.leftcol() || ds.extLinkCol >= g.colCount()) return;
    const int y = head.bottom - 3, top = head.bottom;
    const int from = ds.intlinkCol >= g.leftcol() ? markOf(ds.intlinkCol) : left;
    const int to = markOf(ds.extLinkCol);
    canvas.setPen(pen(red));
    canvas.setPenWidth(2);
    std::vector<plat::Point> path;
    // An internal link column scrolled off to the left gets no upright; the line then starts at
    // the grid's left edge.
    if (ds.intlinkCol >= g.leftcol()) path.push_back({from, top});
    path.insert(path.end(), {{from, y}, {to, y}, {to, top}});
    canvas.polyline(path);
    canvas.setPen(pen(black));
}

void TlayData::doSaveCSV() {
    TsqlCore* sc = ftable->ds ? ftable->ds->source() : nullptr;
    if (!sc || !ftable->g) return;
    std::vector<std::string> names;
    for (int c = 0; c < sc->fields().count(); ++c) names.push_back(sc->fields()[c]);
    std::vector<Tgob*> objects;
    for (int r = 0; r < sc->rows(); ++r) objects.push_back(sc->rowObject(r));
    const std::string file = ftable->g->pendingValue;
    const bool saved = saveLayerCsv(file, names, objects, [sc](int row, std::vector<std::string>& cells) {
        // Starts at 1 because saveLayerCsv skips name 0 as well; the two must agree or the texts
        // shift against their headings.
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
    inPage->onRebind = [this](TObject*) { hookEdits(); };
    exPage = new TlayLinkPage(this);
    mouseP = new TlayMousePage(this);
    inT->setPage(inPage);
    exT->setPage(exPage);
    mouseT->setPage(mouseP);
    exPage->inPage = inPage->table();
    exPage->onchanged = [this](TObject*) { doEdit(); };
    mouseP->onChanged = [this](TObject*) { doEdit(); };
    // Passing the page itself as sender is the signal by which doClick loads the pending table.
    onReenter = [this](TObject*) { doClick(this); };
    onPercent = [](TObject* sender) { os->doPercent(sender); };
}

void TlayDataPage::hookEdits() {
    TdataStr* ds = inPage->table()->ds.get();
    if (!ds) return;
    // One handler serves cell, column and row changes, so each of them enables Update. Assigning
    // replaces the former handler, so hooking twice does no harm.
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
            // A layer takes the live layer's place; otherwise update() would put the live table
            // back.
            flive = nullptr;
            inPage->setLay(value);
            hookEdits();
            exPage->setLay(value);
            mouseP->setLay(value);
            exT->enabled = !readOnly;
            tabs->redrawtabs();
            // Treated as a click, so that a link or click options tab in front reads the new
            // layer's values.
            doClick(tabs->selected());
            return;
    }
}

void TlayDataPage::setFromPending() {
    // Taking the layer empties the slot, so entering the page again without a new choice leaves
    // the loaded table and its edits alone.
    Tlayer* pending = state.takePending();
    if (!pending) return;
    plat::Application::setBusyCursor(true);
    inPage->table()->readonly = readOnly;
    reportCaption(os->wd("general", "Loading attributes..."));
    setPercent(1);
    inPage->setG(pending->getcount() > 0 ? pending->drawingOf(0) : nullptr);
    hookEdits();
    // Binding a new array hides this button, so it is brought back only afterwards, disabled until
    // doEdit runs.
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
    // Drops a layer still waiting to be loaded, which the next re-entry would otherwise put over
    // the live layer's table.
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
    // Forgets the shown array first; otherwise setG would meet the same address again and return
    // without rebuilding.
    inPage->setG(nullptr);
    inPage->setLive(flive);
    hookEdits();  // the table's displays took the front's events again
}

void TlayDataPage::updateClickOption() {
    if (tabs->selected() == mouseT) mouseP->reenter();
}

// The sender picks the work: the page itself loads, Update writes, and the link and click tabs
// re-read their values. A sender that is no tab reaches onSizeForPage as null.
void TlayDataPage::doClick(TObject* sender) {
    if (!inPage) return;  // the tabs are being made
    if (sender == this) return setFromPending();
    Tbutton* update = inPage->table()->updateBut;
    if (update && sender == update && state.layer()) {
        const bool linkSaved = inPage->saveLink();
        state.update();  // a failed write is reported; the layer and its edits stay
        // A successful drawing write clears the flag, but the link's edits are still unsaved, so
        // the button stays enabled for another try.
        if (!linkSaved) state.updateEnabled = true;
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
