#pragma once
// An axis-aligned box that tests segments, chains and polygons against its edges.
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tbox : public TObject {
public:
    Tbox();
    ~Tbox() override;
    Tbox(const Tbox&) = delete;
    Tbox& operator=(const Tbox&) = delete;

    double minx = 0, miny = 0, maxx = 0, maxy = 0;  // set by the user before testing
    double snap = 0;                                // the box shrinks by this for the quick test of a segment
    double minu = 0, maxu = 0;                      // first and last crossing fractions along the last segment tested
    Txyvalues cutXY;                                // crossing points of the last chain test, in the order found
    Tdlist cutU;                                    // crossing positions of the last polygon test
    bool cutfound = false;                          // the last one-ring polygon test crossed an edge
    bool isOutside = false;                         // the last test found the geometry outside the box
    bool minfound = false, maxfound = false;        // minu, maxu set by the last segment test
};
