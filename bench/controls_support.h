#pragma once
// The services object of the control benchmarks, and the library's shared state freed before it.
#include "controls/i_Edit.h"
#include "services_support.h"

class ControlsScope {
public:
    ~ControlsScope() { finalizeEdit(); }

private:
    OsScope services_;
};
