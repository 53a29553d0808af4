/*
 * Puts the objects of the frame's first layer in order by the values of one attribute. Opening a
 * source fills the attribute box from that layer and loads its values into rules, which the check
 * list then shows. Ticks and the current row live in the list until readChecks copies them into
 * rules, so that call comes before a move, a reversal or a sort, and showValues writes the new
 * order back to the list. A file save sorts into a separate layer, while the live button first
 * puts the sorted objects back into the source layer.
 */
#include "vector_tools/p_vecSortDlg.h"

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "vector/i_Data_filter.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

// Made disabled, as there are no values to move until opened has loaded a layer.
TQVbutton* smallButton(TvecSort& page, const std::string& caption) {
    auto* b = new TQVbutton(&page);
    b->setCaption(caption);
    b->setEnabled(false);
    b->onClick = [&page](TObject* sender) { page.doClick(sender); };
    return b;
}

}  // namespace

TvecSort::TvecSort() {
    openBut->setCaption(os->wd("clip", "Choose source file"));
    openBut->multiselect = false;
    refreshBut->setVisible(false);
    attBox = new TcomboBox(this);
    attBox->setEnabled(false);
    attBox->onClick = [this](TObject* sender) { doClick(sender); };
    // Passes attBox instead of the event's own sender, because doClick2 finds its branch by
    // comparing pointers.
    attBox->onCloseUp = [this](TObject*) { doClick(attBox); };
    valueBox = new TlistBox(this);
    valueBox->setcheckList(true);
    valueBox->setEnabled(false);
    valueBox->onClick = [this](TObject* sender) { doClick(sender); };
    upBut = smallButton(*this, "\xE2\x86\x91");
    downBut = smallButton(*this, "\xE2\x86\x93");
    reverseBut = smallButton(*this, os->wd("action", "reverse"));
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onSaveFile = [this](TObject*) { saveSorted(); };
    if (saveLiveBut)
        saveLiveBut->onClick = [this](TObject* sender) {
            // The sort comes before doClick, so that the click is handled with the source layer
            // already holding the sorted objects.
            sortSource();
            doClick(sender);
        };
}

void TvecSort::doResize2() {
    const int w = xdivide - x - os->gp(8);
    attBox->setBounds(x, y + os->gp(18), w, os->gp(20));
    const int top = y + os->gp(18) + os->gp(28);
    const int side = os->gp(20);
    // Placed from right to left, as each arrow button takes its position from the bounds just
    // given to its right-hand neighbour.
    reverseBut->setBounds(x + w - reverseBut->width(), top, reverseBut->width(), side);
    downBut->setBounds(reverseBut->boundsRect().left - side - 2, top, side, side);
    upBut->setBounds(downBut->boundsRect().left - side - 2, top, side, side);
    const int listTop = top + side + os->gp(4);
    // The list reaches down to a margin above the page's bottom but keeps a minimum height.
    // Unscaled, a page 500 high with listTop 170 gives 270, while one 250 high would give 20 and
    // gets 60.
    valueBox->setBounds(x, listTop, w, std::max(os->gp(60), height() - os->gp(60) - listTop));
}

void TvecSort::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.textOut(x, attBox->boundsRect().top - os->gp(16), os->wd("actions", "Choose attribute to sort on"));
    canvas.textOut(x, upBut->boundsRect().top + 2, os->wd("actions", "Order of values"));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TvecSort::opened() {
    if (frame.g.getcount() == 0) return;
    keys = TvecSortRules::keys(*frame.g.getitem(0));
    std::vector<std::string> items;
    for (const TsortKey& key : keys) items.push_back(key.colIndex < 0 ? os->wd("general", key.term) : key.term);
    attBox->setItems(items);
    attBox->setEnabled(true);
    // Item i of the box stands for keys[i], a match doClick2 relies on when it turns the chosen
    // index back into a column.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].colIndex == pseudoColumn::styleNumber) attBox->setItemIndex(static_cast<int>(i));
    rules.colIndex = pseudoColumn::styleNumber;
    loadValues();
    valueBox->setEnabled(true);
    reverseBut->setEnabled(true);
}

void TvecSort::loadValues() {
    rules.load(*frame.g.getitem(0), rules.colIndex);
    showValues();
}

// Refills the list from rules, so ticks that readChecks has not yet taken over are lost.
void TvecSort::showValues() {
    std::vector<std::string> items;
    for (const auto& v : rules.values) items.push_back(v.text);
    valueBox->setItems(items);
    valueBox->setItemIndex(rules.selected);  // before the checks, which it may change
    for (int i = 0; i < rules.count(); ++i) valueBox->setSelected(i, rules.values[static_cast<std::size_t>(i)].checked);
    updateButtons();
}

void TvecSort::readChecks() {
    // Stops at the shorter of the two, so that a list and rules of different lengths are not read
    // past their ends.
    for (int i = 0; i < rules.count() && i < valueBox->count(); ++i)
        rules.values[static_cast<std::size_t>(i)].checked = valueBox->selected(i);
    rules.selected = valueBox->currentIndex();
}

void TvecSort::updateButtons() {
    upBut->setEnabled(rules.upEnabled());
    downBut->setEnabled(rules.downEnabled());
}

void TvecSort::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) {
        opened();
    } else if (sender == attBox) {
        const int index = attBox->itemIndex();
        // With 3 keys only the indices 0 to 2 pass. Without a valid choice the loaded values stay
        // as they are.
        if (index < 0 || index >= static_cast<int>(keys.size()) || frame.g.getcount() == 0) return;
        rules.colIndex = keys[static_cast<std::size_t>(index)].colIndex;
        loadValues();
    } else if (sender == valueBox) {
        // A tick or a change of row does not refill the list; only rules and the arrow buttons
        // follow it.
        readChecks();
        updateButtons();
    } else if (sender == upBut || sender == downBut || sender == reverseBut) {
        readChecks();
        if (sender == upBut) rules.up();
        else if (sender == downBut) rules.down();
        else rules.reverse();
        showValues();
    }
}

void TvecSort::saveSorted() {
    if (frame.g.getcount() == 0) return;
    readChecks();
    TgobArray result;
    rules.sort(*frame.g.getitem(0), result);
    frame.SaveResultAs(result, saveBut->filename(), 0);
}

void TvecSort::sortSource() {
    if (frame.g.getcount() == 0) return;
    readChecks();
    TgobArray result;
    rules.sort(*frame.g.getitem(0), result);
    // From here on the source layer itself is in sorted order, so a later sort starts from that
    // order.
    frame.g.getitem(0)->take(result);
}

void registerVecSortDialog() {
    registerVecDialog("TvecSort", [](int, const std::string& caption) {
        auto* page = new TvecSort();
        page->frame.caption = caption;
        page->display();
    });
}
