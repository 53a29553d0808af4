#pragma once
// What the program keeps of a printer's settings between sessions (printer.h applies them).
namespace plat {

struct PrinterSettings {
    int paperCode = 0;                           // 0: the size below
    double paperWidthMm = 0, paperHeightMm = 0;  // portrait
    bool landscape = false;
    int resolution = 0;  // dots per inch; 0 the driver's
    int copies = 1;
    enum Duplex { simplex = 1, longSide = 2, shortSide = 3 } duplex = simplex;
    bool operator==(const PrinterSettings&) const = default;
};

}  // namespace plat
