// The context menu's model shown as the program's pop-up menu at the pointer.
#include "controls/i_menu.h"
#include "editing/e_overlayPainter.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_view.h"
#include "platform/control.h"

namespace {

// The model's items as menu items (of a menu or of an item); a chosen item with a positive
// tag calls doClick.
template <class Parent>
void addItems(TrgnUI& ui, const TeditMenu& items, Parent& parent) {
    for (const TeditMenuItem& m : items) {
        plat::MenuItem& item = parent.add(m.caption);
        item.enabled = m.enabled;
        if (m.tag > 0)
            item.onClick = [&ui, tag = m.tag](plat::Object*) { ui.doClick(tag); };
        addItems(ui, m.items, item);
    }
}

}  // namespace

ToverlayPainter::ToverlayPainter() = default;
ToverlayPainter::~ToverlayPainter() = default;

void ToverlayPainter::popupMenu(TrgnUI& ui, const TeditMenu& items, int x, int y) {
    if (items.empty()) return;
    // Made anew for each showing: the model is the menu's whole content.
    menu = std::make_unique<TPopUpMenu>();
    addItems(ui, items, *menu);
    plat::Point at{x, y};
    if (ui.fview && ui.fview->win) at = ui.fview->win->clientToScreen(at);
    menu->Popup(at.x, at.y);
}
