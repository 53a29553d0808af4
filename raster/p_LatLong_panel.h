#pragma once
// The projection chooser panel TprojPanel: three radio-style choices (national grids, an
// EPSG code with its .prj import, parameters by hand in a scrolling area with export and
// import of projection files) over the caller's parameter record. What it shows and changes
// is TprojChoice's (p_LatLong_choice.h); the panel shows that state, hands it each user change
// and fires onChange after every change but the export, onChangeHeight when its natural
// height changes. The panel never owns the record.
#include <string>

#include "foundation/i_base_control.h"
#include "raster/p_LatLong_choice.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class TopenFileButton;
class TPickLatLong;
class TProjParams;
class TsaveFileButton;
class TVscrollControl;

class TprojPanel : public TqvControl {
public:
    explicit TprojPanel(plat::Control* aowner);
    ~TprojPanel() override;

    TProjParams* ProjParams() const { return state.pp; }
    void setPP(TProjParams* value);
    void setenabled(bool value);
    bool enabled() const { return fenabled; }
    // Chooses the family as the user would; nothing when it is not listed.
    void setCode(int family);
    void setAssumed(bool value);
    int naturalHeight() const { return fHeight; }

    TcheckBox *ukBox, *epsgBox, *customBox, *southBox;
    TcomboBox *britBox, *epsgCodeBox, *codeBox, *zoneBox, *datumBox;
    TopenFileButton* epsgBut;
    TopenFileButton* importBut;
    TsaveFileButton* exportBut;
    TVscrollControl* sb;
    TPickLatLong *latBox, *longBox, *pnBox, *psBox;
    Tedit *eastBox, *northBox, *scalingBox;
    TNotifyEvent onChange, onChangeHeight;
    double magnify = 1;
    TprojChoice state;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // Shows the state in the controls without firing their handlers.
    void showState();
    void changed();
    void doLayout();
    void layoutScrollArea();
    int px(double pixels) const;
    void reenterList();

    int fHeight;
    bool fenabled = true;
    bool showing_ = false;
};
