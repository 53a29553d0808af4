#pragma once
// The north arrow's "Style" tab, widget-free (TnorthRules): the designs it offers, which
// controls each design enables, what each change writes into the item's arrow at once, and
// the symbol font's characters the character box lists.
//
// Rules:
// - The designs are 0 to 12 and 14 to 16 (13 and the older designs are not offered); 14 is a
//   character of a chosen symbol font, 15 a bitmap and 16 a metafile file.
// - Choosing 15 or 16 asks for the file at once; a file chosen becomes the arrow's picture,
//   a cancelled choice keeps the picture it had, and the design is taken either way.
// - A Windows metafile (wmf) has no player here: taken, it draws nothing, and the first one
//   chosen on the page is reported.
// - The character box selects the arrow's character, or its first entry when the font has
//   none such; the arrow keeps its character until one is chosen.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "layout/p_pageControl.h"

class Tnorth;

class TnorthRules {
public:
    static const std::vector<int>& designIds();
    // The English term of a design's entry; empty for the drawn designs.
    static std::string designText(int id);
    // The file the design asks for: its picker's file types, default type and title; no
    // types for a design without file.
    struct TpictureFile {
        std::vector<int> types;
        int defaultType = 0;
        std::string title;
    };
    static TpictureFile pictureFile(int id);

    // Fills the controls from the arrow (not owned).
    explicit TnorthRules(Tnorth& north);

    void fill();
    void updateButtons();

    // The design of the entry, with the file chosen for a picture design (empty: none).
    void chooseDesign(int index, const std::string& file = "");
    void setColour(int which, TColor colour);
    void setFont(const std::string& name);
    void setBold(bool ticked);
    void setItalic(bool ticked);
    // A new symbol font; the form then lists its characters with setCharacters.
    void setSymbolFont(const std::string& name);
    // The characters the symbol font draws; selects the arrow's, else the first.
    void setCharacters(std::vector<char32_t> chars);
    void chooseCharacter(int index);

    Tnorth& north() const { return north_; }
    const std::vector<char32_t>& characters() const { return chars_; }

    TpageControl listbox, colBut, colBut1, colBut2, fontPick, symbolfontPick, boldbox, italicbox, charBox;

private:
    Tnorth& north_;
    std::vector<char32_t> chars_;
    bool wmfReported_ = false;
};
