#pragma once
// Undo copies of the live layer and the view history (TundoBackUp), owned by the map view.
//
// Undo copies: drawing files "1.g", "2.g", ... in "backup/" of the instance's own temporary
// folder (its session folder once the session has set it), the newest numbered cnt. The
// live layer's own copies of project/p_backup ("<n>.dra") share that folder, never a name.
// - doMakeBackup writes copy cnt + 1 of the layer it is sent, its objects in state 0 only
//   (selected, moving and cut objects are not in it), unless a copy was made no more than
//   `interval` minutes ago (0: at the same millisecond; a clock set back counts as time
//   passed).
//   The copy is written to a temporary and renamed; one that could not be written is
//   reported and not counted. Past undoLimit copies, the oldest kept one is deleted.
// - retreive reads copy cnt whole into a scratch layer and only then replaces g's objects
//   with it and raises onRedrawLiveLayer; a damaged copy restores nothing (the reader
//   reports it). Either way the copy is deleted and cnt lowered; no copy: false; no g:
//   nothing at all.
// - Progress stays off while a copy is written or read.
//
// View history: the views left by pans, zooms and jumps, oldest first, in memory only.
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

class TgobArray;
class Tview;

// One view of the history.
struct ViewRecLite {
    double centrex = 0, centrey = 0;  // map units
    double rotation = 0;              // degrees
    double scale = 0;                 // the scale denominator
};

class TundoBackUp : public TqvObject {
public:
    // The folder made; interval 0; undoLimit 100.
    TundoBackUp();

    std::string dir;            // with a trailing "/"
    int cnt = 0;                // number of the newest copy; 0 for none
    TDateTime dt = 0;           // when the newest copy was made
    double interval = 0;        // minutes
    int undoLimit = 100;
    TgobArray* g = nullptr;     // the layer undo restores into, not owned
    std::vector<ViewRecLite> v;
    TNotifyEvent onRedrawLiveLayer;  // sender: the undo copies

    // The path of copy number.
    std::string copyName(int number) const;
    // The editing controller's want-backup event: sender is the layer to copy.
    void doMakeBackup(TObject* sender);
    // Undo: true when a copy was read into g.
    bool retreive();

    void addView(const Tview& view);
    // The last view taken off the history and applied to view; false when there is none.
    bool restoreView(Tview& view);
    void clearViews() { v.clear(); }
    int viewCnt() const { return static_cast<int>(v.size()); }

private:
    // True while a copy made at dt still stands for an edit now.
    bool tooSoon(TDateTime now) const;

    TreadDra rdra;
    TwriteDra wdra;
};
