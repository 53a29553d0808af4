#pragma once
// The mapping of the metafile canvas (Tmeta, i_Meta): a page in millimetres drawn in units of
// 1/ppmm millimetre, mapped onto the reference device by the mode `invert`:
//   1, 10    window (X, Y) from (0, 0), viewport (1000, 1000) from (0, 0): y down from the top left;
//   2        window (X, Y), viewport (1000, -1000) from (0, page height / Y x 100): y up;
//   3        window (X, Y) from (0, height x 100), viewport (1000, 1000) from
//            (0, height x 100 / (Y / 1000)): y down, the origin shifted by the page height;
//   others   window (X, -Y) from (0, page height / 10), viewport (1000, 1000): y up from the
//            bottom left when ppmm is 10,
// where X and Y are the units that 1000 device pixels cover and the page height is in
// hundredths of a millimetre. Below 10 and at 10 the mode is anisotropic; above 10 no mode
// is set (the device keeps its own). Roundings take halves to the even neighbour; MulDiv
// takes them away from zero, as the system's does.

// The reference device: its resolution and size.
struct TmetaDevice {
    int horzRes = 0, vertRes = 0;        // pixels
    int horzSizeMm = 0, vertSizeMm = 0;  // millimetres
    int dpiY = 96;                       // vertical pixels per inch
};

// a * b / c rounded, halves away from zero; -1 when c is 0.
int gdiMulDiv(int a, int b, int c);

struct TmetaPoint {
    int x = 0, y = 0;
    bool operator==(const TmetaPoint&) const = default;
};

// The mapping records: a mapping mode (0: none set), the window's and the viewport's
// extents and origins.
struct TmetaMapping {
    static constexpr int anisotropic = 8;
    int mapMode = 0;
    TmetaPoint windowExt, windowOrg, viewportExt, viewportOrg;
    bool operator==(const TmetaMapping&) const = default;
};

// The mapping of the mode for a page height millimetres tall.
TmetaMapping metaMapping(double ppmm, double height, int invert, const TmetaDevice& device);
