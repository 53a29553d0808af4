/*
 * Carries source layers from loading to storing and calls the dialog's hooks on the way. Each load
 * fills g and ends in loaded, which runs the open hook, fits the preview and reports the click. A
 * save runs the object hook, merges the layers if needed, stores the result and resets the object
 * states. Writing back is a separate path that puts only the first layer into the live layer.
 */
#include "vector_tools/p_vecFrame.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecSave.h"

TvecFrame::TvecFrame() {
    g.owned = true;
    onPercent = vecActor().onPercent;
}

TvecFrame::~TvecFrame() = default;

void TvecFrame::startOp() {
    if (showBusy) showBusy(true);
}

void TvecFrame::endOp() {
    if (os) os->setpercent(0);
    if (showBusy) showBusy(false);
}

void TvecFrame::openSource(const std::string& name, const TStringList& chosen) {
    TvecAct& act = vecActor();
    TgobArray* live = act.live ? act.live->liveLayer() : nullptr;
    // Set before the hooks run, so a dialog's onOpenFiles can still turn saving off.
    saveEnabled = true;
    if (name == "live" || name == "select") {
        const bool selection = name == "select";
        fname = os->wd("general", selection ? "live layer selection" : "live layer");
        if (!selection) startOp();
        g.clear();
        TgobArray& layer = *g.getitem(g.add());
        // Without a live layer g still gets one layer, an empty one, so getcount() is 1 and not 0.
        if (live) layer.copy(*live, selection);
        layer.updateBounds();
        if (!selection) {
            act.source = "live";
            act.doImport(layer);
            endOp();
        }
    } else {
        fileList.clear();
        for (int i = 0; i < chosen.count(); ++i) fileList.add(chosen[i]);
        fname = chosen.count() == 1 ? name : std::string();
        g.clear();
        // The hook runs when fileList already holds the new names but g is still empty.
        fire(onPreOpenFiles, this);
        startOp();
        act.Import(g, fileList);
        endOp();
    }
    loaded(sourceButton);
}

void TvecFrame::openLive() {
    useLive = false;
    usingLive = true;
    openSource(openedOnSelection ? "select" : "live", TStringList());
}

// The open hook may change the layers, so it must come before the box is measured. The click hook
// comes last and sees the source button as its sender.
void TvecFrame::loaded(TObject* sender) {
    fire(onOpenFiles, this);
    initPreview();
    clicked(sender);
}

void TvecFrame::initPreview() {
    if (suppressInit) return;
    g.updateBounds();
    // A box 400 wide and 100 high gives max(5, 20) = 20, so the view becomes 440 by 140.
    double d = std::max((g.y2 - g.y1) / 20, (g.x2 - g.x1) / 20);
    if (d == 0) d = 10;
    viewx1 = g.x1 - d;
    viewy1 = g.y1 - d;
    viewx2 = g.x2 + d;
    viewy2 = g.y2 + d;
    loading = true;
    if (fitPreview) fitPreview();
}

// Needs onObject to be set. The hook edits a copy of the shape in pendingXY, which is then moved
// back with new bounds, even when the object is dropped.
bool TvecFrame::passObject(Tgob& gob) {
    pendingXY = TpolyXyValues(gob.xy);
    pendingVisible = true;
    onObject(&gob);
    gob.xy = std::move(pendingXY);
    pendingXY.clear();
    gob.updateBounds(false);
    return pendingVisible;
}

void TvecFrame::objectPass() {
    const int layers = g.getcount();
    for (int s = 0; s < layers; ++s) {
        TgobArray& layer = *g.getitem(s);
        const int count = layer.getcount();
        for (int i = 0; i < count; ++i) {
            // Each layer gets an equal share of the bar: object 50 of 100 in the second of two
            // layers gives (0.5 + 1) * 100 / 2 = 75.
            setpercent(static_cast<int>((static_cast<double>(i) / count + s) * 100 / layers));
            Tgob& gob = *layer.getItem(i);
            gob.state = passObject(gob) ? 0 : 2;
        }
    }
    setpercent(0);
}

