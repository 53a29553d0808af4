#pragma once
// The handler of the utilities menu's bitmap items (the raster-to-vector pages among them), its terrain merges (4002 as a grid, 4003
// as contours, which the menu chose in "3d extract") and its Rubber sheet: it opens the page an
// item code names in a dialogue of its own and keeps the open dialogues, any number at once; a closed dialogue is
// freed with its page on the next turn of the event loop, after its close has run.
#include <memory>
#include <vector>

#include "platform/delay_timer.h"

#include "foundation/i_base_types.h"

class TgobArray;
class TqvDialogue;

class TbitmapPages {
public:
    TbitmapPages();
    ~TbitmapPages();
    TbitmapPages(const TbitmapPages&) = delete;
    TbitmapPages& operator=(const TbitmapPages&) = delete;

    // Opens the page of the item code (bitOpening); false, nothing opened, for a code whose
    // page this program does not have.
    bool open(int itemCode);
    // Whether open has a page for the item code.
    static bool has(int itemCode);
    // The Rubber sheet page, on the live layer when one is given; onRedrawLive follows its
    // "Save to live layer".
    void openRubberSheet(TgobArray* livelayer, const TNotifyEvent& onRedrawLive);
    // The dialogues open now, oldest first.
    std::vector<TqvDialogue*> openDialogues() const;

    // The program's progress display, handed to each merge page it opens.
    TNotifyEvent onPercent;

private:
    void keep(TqvDialogue* shown);
    void closed(TObject* dialogue);
    void freeClosed();

    std::vector<std::unique_ptr<TqvDialogue>> dialogues_;
    std::vector<TqvDialogue*> closing_;
    plat::DelayTimer sweep_{0};
};
