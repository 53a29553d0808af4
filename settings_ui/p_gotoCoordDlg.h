#pragma once
// "Go to coordinate" (TgotoCoord): the point as easting and northing in the current linear
// unit, as longitude and latitude, and on the British grid as a reference, each form following
// the one edited (TgotoCoordState); with "Place marker on go to" a caption for the marker.
// And the small prompts of the marker and vertex editors: TdistanceDlg (one distance) and
// TdistanceAndDirection (a distance and a direction).
#include <memory>
#include <string>

#include "foundation/i_base_control.h"

class TQVdlg;
class TcheckBox;
class Tedit;
class TgotoCoordState;
class TlatLong;
class TPickLatLong;

class TgotoCoord : public TqvControl {
public:
    explicit TgotoCoord(plat::Control* aowner);
    ~TgotoCoord() override;
    // With the corner at the screen point; false at once without a coordinate system.
    bool execute(int x, int y);
    void doPreShow(TObject* sender);
    bool showMarker() const { return fmark; }

    TlatLong* LL = nullptr;  // not owned
    double x = 0, y = 0;
    std::string markerCaption;

    TQVdlg* dlg = nullptr;
    Tedit *xedit = nullptr, *yedit = nullptr, *ngedit = nullptr, *markEdit = nullptr;
    TPickLatLong *longedit = nullptr, *latedit = nullptr;
    TcheckBox* markBox = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doChange(TObject* sender);
    void showGrid();
    void showLatLong();
    void showGridRef();

    std::unique_ptr<TgotoCoordState> state;
    bool fmark = false;
};

class TdistanceDlg : public TqvControl {
public:
    explicit TdistanceDlg(plat::Control* aowner);
    ~TdistanceDlg() override;
    // Centred; on OK distance holds the typed value (0 for text that is no number).
    bool execute(const std::string& title, const std::string& caption, double deflt);

    double distance = 0;
    TQVdlg* dlg = nullptr;
    Tedit* edit1 = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    std::string caption_;
};

class TdistanceAndDirection : public TqvControl {
public:
    explicit TdistanceAndDirection(plat::Control* aowner);
    ~TdistanceAndDirection() override;
    // Centred, starting at 100 metres and 0 degrees.
    bool execute();

    double distance = 0, direction = 0;
    TQVdlg* dlg = nullptr;
    Tedit *edit1 = nullptr, *edit2 = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
};
