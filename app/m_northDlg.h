#pragma once
// The orientation dialog (TnorthDlg): asks for the map's north, the rotation in degrees, in
// a prompt at a screen point. The status bar opens it from its north arrow.
#include <string>

class TnorthDlg {
public:
    void setNorth(double degrees) { fnorth = degrees; }
    double getnorth() const { return fnorth; }
    // Modal, its top-left at the screen point; true when a number was confirmed, which
    // getnorth then gives.
    bool execute(int x, int y);

private:
    double fnorth = 0;
};
