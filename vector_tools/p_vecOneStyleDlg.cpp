/*
 * Puts the rules of TvecOneStyleRules behind a dialog with one row of controls per object type. A
 * click on the source button runs opened, which counts the objects by type, hands the counts to
 * the rules, builds style lists for a live layer source and then shows and places the rows. Later
 * ticks, picks and typed numbers are passed to the rules by doClick2, and frame.onObject applies
 * the rules to the object it is given.
 */
#include "vector_tools/p_vecOneStyleDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "project/p_livelayer.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"

TvecOneStyle::TvecOneStyle() {
    refreshBut->setVisible(false);
    for (int row = 0; row < kOneStyleTypes; ++row) {
        auto* box = new TcheckBox(this);
        box->setCaption(os->wd("general", kOneStyleBoxTerms[row]));
        box->setchecked(true);
        // No row can be used before a source has been counted; showRows enables those that are
        // present.
        box->setEnabled(false);
        box->onClick = [this](TObject* sender) { doClick(sender); };
        boxes[static_cast<std::size_t>(row)] = box;
        auto* edit = new Tedit(this);
        edit->settext("0");
        edit->setEnabled(false);
        edit->onChange = [this](TObject* sender) { doClick(sender); };
        edits[static_cast<std::size_t>(row)] = edit;
    }
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onObject = [this](TObject* sender) {
        if (auto* gob = dynamic_cast<Tgob*>(sender)) rules.apply(*gob);
    };
}

// The old lists go first and their pointers become null, since showRows and doResize2 read a null
// entry as "this row uses its number edit". That is also the outcome without a site, or when its
// layer is not a Tlivelayer.
void TvecOneStyle::initLists(bool withLists) {
    for (TcomboStyle*& list : lists) {
        delete list;
        list = nullptr;
    }
    if (!withLists) return;
    auto* live = dynamic_cast<Tlivelayer*>(vecActor().live ? vecActor().live->liveLayer() : nullptr);
    if (!live) return;
    for (int row = 0; row < kOneStyleTypes; ++row) {
        auto* list = new TcomboStyle(this);
        list->ssr = live->getSSR();
        list->obType = kOneStyleObTypes[row];
        list->setEnabled(false);
        list->onClick = [this](TObject* sender) { doClick(sender); };
        lists[static_cast<std::size_t>(row)] = list;
    }
}

void TvecOneStyle::opened() {
    std::array<int, kOneStyleTypes> counts{};
    for (int s = 0; s < frame.g.getcount(); ++s) {
        const TgobArray& layer = *frame.g.getitem(s);
        for (int i = 0; i < layer.getcount(); ++i) {
            const int row = oneStyleRow(layer.getItem(i)->obType());
            if (row >= 0) ++counts[static_cast<std::size_t>(row)];
        }
    }
    // The order matters: showRows asks the rules about presence and looks at lists to choose
    // between edit and list, so both must be up to date before it runs.
    rules.seen(counts);
    initLists(frame.fname == os->wd("general", "live layer") ||
              frame.fname == os->wd("general", "live layer selection"));
    showRows();
    doResize2();
}

void TvecOneStyle::showRows() {
    for (int row = 0; row < kOneStyleTypes; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // While this is set doClick2 returns at once, so a click raised by changing a box here
        // cannot call showRows again.
        updating = true;
        boxes[r]->setVisible(rules.boxVisible(row));
        boxes[r]->setEnabled(rules.boxEnabled(row));
        boxes[r]->setchecked(rules.checked[r]);
        updating = false;
        const bool present = rules.present(row);
        edits[r]->setVisible(present && !lists[r]);
        edits[r]->setEnabled(rules.numberEnabled(row));
        if (lists[r]) {
            lists[r]->setVisible(present);
            lists[r]->setEnabled(rules.numberEnabled(row));
        }
    }
}

void TvecOneStyle::doResize2() {
    int top = y;
    for (int row = 0; row < kOneStyleTypes; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (!rules.present(row)) continue;
        boxes[r]->setBounds(x, top, xdivide - x - os->gp(8), os->gp(16));
        if (lists[r]) {
            // A new list is empty and is loaded at its first layout; later resizes only move it.
            if (lists[r]->count() == 0) lists[r]->load();
            lists[r]->placeAt(x + os->gp(16), top + os->gp(20), xdivide - x - os->gp(24), os->gp(40));
            // A row with a list takes 70 before scaling, one with an edit 48, and an absent row
            // none. Polygons and points with lists therefore stand at y and y + 70.
            top += os->gp(50) + os->gp(20);
        } else {
            edits[r]->setBounds(xdivide - os->gp(38), top + os->gp(20), os->gp(30), os->gp(20));
            top += os->gp(28) + os->gp(20);
        }
    }
}

void TvecOneStyle::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    for (int row = 0; row < kOneStyleTypes; ++row) {
        const Tedit* e = edits[static_cast<std::size_t>(row)];
        // The label follows the edit, so a row that shows a style list gets none.
        if (e->visible()) canvas.textOut(x, e->boundsRect().top + 2, os->wd("actions", kOneStyleNumberTerms[row]));
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TvecOneStyle::doClick2(TObject* sender) {
    if (updating) return;
    if (sender == frame.sourceButton) return opened();
    for (int row = 0; row < kOneStyleTypes; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (sender == boxes[r]) {
            rules.check(row, boxes[r]->checked());
            showRows();
            return;
        }
        if (sender == lists[r]) {
            // A pick in one list reads all the lists again; one without a selection leaves the
            // number of its row alone.
            for (int k = 0; k < kOneStyleTypes; ++k)
                if (lists[static_cast<std::size_t>(k)] && lists[static_cast<std::size_t>(k)]->selected())
                    rules.pick(k, os->StrToInt(lists[static_cast<std::size_t>(k)]->selected()->uid));
            preview->redraw();
            return;
        }
    }
    for (Tedit* e : edits)
        if (sender == e) {
            // typeNumbers replaces the whole set, so all four texts are gathered even though one
            // changed.
            std::array<std::string, kOneStyleTypes> texts;
            for (int row = 0; row < kOneStyleTypes; ++row) texts[static_cast<std::size_t>(row)] = edits[static_cast<std::size_t>(row)]->gettext();
            rules.typeNumbers(texts);
            return;
        }
}

void registerVecOneStyleDialog() {
    registerVecDialog("TvecOneStyle", [](int, const std::string& caption) {
        auto* page = new TvecOneStyle();
        page->frame.caption = caption;
        page->display();
    });
}
