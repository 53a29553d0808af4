#pragma once
// Where vector utilities load their sources and store their results: drawing files, exchange
// files through the dispatcher, and the words that stand for the live layer: "live" (the
// live layer), "select" (its selection) and, as a target only, "live append".
//
// The live layer is the project's, reached through the site the program sets on the
// dispatcher (TvecLiveSite, made in vector_tools_gui over the project's map); without a site
// the live words load nothing and store nothing.
//
// Rules of the stores: "live" replaces the live layer's content by copies, "live append"
// appends copies adding missing columns, "select" puts copies in place of the selection;
// with state 3 only the objects of that state go, else all. A file gets the objects of the
// state given, state 0 when it is 0, through the drawing writer's temporary and rename.
#include <string>

#include "foundation/i_base_types.h"

class TgobArray;
class TgobArrays;

class TvecLiveSite {
public:
    virtual ~TvecLiveSite() = default;
    // The live layer; none without a project.
    virtual TgobArray* liveLayer() = 0;
    // The live layer's selection replaced by g's objects (state 3 only with selectionOnly).
    virtual void replaceSelection(TgobArray& g, bool selectionOnly) = 0;
    // Objects being edited or selected (state 1 or 3) deleted from the live layer.
    virtual void deleteSelected() = 0;
    virtual bool mapHasLayers() = 0;
    virtual void zoomToExtent() = 0;
    virtual void redrawLive() = 0;
    // Reloads the file in every map layer that lists it and redraws the map.
    virtual void refreshLayerFile(const std::string& file) = 0;
};

// Whether the name is one of the live words.
bool isLiveWord(const std::string& name);

// Copies of the objects of g (state 3 only when state is 3) into the target.
bool storeLive(TvecLiveSite& site, TgobArray& g, const std::string& target, int state);

class TvecSave {
public:
    // Into g: several files of fileList merged (columns by name, consumed objects left
    // out), else filename (or the first of fileList): "live" a copy of the live layer,
    // "select" copies of its selection appended, any other a file through the dispatcher.
    // The bounds of g are updated. The result is 1.
    int LoadFile(TgobArray& g, const std::string& filename, const TStringList* fileList);
    // The same into a new layer of gg.
    int LoadFile(TgobArrays& gg, const std::string& filename, const TStringList* fileList);
    // True for the live targets; the writer's result for a file.
    bool SaveResultAs(TgobArray& g, const std::string& filename, int state);
};
