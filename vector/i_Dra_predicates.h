#pragma once
// Spatial questions about a layer for attribute rules and selection criteria (operator codes
// of vector/i_criteria_codes.h), and mouse gestures that toggle the selection of a layer's
// objects. Overlap codes of the toolbox: 0 apart, 1 the query inside the object, 2 crossing,
// 3 the object inside the query.
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"

class TgobArray;
class Tview;

class TgobHit : public TqvObject {
public:
    // Objects of dra are examined when their box meets minx..maxy; xy is the query, obType
    // its object type. Polygons only, but lines too for Intersects.
    bool Inside(TgobArray& dra, TpolyXyView xy, double minx, double miny, double maxx, double maxy, int obType);
    bool AllInside(TgobArray& dra, TpolyXyView xy, double minx, double miny, double maxx, double maxy,
                   int obType);
    // Always false for a point query.
    bool Intersects(TgobArray& dra, TpolyXyView xy, double minx, double miny, double maxx, double maxy,
                    int obType);
    bool DistanceLessThan(TgobArray& dra, TpolyXyView xy, double distance, double minx, double miny,
                          double maxx, double maxy, int obType);
    // Some polygon examined is not closer than distance.
    bool DistanceNotLessThan(TgobArray& dra, TpolyXyView xy, double distance, double minx, double miny,
                             double maxx, double maxy, int obType);
    // The point lies inside some polygon of dra.
    bool Inside(TgobArray& dra, double x, double y);
    // Inside a polygon, or strictly closer than snap to a point, line or polygon.
    bool DistanceLessThan(TgobArray& dra, double x, double y, double snap);

    // Gestures: 0 and -1 point, 1 box, 2 circle, 3 polygon, 4 line, 5 all. Each object met
    // toggles between selected (3) and normal (0) once, however many hits it gave.
    // hit takes the view's mouse-down and cursor pixels, with a snap of three pixels.
    bool hit(TgobArray& g, int hitchoice, const Tview& view, const Txyvalues& xy, bool clear);
    bool doHit(TgobArray& g, int hitchoice, double x1, double y1, double x2, double y2, double snap,
               const Txyvalues& xy, bool clear);

private:
    bool doOverlap(TgobArray& dra, TpolyXyView xy, double distance, double minx, double miny, double maxx,
                   double maxy, int obType, int op);
    bool closerThan(TpolyXyView xy, TpolyXyView object, bool objectIsPolygon, double distance);
};
