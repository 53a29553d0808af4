#pragma once
// The globals the geometry reads (trig and util), which the services object creates in the
// program, for the length of one benchmark.
#include "foundation/i_base_trig.h"
#include "foundation/i_base_util.h"

struct GeometryServices {
    GeometryServices() {
        trig = new Ttrig();
        util = new Tutil();
    }
    ~GeometryServices() {
        delete util;
        util = nullptr;
        delete trig;
        trig = nullptr;
    }
    GeometryServices(const GeometryServices&) = delete;
    GeometryServices& operator=(const GeometryServices&) = delete;
};
