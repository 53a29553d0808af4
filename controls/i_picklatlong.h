#pragma once
// The latitude/longitude picker TPickLatLong: in its page a slim box with the formatted
// angle; a click opens the full editor in a page dialog, where the angle can be typed as
// decimal degrees, as whole degrees with decimal minutes or as whole degrees and minutes
// with seconds, with a box for the southern or western hemisphere. onResult fires after the
// editor closed, whatever closed it.
#include <array>
#include <utility>

#include "controls/i_Edit.h"
#include "controls/i_latlongangle.h"
#include "foundation/i_base_types.h"

class TQVdlg;
class Tedit;
class TcheckBox;

class TPickLatLong : public TownedControl {
public:
    explicit TPickLatLong(TObject* aowner);
    ~TPickLatLong() override;

    double angle() const { return value.angle(); }
    // Sets the value and its parts; the hemisphere box is ticked exactly when v < 0.
    void setAngle(double v);
    bool NorthSouth() const { return value.northSouth; }
    void setNorthSouth(bool v);
    int format() const { return fformat; }
    void setFormat(int v);
    const plat::Rect& bounds() const { return fbounds; }
    void setbounds(int left, int top, int width, int height);
    bool enabled() const { return fenabled; }
    void setEnabled(bool v);
    // The full editor's height, from the last layout.
    int editorHeight() const { return fh; }
    // The shown angle text: the units system's form of the format, long, with its decimals.
    std::string angleText() const;

    Tedit* degEdit;
    Tedit* minedit;
    Tedit* secEdit;
    TcheckBox* minusBox;
    TNotifyEvent onResult;
    int decplaces = 0;  // 0: the decimals that go with the format
    double magnify;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void Click() override;

private:
    int sz(int n) const;
    void layout();
    // Each field's edit with its field.
    std::array<std::pair<Tedit*, TlatLongAngle::Field>, 3> fieldEdits() const;
    void fillEdits();
    void changed(TObject* sender);
    void openEditor();

    TlatLongAngle value;
    TQVdlg* dlg = nullptr;  // while the full editor is open
    int fformat = 202;
    int fh = 0;
    plat::Rect fbounds;
    bool fenabled = true;
};
