#pragma once
// The benchmarks' cairo peer of a map of filled and outlined polygons: the surface painted
// white, then each ring of screen pixels filled green and stroked black with the context's pen.
#include <cairo.h>

#include <vector>

#include "foundation/i_base_records.h"

inline void cairoFieldRings(cairo_t* cr, const std::vector<Tpoints>& rings) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Tpoints& a : rings) {
        cairo_move_to(cr, a[0].x + 0.5, a[0].y + 0.5);
        for (std::size_t k = 1; k < a.size(); ++k) cairo_line_to(cr, a[k].x + 0.5, a[k].y + 0.5);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }
}
