#pragma once
// The marker and vertex editors' actions over the live layer (widget-free): which actions a
// marker or a set of vertex hits is offered, and what each does: construction lines and
// circles, snaps onto other geometry, moving and deleting the hit vertices, cutting a line at
// a vertex and joining two lines at their ends.
//
// Rules:
// - Lines drawn are line objects (type 2); a circle is one line of 91 points at bearings
//   0, 4, ... 360 degrees, its first and last points equal.
// - A polygon ring's first point and its closing point move together; a line's do not.
// - Deleting a vertex: a polygon ring keeps it removed while more than four points remain
//   (else the ring goes), a line part while more than two remain (else the part goes); an
//   object left without parts is removed. A ring whose first point goes closes on the new one.
// - A marker snap stops at the first object hit, in layer order; a vertex snap skips the
//   objects being edited. A snap that finds nothing acceptable changes nothing.
// - "Join lines" is offered only for two different lines hit at their ends.
#include <vector>

#include "foundation/i_base_records.h"

class Tgob;
class TgobArray;
class ThitList;
class Thitrec;

namespace editActs {
constexpr int line = 1, circle = 2, snapVertex = 3, snapLine = 4, toMarker = 5, cut = 6, join = 7;
}

// The English caption of an action (group "actions").
const char* actionCaption(int action);
// The marker's actions in list order.
std::vector<int> markerActions(const TgobArray& live, int markerCount);
// The vertex editor's actions in list order: 1, 2, 6, 7, 3, 4, each when offered.
std::vector<int> vertexActions(const TgobArray& live, const ThitList& hits);

// The 91 points of a circle.
Txyvalues circlePoints(double cx, double cy, double radius);
// Adds a line object of the points; its index.
int addLine(TgobArray& live, const Txyvalues& points);

// Snaps a marker onto the first object hit near its position within snap (vertex hits only,
// or with segments segment hits too); false when nothing acceptable was hit.
bool snapMarker(TgobArray& live, Tgob& marker, double snap, bool segments);

// Every hit's vertex to (x, y), with a polygon ring's closing point; boxes made again.
void moveVertices(TgobArray& live, const ThitList& hits, double x, double y);
// Deletes the hit vertices by the rules above.
void deleteVertices(TgobArray& live, const ThitList& hits);
// Whether "Cut line" and "Join lines" are offered.
bool canCut(const TgobArray& live, const ThitList& hits);
bool canJoin(const TgobArray& live, const ThitList& hits);
// Cuts the hit line at its vertex: the object keeps the points up to it, a new line takes the
// rest; false when not offered.
bool cutLine(TgobArray& live, const ThitList& hits);
// Joins the two hit lines at their ends; one of them is deleted. False when not offered.
bool joinLines(TgobArray& live, const ThitList& hits);
// Moves the hit vertices onto the first hit near (x, y) within snap on another object; x and
// y become its point. The live layer's hit list (hits) is the same afterwards. False when
// nothing acceptable was found.
bool snapVertices(TgobArray& live, ThitList& hits, double& x, double& y, double snap, bool segments);
