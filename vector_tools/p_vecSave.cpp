/*
 * Loads layers for the vector utilities and stores their results, choosing the way by the name
 * given. The live words go to the live layer through the dispatcher's site, other names to the
 * importer or the drawing writer.
 */
#include "vector_tools/p_vecSave.h"

#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"

namespace {

// A layer of copies of g's objects in the state (all but state 3 asks for all).
void copyOf(TgobArray& g, int state, TgobArray& into) { into.copy(g, state == 3); }

}  // namespace

bool isLiveWord(const std::string& name) { return name == "live" || name == "select" || name == "live append"; }

bool storeLive(TvecLiveSite& site, TgobArray& g, const std::string& target, int state) {
    TgobArray* live = site.liveLayer();
    if (!live) return false;
    if (target == "live") {
        // The copies are gathered in a layer of their own, so g is read in full before the live
        // content is replaced.
        TgobArray copies;
        copyOf(g, state, copies);
        live->copy(copies);
    } else if (target == "live append") {
        live->append(g, true, state == 3);
    } else {
        site.replaceSelection(g, state == 3);
    }
    live->updateBounds();
    return true;
}

int TvecSave::LoadFile(TgobArray& g, const std::string& filename, const TStringList* fileList) {
    TvecAct& act = vecActor();
    // Any count but one, zero included, takes the merging way, and filename is then ignored.
    if (fileList && fileList->count() != 1) {
        TgobArrays layers;
        act.Import(layers, *fileList);
        layers.saveTo(g);
        g.updateBounds();
        return 1;
    }
    // A filename wins over the list, whose first entry is sure to exist here because the count is
    // 1.
    const std::string name = filename.empty() && fileList ? (*fileList)[0] : filename;
    TgobArray* live = act.live ? act.live->liveLayer() : nullptr;
    if (name == "live") {
        // Cleared first, so "live" without a live layer leaves g empty, while "select" then keeps
        // what g held.
        g.clear();
        if (live) g.copy(*live);
    } else if (name == "select") {
        if (live) g.append(*live, true, true);
    } else {
        act.ImportFile(g, name);
    }
    g.updateBounds();
    return 1;
}

int TvecSave::LoadFile(TgobArrays& gg, const std::string& filename, const TStringList* fileList) {
    return LoadFile(*gg.getitem(gg.add()), filename, fileList);
}

bool TvecSave::SaveResultAs(TgobArray& g, const std::string& filename, int state) {
    TvecAct& act = vecActor();
    if (isLiveWord(filename)) {
        // Without a site or a live layer nothing is stored or redrawn.
        if (!act.live || !storeLive(*act.live, g, filename, state)) return false;
        act.live->redrawLive();
        return true;
    }
    TwriteDra writer;
    return writer.writeState(g, filename, state);
}
