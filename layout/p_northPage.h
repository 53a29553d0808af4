#pragma once
// The north arrow's "Style" tab (TnorthPage): the sixteen designs as samples drawn with the
// item's colours and fonts, three colours, the text font with bold and italic, and for the
// character design a symbol font with the characters it draws, over TnorthRules. Choosing
// the bitmap or metafile design asks for its file at once (the shared picker with preview).
// Every change writes at once into the item's arrow.
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class TfontPick;
class TlistBox;
class TnorthRules;
class TpageItem;

namespace plat {
struct Rect;
}

class TnorthPage : public TownedControl {
public:
    explicit TnorthPage(TObject* aowner);
    ~TnorthPage() override;

    void setSelected(TpageItem* item);
    TnorthRules* rules() const { return rules_.get(); }

    // The characters of the font that draw something, from 33 up, ascending.
    static std::vector<char32_t> drawnCharacters(const std::string& fontname);

    TlistBox* listbox;
    TcolourButton *colBut, *colBut1, *colBut2;
    TfontPick *fontPick, *symbolfontPick;
    TcheckBox *boldbox, *italicbox;
    TcomboBox* charBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();
    void refreshCharList();
    // The file of a picture design from the picker; empty when it is cancelled.
    std::string pickPicture(int design);
    void drawDesign(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    void drawCharacter(plat::Canvas& canvas, int index, const plat::Rect& rect);

    TpageItem* fselected = nullptr;
    std::unique_ptr<TnorthRules> rules_;
};
