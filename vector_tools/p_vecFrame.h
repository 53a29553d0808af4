#pragma once
// The state of the vector utility dialog frame, without a widget: the source layers loaded
// from files, the live layer or its selection; the box the preview is fitted to; the
// per-object pass; the merging of several layers into one result; and the stores of the
// result in a drawing, the live layer, appended to it or in place of its selection, or
// written back to the live layer. The page (TvecDlg, vector_tools_gui) shows this state and
// hands its clicks to it; the utility dialogs fill the hooks.
//
// Rules:
// - The source is copied once (files read into g, the live layer copied); nothing reaches
//   the project until a store.
// - The per-object pass runs onObject with pendingXY (the object's shape) and pendingVisible
//   (true): the shape comes back from pendingXY, and an object whose pendingVisible was
//   cleared is marked consumed (state 2) and left out of every store but the write-back.
// - After a store every object of g is back in state 0.
// - A failed file write shows "writing file failed" and no "DONE".
// - The page's parts are events set by the page: busy (the Escape hint and hourglass),
//   the preview's fit and redraw, the "DONE" flash and the dialogue's closing.
#include <functional>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "vector/i_Dra_layers.h"

namespace plat {
class Canvas;
}
class Tgob;
class TgobArray;

class TvecFrame : public TqvObject {
public:
    TvecFrame();
    ~TvecFrame() override;

    // --- the clicks, by the control's part ---
    // The source button's choice: "live", "select", or the files chosen (full paths).
    void openSource(const std::string& name, const TStringList& chosen);
    // The save button's choice: a drawing path or a live word.
    void saveResult(const std::string& target);
    void saveBack();
    void refresh();
    // The live timer: the live layer, or its selection when opened for it, as source.
    void openLive();

    // Fits the preview to the loaded layers: their box grown by a twentieth of its larger
    // side (10 map units for a point), kept in viewBox; nothing while suppressInit.
    void initPreview();
    // The per-object hook over one object with its shape; false when it dropped the object.
    bool passObject(Tgob& gob);
    // Stores one layer at a target: the live words, or a drawing file (objects of the state,
    // 0: those in state 0); false, after "writing file failed", when the write fails.
    bool SaveResultAs(TgobArray& g, const std::string& filename, int state);
    // The Escape hint's caption and hourglass around long operations.
    void startOp();
    void endOp();

    // --- state ---
    TgobArrays g;  // the loaded source layers, its own
    TStringList fileList;
    std::string fname;  // the single file's name, "live layer", "live layer selection", or empty
    std::string caption;
    double multiply = 1.0;
    TColor pencolour = 0;
    bool usingLive = false;
    bool openedOnLive = false, openedOnSelection = false;  // useLive and useSelect at opening
    bool saving = false, loading = false;
    bool suppressInit = false, supressDone = false, defaultdraw = true;
    double viewx1 = 0, viewy1 = 0, viewx2 = 0, viewy2 = 0;
    TpolyXyValues pendingXY;
    bool pendingVisible = false;

    // --- the controls as senders of the hooks, set by the page ---
    TObject* sourceButton = nullptr;
    TObject* saveButton = nullptr;
    TObject* saveBackButton = nullptr;
    TObject* refreshButton = nullptr;
    bool saveEnabled = false, refreshEnabled = false;

    // --- the hooks of the utility dialogs; the preview's two get the canvas drawn on ---
    TNotifyEvent onResize2, onPaint2, onClick2, onObject, onPreSave, onPreRefresh, onPreOpenFiles, onOpenFiles,
        onSaveFile, onSave;
    std::function<void(plat::Canvas& canvas)> onPreDraw, onDraw2;

    // --- the page's parts ---
    std::function<void(bool busy)> showBusy;
    std::function<void()> fitPreview, redrawPreview, showDone, closeDialogue;

private:
    void fire(const TNotifyEvent& hook, TObject* sender) {
        if (hook) hook(sender);
    }
    void clicked(TObject* sender) { fire(onClick2, sender); }
    void loaded(TObject* sender);
    void objectPass();
    void resetStates();
};
