#pragma once
// The selection panel's page for a text object (TtextEdit), over TtextObjectState: the
// horizontal and vertical justification lists, the text height in the ground unit and the
// clockwise rotation in degrees. A change goes into the shown object and the other selected
// texts of its layer, then onChange tells the host to redraw.
//
// Host protocol: setG with the first selected object, then fga (state.fga) set to its layer
// when more than one object is selected, else none; the page is fnatural high.
#include "foundation/i_base_control.h"
#include "style_ui/p_textObjectState.h"

class TcomboBox;
class Tedit;

class TtextEdit : public TqvControl {
public:
    explicit TtextEdit(plat::Control* aowner);
    // Loads a text object; the boxes' change events stay quiet meanwhile.
    void setG(Tgob* value);

    TtextObjectState state;
    TcomboBox *Hbox, *Vbox;
    Tedit *htEdit, *rtEdit;
    int fnatural;
    TNotifyEvent onChange;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void changed(bool done);
    bool loading = false;
    bool filled = false;
};
