#pragma once
// ThitLabel, a flat clickable caption in grey with a hand cursor and an optional outline in
// the pen its owner sets, used where a value is picked by clicking on its text. Its click is
// the control's ordinary onClick.
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"
#include "platform/pen.h"

class ThitLabel : public TownedControl {
public:
    explicit ThitLabel(TObject* aowner);

    std::string caption() const { return fcaption; }
    // Stores the caption and repaints when the label is showing.
    void setcap(const std::string& value);

    TColor colour;
    bool withborder = false;
    plat::Pen pen;  // of the outline

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    std::string fcaption;
};
