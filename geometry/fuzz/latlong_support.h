#pragma once
// What the coordinate-system fuzz targets share: the services object and the British grid
// reading the shipped shift grid, made on the first input; and a point taken through a
// system both ways, as every layer's drawing does.
#include "foundation/testing/fuzz_support.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/testing/build_paths.h"

inline void startLatLongServices() {
    startFuzzServices();
    if (ostn) return;
    ostn = new Tostn02();
    ostn->dir = plat::testing::dataDir();
}

inline void convertBothWays(TlatLong& ll) {
    double x = 0, y = 0, lon = 0, lat = 0;
    if (ll.getXY(-1.5, 52.5, x, y)) ll.getLL(lon, lat, x, y);
}
