/*
 * Offers the lines of items in a modal dialog and reports whether one was taken. execute blocks
 * while the dialog runs; fill loads the list box just before it shows, and clicked stores the
 * choice and schedules the close. Both delayed steps share one timer and one pending slot, so a
 * click drops a selection step still waiting.
 */
#include "controls/i_poplist.h"

#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "foundation/i_base_os.h"
#include "platform/timer.h"

TPopList::TPopList(std::optional<plat::Rect> ownerBox)
    : TownedControl(nullptr), ownerbox(ownerBox), timer(std::make_unique<plat::Timer>()) {
    setBounds(0, 0, os->gp(200), os->gp(300));
    lb = new TlistBox(this);
    timer->onTimer = [this](TObject*) {
        timer->setEnabled(false);
        // The step is taken out before it runs, so it may itself call after() without its new step
        // being wiped.
        const std::function<void()> step = std::move(pending);
        pending = nullptr;
        if (step) step();
    };
}

TPopList::~TPopList() { timer->setEnabled(false); }

bool TPopList::execute() {
    TQVdlg host;
    dlg = &host;
    host.setCaption(caption);
    lb->setMultiSelect(false);
    host.onPreShow = [this](TObject*) { fill(); };
    host.okbut->setVisible(withOK);
    const int result = ownerbox ? host.showModal(*ownerbox, this) : host.showModal(this);
    // host dies on return, so no step may fire later and dlg must not keep its address.
    timer->setEnabled(false);
    dlg = nullptr;
    return result == 1;
}

void TPopList::fill() {
    lb->setBounds(0, 0, width(), height());
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(items.count()));
    for (int i = 0; i < items.count(); ++i) lines.push_back(items[i]);
    lb->setItems(lines);
    lb->setItemIndex(itemindex);
    lb->setTopIndex(0);
    lb->onClick = [this](TObject*) { clicked(); };
    after(10, [this] { selectMarkedLines(); });
}

void TPopList::selectMarkedLines() {
    for (int i = 0; i < lb->count() && i < items.count(); ++i) lb->setSelected(i, Tos::ListID(&items, i) == 1);
}

void TPopList::clicked() {
    itemindex = lb->itemIndex();
    if (itemindex >= 0 && itemindex < items.count()) fobject = items.object(itemindex);
    after(20, [this] { closeWithOK(); });
}

void TPopList::closeWithOK() {
    if (dlg) dlg->ok();
}

void TPopList::after(int milliseconds, std::function<void()> step) {
    pending = std::move(step);
    timer->setInterval(milliseconds);
    timer->setEnabled(true);
}
