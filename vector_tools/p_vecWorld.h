#pragma once
// The world map dialog's page (TvecWorld): the nine projections in a list, the centre of the
// orthographic and azimuthal views, "Include land", "Include background" and "Include grid",
// the map in the preview coloured by its style numbers, saved through the frame. Its rules are
// TworldMap's.
//
// Rules:
// - The first map (latitude and longitude, land only) is made at the first layout; every
//   change of projection, centre or parts rebuilds it from the outline.
// - The centre pickers are enabled for "Orthographic" and "Azimuth Equal Area" only.
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_worldMap.h"

class TcheckBox;
class TlistBox;
class TPickLatLong;

class TvecWorld : public TvecDlg {
public:
    TvecWorld();
    ~TvecWorld() override;

    // Chooses the projection of the list's row and rebuilds, as a click on it does.
    void chooseRow(int row);

    TworldMap world;
    TlistBox* projBox;
    TPickLatLong *latEdit, *longEdit;
    TcheckBox *landBox, *seaBox, *gridBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doStyle(TObject* sender);
    void rebuild();

    bool filled_ = false;
};

// Registers the page as the maker of "TvecWorld".
void registerVecWorldDialog();
