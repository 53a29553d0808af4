#pragma once
// ToptionBox, a group of radio options in one control drawn into its own bitmap: captions
// with integer ids, the selected one with a filled circle on a paler row in green, the one
// under the mouse in blue. A release anywhere selects the option under the mouse (none in
// the margins) and fires onClick; a double click on an option fires onDoubleClick.
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
}

class ToptionBox : public TownedControl {
public:
    static constexpr unsigned rescaleMessage = 0x8001;

    explicit ToptionBox(TObject* aowner);
    ~ToptionBox() override;

    void add(const std::string& caption) { add(caption, 0); }
    // Widens the box to the widest caption and makes it as high as its options.
    void add(const std::string& caption, int id);
    int itemIndex() const { return findex; }
    // Selects the option without an event.
    void setIndex(int index);
    int getcount() const { return list.count(); }
    int count() const { return getcount(); }
    int getNheight() const;
    int NaturalHeight() const { return getNheight(); }
    int rowHeight() const { return frowHeight; }
    void draw();

    TStringList list;  // captions with their ids as objects
    TColor colour;
    bool withBorder = true;
    TNotifyEvent onDoubleClick;

protected:
    void WndProc(plat::Message& message) override;
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    // onClick fires from MouseUp, for every button.
    void Click() override {}
    void Resize() override;

private:
    int optionAt(int y) const;
    void setHot(int index);
    void doubleClicked();
    void drawOption(plat::Canvas& canvas, int index);

    std::unique_ptr<plat::Bitmap> bm;
    int findex = -1;
    int fwidest = 0;
    int frowHeight;
    int fhot = -1;
};
