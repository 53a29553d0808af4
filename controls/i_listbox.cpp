/*
 * A list box that draws its own items, with optional tick boxes, suffixes and an object number for
 * each line. In a check list the ticks are simply the multiple selection, so no separate state is
 * kept for them. DrawItem fills the item first, then draws the box and the text over it. PopUp
 * shows the list in a modal dialogue, where a click stores the item's text in result and confirms.
 */
#include "controls/i_listbox.h"

#include <algorithm>
#include <memory>

#include "controls/i_Edit.h"
#include "controls/i_dlg.h"
#include "controls/i_glyphs.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/pointer.h"
#include "platform/scroll_bar.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0xFF0000, kGrey = 0x808080;
constexpr TColor kDisabledGrey = 14474460, kDarkGrey = 0x404040, kSilver = 0xC0C0C0;
constexpr int kEdge = 2, kLeastPopUpWidth = 100;
constexpr int kTicked = 0xFE, kUnticked = 0xA8;

}  // namespace

TlistBox::TlistBox(plat::Control* owner) : plat::ListBox(owner) {
    useInterfaceFont(*this, os->fontsize());
    setItemHeight(os->gp(18));
}

void TlistBox::setcheckList(bool value) {
    fcheckList = value;
    // The tick drawn by DrawItem is the item's selection, so several ticks need multiple
    // selection.
    setMultiSelect(value);
}

std::string TlistBox::getresult() {
    const int index = itemIndex();
    result = item(index);
    return result;
}

// The edge counts at the top and the bottom: 5 items of height 18 need 94.
int TlistBox::NaturalHeight() const { return count() * itemHeight() + 2 * kEdge; }

int TlistBox::NaturalWidth() const {
    int widest = 0;
    for (const std::string& item : items()) widest = std::max(widest, fontman->TextWidth(os->fontname(), os->fontsize(), item));
    int natural = widest + os->gp(8) + 2 * kEdge;
    // Room for a scroll bar is added only if the present height can't show all items, so the
    // answer depends on the height at the time of the call.
    if (height() < NaturalHeight()) natural += plat::ScrollBar::systemWidth();
    return natural;
}

void TlistBox::scrollIntoView() {
    const int index = itemIndex();
    if (index < 0) return;
    // Scrolls no further than needed: an item above the view becomes the first row, one below it
    // the last. With a height of 94 and items of 18 there are 5 rows; for item 9 and top item 2,
    // the new top is 5, showing 5 to 9.
    if (index < topIndex()) return setTopIndex(index);
    const int rows = itemHeight() > 0 ? (height() - 2 * kEdge) / itemHeight() : 0;
    if (index > topIndex() + rows - 1) setTopIndex(index - rows + 1);
}

void TlistBox::WndProc(plat::Message& message) {
    // A set onDblClick takes the message over, and the base class does not see it.
    if (message.msg == plat::wmLButtonDblClk && onDblClick) return onDblClick(this);
    if (message.msg != rescaleMessage) return plat::ListBox::WndProc(message);
    useInterfaceFont(*this, os->fontsize());
    setItemHeight(os->gp(16));
}

void TlistBox::setLines(const TStringList& lines) {
    std::vector<std::string> texts;
    // objects_ is rebuilt in the same order as the texts, so one index serves both.
    objects_.clear();
    for (int i = 0; i < lines.count(); ++i) {
        texts.push_back(lines[i]);
        objects_.push_back(lines.object(i));
    }
    plat::ListBox::setItems(texts);
}

std::intptr_t TlistBox::itemObject(int index) const {
    // Items set since without objects have none.
    if (int(objects_.size()) != count() || index < 0 || index >= count()) return 0;
    return objects_[index];
}

bool TlistBox::DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    // The owner's handler replaces the drawing entirely, including the fill and the area below the
    // last item.
    if (onDrawItem) {
        onDrawItem(*this, canvas, index, rect, isSelected);
        return true;
    }
    // A read-only list draws its items as unselected, and a check list then shows empty boxes.
    if (readonly) isSelected = false;
    plat::Font font = this->font();
    canvas.setFont(font);
    canvas.setOpaqueText(false);
    canvas.setTextAlign(plat::taLeft);
    fillItem(canvas, index, rect, isSelected);
    if (fcheckList) {
        plat::Font glyphFont = font;
        glyphFont.name = glyphFontName;
        canvas.setFont(glyphFont);
        canvas.textOut(rect.left + os->gp(4), centredTop(canvas, rect.top, rect.bottom),
                       glyphOf(TsymbolFont::Wingdings, isSelected ? kTicked : kUnticked));
        canvas.setFont(font);
        drawText(canvas, index, rect, os->gp(24), isSelected);
    } else {
        drawText(canvas, index, rect, os->gp(4), isSelected);
    }
    return true;
}

