#pragma once
// The check list of a page's items with its "Select all" and "De-select all" buttons: a click
// on the list hands every tick to the page's state (unless the page is filling the list), a
// button ticks or clears every item there; the page then shows what changed.
#include <functional>

#include "controls/i_button.h"
#include "controls/i_listbox.h"
#include "foundation/i_base_os.h"

struct TtickList {
    TlistBox* list = nullptr;
    TQVbutton* all = nullptr;
    TQVbutton* clear = nullptr;
};

// State has tick(index, on) and tickAll(on); afterTick runs after a click on the list,
// afterAll after a button.
template <class State>
TtickList makeTickList(plat::Control* owner, State& state, const bool& syncing, std::function<void()> afterTick,
                       std::function<void()> afterAll) {
    TtickList t{new TlistBox(owner), new TQVbutton(owner), new TQVbutton(owner)};
    t.list->setcheckList(true);
    t.list->onClick = [&state, &syncing, list = t.list, afterTick](plat::Object*) {
        if (syncing) return;
        for (int i = 0; i < list->count(); ++i) state.tick(i, list->selected(i));
        afterTick();
    };
    t.all->setCaption(os->wd("data", "Select all"));
    t.clear->setCaption(os->wd("data", "De-select all"));
    for (TQVbutton* b : {t.all, t.clear})
        b->onClick = [&state, on = b == t.all, afterAll](TObject*) {
            state.tickAll(on);
            afterAll();
        };
    return t;
}
