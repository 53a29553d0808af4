/*
 * Shows the actions that dataActions yields for the inputs as list lines, each carrying its code
 * as the item's object, so that a click can be turned back into that code.
 */
#include "data_ui/p_dataActionPage.h"

#include "controls/i_Edit.h"
#include "controls/i_listbox.h"
#include "foundation/i_base_os.h"

TdataActionPage::TdataActionPage(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    listBox = new TlistBox(this);
    listBox->onClick = [this](plat::Object*) {
        if (onAction && chosenAction() != 0) onAction(this);
    };
}

void TdataActionPage::reenter() {
    // With gobType 0 the old lines and height stay, which is why TdataEntry::fillActions empties
    // the list first.
    if (inputs.gobType == 0) return;
    TStringList lines;
    for (const TcriterionItem& item : dataActions(inputs)) Tos::addListID(&lines, item.text, item.id);
    listBox->setLines(lines);
    fheight = listBox->NaturalHeight();
}

int TdataActionPage::chosenAction() const {
    const int index = listBox->itemIndex();
    return index < 0 ? 0 : static_cast<int>(listBox->itemObject(index));
}

void TdataActionPage::Resize() { listBox->setBounds(0, 0, width(), height()); }
