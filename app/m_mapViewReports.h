#pragma once
// The failures of the map view's redraws (TredrawReports). A failing redraw shows no box of
// its own: its text is held until the outermost redraw has ended, then reported once per
// kind (each text) for the life of the view; a repeat of a kind already shown goes to the
// log. Kinds: "doRedraw: " + step (an error), "Tmap doRedrawlivelayer" (a warning).
#include <set>
#include <string>
#include <vector>

#include "foundation/i_base_report.h"

class TredrawReports {
public:
    // A redraw begins; redraws nest (a full redraw runs a live-layer redraw and a repaint).
    void begin() { ++depth_; }
    // A redraw ends; the last to end reports what the redraws held.
    void end();
    void fail(TreportKind kind, const std::string& text);

private:
    int depth_ = 0;
    std::set<std::string> shown_;
    std::vector<Treport> held_;
};

// Brackets one redraw in begin and end.
class TredrawScope {
public:
    explicit TredrawScope(TredrawReports& reports) : reports_(reports) { reports_.begin(); }
    ~TredrawScope() { reports_.end(); }
    TredrawScope(const TredrawScope&) = delete;
    TredrawScope& operator=(const TredrawScope&) = delete;

private:
    TredrawReports& reports_;
};
