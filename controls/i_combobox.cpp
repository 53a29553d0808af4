/*
 * Draws a drop-down list in the program's own font and colours, and can lay a "Various" panel over
 * its text. The texts live in the base combo box; objects_ runs parallel to them after setLines
 * and is empty after setItems. A pick arrives in picked through onChange, which removes the panel,
 * stores the text and then calls the owner's onClick.
 */
#include "controls/i_combobox.h"

#include <algorithm>
#include <cmath>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kMaroon = 128, kGrey = 0x808080, kDisabledGrey = 14474460;
constexpr int kDownArrowOption = 6;
// Posted when the list opened: its top row is set once it shows.
constexpr unsigned kListTopMessage = 0x8002;

// The "Various" look over the face: the term in maroon on varColour; a click opens or closes
// the list.
class TvariousPanel : public plat::Control {
public:
    explicit TvariousPanel(plat::Control* parent) : plat::Control(parent) {}

protected:
    void Paint(plat::Canvas& canvas) override {
        canvas.setBrushColour(varColour);
        canvas.fillRect(clientRect());
        plat::Font font = canvas.font();
        font.name = os->fontname();
        canvas.setFont(font);
        canvas.setFontSize(os->fontsize());
        canvas.setFontColour(kMaroon);
        canvas.setOpaqueText(false);
        fontman->VCentredText(canvas, 0, height() / 2, "  " + os->wd("general", "Various"));
    }
};

}  // namespace

// downBut is created ahead of the body because setHeights changes the bounds and Resize places the
// button. onChange is taken for picked, so owners listen to onClick.
TcomboBox::TcomboBox(plat::Control* owner) : plat::ComboBox(owner), downBut(new Tbutton(this)) {
    plat::Font font = this->font();
    font.name = os->fontname();
    plat::ComboBox::setFont(font);
    setFontSize(os->ArialFontSize(9));
    setHeights(os->gp(16));
    onChange = [this](TObject*) { picked(); };
    downBut->option = kDownArrowOption;
    downBut->widthLimit = 0.6;
    downBut->onClick = [this](TObject*) { toggleList(); };
}

void TcomboBox::setHeights(int itemPixels) {
    setItemHeight(itemPixels);
    setBounds(boundsRect().left, boundsRect().top, width(), itemPixels + 4);
}

// A value that is not in the list falls back to the first item: with "a" and "b", settext("c")
// selects "a". Of equal texts the first counts, and an empty list leaves ftext empty.
void TcomboBox::settext(const std::string& value) {
    ftext = value;
    const std::vector<std::string> all = items();
    const auto at = std::find(all.begin(), all.end(), value);
    if (at != all.end()) {
        setItemIndex(static_cast<int>(at - all.begin()));
    } else if (!all.empty()) {
        ftext = all.front();
        setItemIndex(0);
    } else {
        ftext.clear();
    }
    invalidate();
}

// Empty without a selection, thus also once setVarious(true) has set the index to -1.
std::string TcomboBox::gettext() const { return itemIndex() >= 0 ? plat::ComboBox::text() : std::string(); }

void TcomboBox::setVarious(bool value) {
    fvarious = value;
    if (!value) {
        delete panel;
        // Lets Resize skip the deleted panel and a later setVarious(true) build a new one.
        panel = nullptr;
    } else if (!panel) {
        setItemIndex(-1);
        panel = new TvariousPanel(this);
        panel->onClick = [this](TObject*) { toggleList(); };
    }
    Resize();
    invalidate();
}

void TcomboBox::setEnabled(bool value) {
    fenabled = value;
    plat::ComboBox::setEnabled(value);
    invalidate();
}

void TcomboBox::setMag(double value) {
    magnify = value;
    setFontSize(os->ArialFontSize(9 * magnify));
    setHeights(os->gp(16 * magnify));
}

// White would vanish on the white background that DrawItem gives a plain item.
void TcomboBox::setFontColour(TColor value) { ffontColour = value == kWhite ? kBlack : value; }

void TcomboBox::WndProc(plat::Message& message) {
    if (message.msg == rescaleMessage) return setHeights(os->gp(16));
    if (message.msg != kListTopMessage) return plat::ComboBox::WndProc(message);
    const int index = itemIndex();
    // With a drop-down count of 10, index 7 puts row 3 at the top and index 6 leaves row 0 there.
    // The lower bound serves short lists: count 4 and index 3 would give -1.
    setListTopIndex(index >= 0.7 * dropDownCount() ? std::max(index - 4, 0) : 0);
}

void TcomboBox::Resize() {
    plat::ComboBox::Resize();
    // The panel leaves the arrow free and the button covers it: a width of 120 and a scroll bar of
    // 17 put the button at 99, 19 wide.
    const int s = plat::ScrollBar::systemWidth();
    if (panel) panel->setBounds(1, 1, width() - s - 4, height() - 3);
    downBut->setBounds(width() - s - 4, 1, s + 2, height() - 3);
}

void TcomboBox::setItems(const std::vector<std::string>& items) {
    // Old objects would otherwise be paired with the new texts by itemObject.
    objects_.clear();
    plat::ComboBox::setItems(items);
}

void TcomboBox::setLines(const TStringList& lines) {
    std::vector<std::string> texts;
    std::vector<std::intptr_t> objects;
    for (int i = 0; i < lines.count(); ++i) {
        texts.push_back(lines[i]);
        objects.push_back(lines.object(i));
    }
    plat::ComboBox::setItems(texts);
    objects_ = std::move(objects);
}

// 0 stands for an index out of range as well as for a list filled by setItems.
std::intptr_t TcomboBox::itemObject(int index) const {
    return index >= 0 && index < static_cast<int>(objects_.size()) ? objects_[index] : 0;
}

bool TcomboBox::DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    if (onDrawItem) {
        onDrawItem(*this, canvas, index, rect, isSelected);
        return true;
    }
    plat::Font font = canvas.font();
    font.name = os->fontname();
    canvas.setFont(font);
    canvas.setFontSize(roundEven(os->fontsize() * magnify));
    TColor back = kWhite, fore = ffontColour;
    // Disabled is tested first and so wins over selected.
    if (!fenabled) {
        back = kDisabledGrey;
        fore = kGrey;
    } else if (isSelected) {
        back = os->selColour;
        fore = kWhite;
    }
    canvas.setBrushColour(back);
    canvas.setFontColour(fore);
    canvas.fillRect(rect);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft);
    // Without an item index the stored ftext is drawn.
    const std::string shown = index < 0 ? ftext : item(index);
    fontman->VCentredText(canvas, rect.left + os->gp(4), (rect.top + rect.bottom) / 2, shown);
    return true;
}

void TcomboBox::DroppedDown() {
    if (onPopulate) onPopulate(this);
    setFocus();
    // Posted after onPopulate, so WndProc works with the items and the selection that it left.
    plat::postMessage(this, kListTopMessage, 0, 0);
}

void TcomboBox::ClosedUp() {
    if (parent()) parent()->setFocus();
    if (onCloseUp) onCloseUp(this);
}

void TcomboBox::picked() {
    // The panel goes first and ftext is set before onClick, so the handler finds the new value in
    // place.
    if (fvarious) setVarious(false);
    ftext = plat::ComboBox::text();
    if (onClick) onClick(this);
}
