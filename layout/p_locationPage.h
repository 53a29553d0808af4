#pragma once
// The location map's "Files" tab (TlocPage): the calibrated images with "Add files" and
// "Remove file", the scale option with the fixed scale, and the style of the area beyond the
// main map, over TlocPageState. Every change writes at once into the item's location data.
#include <memory>

#include "controls/i_Edit.h"

class TcomboBox;
class Tedit;
class TlistBox;
class TlocPageState;
class TpageItem;
class TQVbutton;
class TvecOpenFileButton;

class TlocPage : public TownedControl {
public:
    explicit TlocPage(TObject* aowner);
    ~TlocPage() override;

    void setSelected(TpageItem* item);
    TlocPageState* state() const { return state_.get(); }

    TvecOpenFileButton* openBut;
    TQVbutton* delBut;
    TlistBox* list;
    TcomboBox *scaleBox, *styleBox;
    Tedit* scaleE;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();

    std::unique_ptr<TlocPageState> state_;
};
