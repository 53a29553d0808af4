#pragma once
// The symbol data editor's form over its state (p_symbolDataState): the owner-drawn type
// list of custom and built-in symbols, colour and size, the font and character of a font
// symbol, and the bitmap file button, the set's bitmap list, "Delete" and "White is
// transparent" of a bitmap symbol.
//
// - Loading fills the controls without writing and draws no list entry meanwhile.
// - Type list entries are drawn into the one work bitmap, sized to the entry, and copied to
//   the list in one step; an entry whose symbol cannot be drawn stays white.
// - The bitmap file button and "Delete" change the set's images directly; other styles of
//   the set that name a deleted bitmap then draw without it.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "style_ui/p_symbolDataState.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TeditPlus;
class TfontPick;
class TlistBox;
class TpropEdit;
class TQVbutton;
class TsymbolRender;
class TvecOpenFileButton;

class TsymboldataEdit : public TqvControl {
public:
    TsymboldataEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    ~TsymboldataEdit() override;
    void setsd(Tstyledef* sd);
    void setenabled(bool value);
    // Shows the controls of the chosen entry.
    void updatebuttons();
    // A bitmap file chosen: read into the set under its full name and chosen; false when it
    // cannot be read as a picture.
    bool chooseBitmapFile(const std::string& filename);
    // Removes the chosen bitmap from the set.
    void deleteBitmap();

    TsymbolDataState state;
    TcomboBox* Typebox;
    TcolourButton* colourBut;
    Tedit* sizeEdit;
    TfontPick* fp;
    TeditPlus* cp;
    TcheckBox *boldbox, *italicbox, *whiteBox;
    TvecOpenFileButton* bmBut = nullptr;  // made when first shown
    TcomboBox* bmBox;
    TQVbutton* delBut;
    std::string TypeStr;
    bool suppress = false;
    bool fenabled = true;
    int fheight = 0;
    TNotifyEvent onChanged, onTypeChange;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void makeFileButton();
    void fillTypes();
    void fillBitmaps();
    void changed();
    void drawType(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    void drawBitmap(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    int fileButtonTop = 0;
    plat::Bitmap bm;  // the work bitmap of the type list's entries
    std::unique_ptr<TsymbolRender> render;
};