// The box step: the item's background and text colour, the fill, then the area below.
void TlistBox::fillItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    TColor back = isSelected ? os->selColour : kWhite;
    TColor fore = isSelected ? kWhite : kBlack;
    // Disabled colours override both choices above, yet still tell a selected item from the
    // others.
    if (!enabled()) {
        back = isSelected ? kSilver : kDisabledGrey;
        fore = isSelected ? kDarkGrey : kGrey;
    }
    canvas.setBrushColour(back);
    canvas.setFontColour(fore);
    canvas.fillRect(rect);
    defaultDraw(canvas, index, rect);
}

void TlistBox::drawText(plat::Canvas& canvas, int index, const plat::Rect& rect, int x, bool isSelected) {
    const std::string itemText = item(index);
    const int top = centredTop(canvas, rect.top, rect.bottom);
    canvas.textOut(rect.left + x, top, itemText);
    // The suffix list may be shorter than the items; an item without an entry, or with an empty
    // one, gets no suffix.
    if (index >= static_cast<int>(suffix.size()) || suffix[index].empty()) return;
    // On a selected item the suffix keeps the item's text colour instead of turning blue.
    if (!isSelected) canvas.setFontColour(kBlue);
    canvas.textOut(rect.left + x + canvas.textWidth(itemText), top, suffix[index]);
}

void TlistBox::defaultDraw(plat::Canvas& canvas, int index, const plat::Rect& rect) {
    const int bottom = itemAreaHeight();
    // Only the last item, and only when it ends above the bottom of the item area, clears the
    // space left below and draws the closing line. The pen is put back afterwards.
    if (index != count() - 1 || rect.bottom >= bottom) return;
    const plat::Pen kept = canvas.pen();
    Tos::NullFill(canvas, {rect.left, rect.bottom, rect.right, bottom});
    canvas.setPen(plat::alternatePen(kGrey));
    canvas.polyline({{rect.left, rect.bottom}, {rect.right, rect.bottom}});
    canvas.setPen(kept);
}

void TlistBox::Scrolled() {
    if (onScroll) onScroll(this);
}

void TlistBox::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    plat::ListBox::MouseUp(button, shift, x, y);
    // A right click in a multiple selection only ever deselects: items that are not selected, and
    // clicks beside the items, are ignored. onClick is then called so that the owner learns of the
    // change.
    if (button != plat::MouseButton::Right || !multiSelect()) return;
    const int index = itemAtPos(x, y);
    if (index < 0 || !selected(index)) return;
    setSelected(index, false);
    if (onClick) onClick(this);
}

bool TlistBox::PopUp(plat::Control& control) { return PopUp(control, os->gp(200)); }

bool TlistBox::PopUp(plat::Control& control, int maxHeight) {
    // The modal dialogue is placed in screen coordinates, so the control's corner is converted
    // first.
    const plat::Point topLeft = control.clientToScreen({0, 0});
    return PopUp(plat::Rect{topLeft.x, topLeft.y, topLeft.x + control.width(), topLeft.y + control.height()}, maxHeight);
}

bool TlistBox::PopUp(const plat::Rect& screenRect, int maxHeight) {
    // An empty list is not shown and counts as nothing picked.
    if (count() == 0) return false;
    // Long lists are cut to maxHeight, and narrow ones are widened to the least width.
    setBounds(0, 0, std::max(NaturalWidth(), kLeastPopUpWidth), std::min(maxHeight, NaturalHeight()));
    // This replaces the owner's onClick and stays set after the call. It uses dlg, which is valid
    // only while the dialogue is shown.
    onClick = [this](TObject*) {
        getresult();
        dlg->ok();
    };
    const auto host = std::make_unique<TQVdlg>();
    dlg = host.get();
    const bool picked = host->showModal(screenRect, this) == 1;
    dlg = nullptr;
    return picked;
}
