#pragma once
// Outline tidying (TTidyLine): a staircase traced from pixels made into a smooth, sparse line.
//
// Six thinning passes each merge the runs of steps that keep one direction class (angle in
// degrees over angularPrecision, rounded half to even) into one segment through the steps'
// midpoints; then segments shorter than the minimum length (never below minResolution) go.
// The first and last vertex of the tidied stretch stay where they were, so a closed ring stays
// closed and the vertices outside the stretch are untouched. A line of fewer than two
// vertices, or a stretch that is not start < finish within the line, is left as it is.
#include "foundation/i_base_records.h"

class Tview;

class TTidyLine {
public:
    // The minimum segment is 4 pixels of the view (4 x its world units per pixel).
    void tidy(const Tview& view, Txyvalues& xy) const;
    void tidy(double min, Txyvalues& xy) const;
    // Tidies the vertices start to finish; those before start and after finish are kept.
    void tidy(double min, int start, int finish, Txyvalues& xy) const;

    double minResolution = 0.5;    // lower bound of the minimum segment length, world units
    double angularPrecision = 3.0;  // width of one direction class, degrees

private:
    Txyvalues thinned(const Txyvalues& v) const;
    double directionClass(double dx, double dy) const;
};
