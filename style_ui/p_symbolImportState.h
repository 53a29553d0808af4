#pragma once
// The symbol import dialog's choices (TsymbolImportState): the maker's outlines shown on a
// drawing area with the insertion point the user drags, the name of the new symbol, and
// where the symbol is added: the current project's style set, the live layer's, or the style
// set of a drawing, project or style-set file.
//
// Rules:
// - The drawing shows the outlines' bounds centred, filling about 95% of the area; the
//   marker is grabbed within 4 pixels and dragged in the drawing's units.
// - An empty or blank name keeps the name before it.
// - Adding to the open project's set, or to a file that is the open project's, adds to the
//   set in memory and marks it changed; the project's file is written only when the project
//   is saved. Other files are written whole. True only when the symbol was added.
#include <functional>
#include <string>

#include "style_ui/p_makeSymbol.h"

class Tstylesetrec;

class TsymbolImportState {
public:
    static constexpr int kFromDrawing = 0, kFromFont = 1;
    static constexpr int kProjectEntry = 11, kLiveEntry = 12;

    explicit TsymbolImportState(int mode) : mode(mode) {}

    void setName(const std::string& text);
    // The drawing area's size in pixels; the view follows the outlines.
    void setDrawingSize(int width, int height);
    void toPixel(double x, double y, double& px, double& py) const;
    void toWorld(double px, double py, double& x, double& y) const;
    // The pointer without a button: whether it is over the insertion point's marker.
    bool hover(int px, int py);
    // The pointer with the left button after a hover over the marker: the insertion point
    // follows it; false when the marker was not grabbed.
    bool dragTo(int px, int py);
    // The grid units a preview pixel stands for, so the side farthest from the insertion
    // point reaches the preview's edge; 0 without outlines.
    double previewUnitsPerPixel(int side) const;

    // The entries of "Add to a style set"; false (reported) when there is no such set.
    bool addTo(int entry);
    bool addToFile(const std::string& filename);

    int mode;
    TmakeSymbol ms;
    bool hit = false;
    std::function<Tstylesetrec*()> projectSet, liveSet;
    std::function<std::string()> projectFile;

private:
    bool addToSet(Tstylesetrec* set);
    int width = 1, height = 1;
    double centreX = 0, centreY = 0, unitsPerPixel = 1;
};
