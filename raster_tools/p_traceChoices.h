#pragma once
// The tracing pages' choices, apart from their controls: the options handed to the tracer
// and which boxes and buttons they enable, what a release over the preview does, and the
// result polygons picked (state 3), deleted or captured by a flood.
//
// Rules:
// - Every option is handed as ticked, whether its box is enabled or not; only the smallest
//   area follows its box: the edit's number (0 when it is no number) while "Ignore polygons
//   smaller than" is enabled and ticked, else 0.
// - The polygon options are enabled while an image is open and "Create as polygons" is
//   ticked; the area edit while its box is enabled and ticked.
// - A release that ends a pan does nothing; over a temporary line it deletes the line, even
//   over a result polygon too; over a result polygon it flips the polygon's pick.
// - A capture keeps the traced polygon under the pointer, without its holes when islands are
//   not subtracted; one under the pointer already in the result adds nothing.
#include <string>

class Tgob;
class TgobArray;

// The options of the tracer, as the page hands them over.
struct TtraceOptions {
    bool asPolys = true, removeSelfBorders = true, withIslands = true, ignoreSmall = false;
    bool deleteDangles = true, tidyLines = true, withBounds = true;
    double smallestPoly = 0;
    bool operator==(const TtraceOptions&) const = default;
};

// What a release on the preview does.
enum class TtraceRelease { nothing, deleteLine, pickPolygon, capture };

class TtraceChoices {
public:
    TtraceOptions ticks;  // the boxes' ticks
    std::string smallText = "10";
    bool imageOpen = false;

    bool polyOptionsEnabled() const { return imageOpen && ticks.asPolys; }
    bool smallEditEnabled() const { return polyOptionsEnabled() && ticks.ignoreSmall; }
    // The options for a conversion of the whole image.
    TtraceOptions options() const;

    // The release: panned, over a temporary line, the result polygon under the pointer (-1
    // none), and whether a flood shows (the flood page).
    static TtraceRelease release(bool panned, bool overLine, int polygon, bool flooding);
    // Picks or unpicks the result object; whether any object is picked afterwards.
    static bool togglePick(TgobArray& result, int index);
    static bool anyPicked(const TgobArray& result);
    // Deletes the picked objects, last first.
    static void deletePicked(TgobArray& result);
    // The traced polygon holding (x, y) appended to the result (made on first use by the
    // caller): false, nothing added, when none holds it or the result already does.
    static bool keepCaptured(TgobArray& traced, double x, double y, bool subtractIslands, TgobArray& result);
};