void TvecFrame::resetStates() {
    for (int s = 0; s < g.getcount(); ++s) {
        TgobArray& layer = *g.getitem(s);
        for (int i = 0; i < layer.getcount(); ++i) layer.getItem(i)->state = 0;
    }
}

void TvecFrame::saveResult(const std::string& target) {
    if (g.getcount() == 0) return;
    saving = true;
    // A dialog with onSave does the whole store itself; the pass, the merge and the reset below
    // are not reached.
    if (onSave) {
        onSave(saveButton);
        saving = false;
        if (showDone) showDone();
        return;
    }
    if (onObject) objectPass();
    // A single layer is the result itself, the file writer leaving out what the pass
    // consumed; the live stores copy every object, so they take the merge too.
    const bool merge = g.getcount() > 1 || onPreSave || (onObject && isLiveWord(target));
    TgobArray merged;
    TgobArray* result = g.getitem(0);
    if (merge) {
        g.saveTo(merged);
        merged.updateBounds();
        result = &merged;
    }
    // The hook receives the layer itself as its sender. Having this hook forces the merge, so it
    // works on the merged layer and not on g's first one.
    fire(onPreSave, result);
    bool stored = true;
    if (onSaveFile) {
        onSaveFile(saveButton);
    } else {
        stored = SaveResultAs(*result, target, 0);
        TvecLiveSite* site = vecActor().live;
        // Only drawing files are reported here, since SaveResultAs already redraws the live layer
        // for the live words.
        if (stored && site && !isLiveWord(target)) site->refreshLayerFile(target);
    }
    resetStates();
    saving = false;
    if (stored && !supressDone && showDone) showDone();
    clicked(saveButton);
}

bool TvecFrame::SaveResultAs(TgobArray& layer, const std::string& filename, int state) {
    TvecLiveSite* site = vecActor().live;
    bool stored;
    if (isLiveWord(filename)) {
        stored = site && storeLive(*site, layer, filename, state);
        // Asked only for "live" and before the redraw: a map that had no layers is first zoomed to
        // the extent.
        if (stored && filename == "live" && !site->mapHasLayers()) site->zoomToExtent();
        if (stored) site->redrawLive();
    } else {
        os->percentCaption = os->wd("general", "Writing");
        TwriteDra writer;
        writer.onPercent = onPercent;
        stored = writer.writeState(layer, filename, state);
        os->percentCaption.clear();
        if (!stored) reportError("writing file failed");
    }
    os->setpercent(0);
    return stored;
}

void TvecFrame::saveBack() {
    TvecLiveSite* site = vecActor().live;
    TgobArray* live = site ? site->liveLayer() : nullptr;
    if (g.getcount() == 0 || !live) return;
    TgobArray& layer = *g.getitem(0);
    const int count = layer.getcount();
    for (int i = 0; i < count; ++i) {
        setpercent(i * 100 / count);
        pendingVisible = true;
        if (onObject) passObject(*layer.getItem(i));  // every object goes back, seen or not
    }
    setpercent(0);
    if (openedOnSelection) {
        // Deleting comes before appending, so the objects just put back cannot be among those
        // deleted.
        site->deleteSelected();
        live->append(layer, false, false);
    } else {
        live->copy(layer);
    }
    live->updateBounds();
    site->redrawLive();
    TObject* sender = saveBackButton;
    const TNotifyEvent after = onClick2;
    if (closeDialogue) closeDialogue();  // may free the page and this frame
    if (after) after(sender);
}

void TvecFrame::refresh() {
    fire(onPreRefresh, refreshButton);
    if (onOpenFiles) {
        // A null sender tells the hook that this is a refresh; a load passes the frame. Without
        // the hook the preview is only redrawn and keeps its view.
        onOpenFiles(nullptr);
        initPreview();
    } else if (redrawPreview) {
        redrawPreview();
    }
    refreshEnabled = false;
    clicked(refreshButton);
}
