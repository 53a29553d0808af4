/*
 * Builds one field per column for a drawing object and stacks the fields in a scroll box. setgob
 * deletes the old fields and forgets the layer and its selection, so setga has to follow it when
 * several objects are to be edited together. An edit in a field goes through edited to
 * writeAttribute, which uses the remembered selection, and then to onChanged.
 */
#include "data_ui/p_gobEntry.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_vscroll.h"
#include "data_ui/p_entry.h"
#include "data_ui/p_gobEntryState.h"
#include "data_ui/p_gridCells.h"
#include "data_ui/p_gridPaint.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kEdge = 2, kScrollBarWidth = 16;

}  // namespace

TQVgobEntry::TQVgobEntry(plat::Control* aowner) : TqvControl(aowner) {
    box = new TVscrollControl(this);
    box->setColour(fadedToWhite(dlgColour, 0.4));
    setBounds(0, 0, 200, 100);
}

TQVgobEntry::~TQVgobEntry() { clearFields(); }

void TQVgobEntry::clearFields() {
    for (TentryField* f : fields) delete f;
    fields.clear();
}

void TQVgobEntry::setgob(Tgob* gob) {
    clearFields();
    selection.clear();
    flayer = nullptr;
    fnaturalHeight = 0;
    fgob = gob;
    const Tcolumns* columns = gob && gob->g ? gob->g->columns() : nullptr;
    if (columns && columns->count() > 0) {
        // Values are completed first, so that getcol below finds one for each column.
        fillWithDefaults(*gob, *columns);
        std::vector<int> heights;
        for (int i = 0; i < columns->count(); ++i) {
            Tcolumn* col = columns->getitem(i);
            auto* f = new TentryField(box);
            f->pendingcol = i;
            f->setColumn(col);
            f->setReadonly(col->readOnly);
            f->setValue(gob->getcol(i));
            // The field pointer is captured; it stays valid because the handler belongs to the
            // field itself and goes with it.
            f->onEdited = [this, f](TObject*) { edited(*f); };
            f->onNeedResize = [this](TObject*) { layout(); };
            fields.push_back(f);
            heights.push_back(f->height());
        }
        fnaturalHeight = gobEntryNaturalHeight(kEdge, heights);
        int widest = 0;
        // This bitmap is never shown; it only provides a canvas on which the captions can be
        // measured.
        plat::Bitmap bm(4, 4);
        plat::Canvas c(bm);
        gridPaint::interfaceFont(c);  // the fields' caption font
        c.setFontSize(static_cast<int>(8 * UImagnify + 0.5));
        for (int i = 0; i < columns->count(); ++i) widest = std::max(widest, c.textWidth(columns->getName(i)));
        // The same divide in each field lines the values up behind the widest caption.
        for (TentryField* f : fields) f->xdivide = widest + 8;
    }
    layout();
}

void TQVgobEntry::setga(TgobArray* layer) {
    flayer = layer;
    selection = layer ? selectedObjects(*layer) : std::vector<int>();
    if (selection.empty()) return;
    const std::vector<bool> mixed = mixedColumns(*layer, selection);
    // Bounded by both lengths, as the layer's columns need not be as many as the fields built from
    // the object.
    for (std::size_t i = 0; i < fields.size() && i < mixed.size(); ++i) fields[i]->setVarious(mixed[i]);
}

void TQVgobEntry::edited(TentryField& field) {
    if (!fgob) return;
    writeAttribute(*fgob, flayer, selection, field.pendingcol, field.value());
    if (onChanged) onChanged(this);
}

void TQVgobEntry::Resize() { layout(); }

void TQVgobEntry::layout() {
    // Setting a field's bounds can lead back here through onNeedResize or Resize, so a nested call
    // returns at once.
    if (inLayout) return;
    inLayout = true;
    box->SetBounds(0, 0, width(), height());
    const bool scrolls = box->height() < fnaturalHeight - 2 * kEdge;
    // A width of 200 gives fields of 184 beside a scroll bar and 196 without one; they never get
    // narrower than 20.
    const int fieldWidth = std::max(20, width() - (scrolls ? kScrollBarWidth : 2 * kEdge));
    int y = 0;
    for (TentryField* f : fields) {
        f->setBounds(0, y, fieldWidth, f->height());
        y += f->height();
    }
    box->UpdateSize();
    inLayout = false;
}
