#pragma once
// The renderer of a benchmark: made over the whole services object at the start and freed at
// the end, every report kept as text instead of shown.
#include <string>
#include <vector>

#include "foundation/i_base_report.h"
#include "raster/i_Render.h"
#include "services_support.h"

class RendererScope : public OsScope, public KeptReports {
public:
    RendererScope() { makeRenderMan(); }
    ~RendererScope() { freeRenderMan(); }
    // The first report, for a benchmark skipped because of it; empty when none came.
    std::string firstReport() const { return reports.empty() ? std::string() : "reported: " + reports.front(); }
};
