#pragma once
// The services object of the control benchmarks, and the control library's shared state freed
// before it.
#include "controls/i_Edit.h"
#include "foundation/i_File.h"
#include "services_support.h"

class ControlsScope {
public:
    ~ControlsScope() { finalizeEdit(); }

private:
    OsScope services_;
};

// The recent files that the pickers list, for one benchmark.
class RecentScope {
public:
    RecentScope() { recent = new Trecent(); }
    ~RecentScope() {
        delete recent;
        recent = nullptr;
    }
    RecentScope(const RecentScope&) = delete;
    RecentScope& operator=(const RecentScope&) = delete;
};
