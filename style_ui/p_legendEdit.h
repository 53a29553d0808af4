#pragma once
// The legend editor's state, without widgets (TlegendEditState): one legend definition's
// name, title, columns, fonts, background and lengths, and its ordered items (styles of the
// set, or column breaks) with their captions; each change saved into the legend's record.
//
// Rules:
// - The legend and the record belong to the list; save replaces the record's lines with the
//   legend's definition. A rename writes the record's "name" line and tells onNameChanged.
// - An entry's text is the item's style number; a column break added here reads
//   "column break", one read from the definition reads "".
// - Captions are typed with line breaks and stored in bar form ("|"). The texts the caption
//   boxes show for an item without its own (its style's name and description) are only
//   shown: showing them writes nothing.
// - Lengths are typed in the paper unit: a column width of 20 mm or less, a graphic width of
//   5 mm or less or not below the column width, and a margin of 0 or less are ignored. The
//   margin is not part of the definition.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tlegend;
class TlegendItem;
class Tstylerec;
class Tstylesetrec;

struct TlegendEditControls {
    bool del = false, up = false, down = false;
    bool captions = false;   // the caption boxes: an item chosen that is no column break
    bool titleFont = false;  // the title font and "Centre aligned title": a title
    bool colLines = false;   // "Lines between columns": more than one column
};

// A font as the font chooser gives it: the size in millimetres, the colour's base value and
// its tint.
struct TlegendFont {
    std::string name;
    double size = 2;
    bool bold = false, italic = false;
    int colour = 0, tint = 100;
};

class TlegendEditState : public TObject {
public:
    struct Tentry {
        std::string text;
        TlegendItem* item;
    };

    // Shows a legend (none unbinds): entries refilled, nothing chosen.
    void setLeg(Tlegend* value);
    Tlegend* legend() const { return fleg; }
    Tstylerec* sr = nullptr;    // the record save writes to
    Tstylesetrec* ssr = nullptr;

    const std::vector<Tentry>& entries() const { return fentries; }
    int selected() const { return fselected; }
    void select(int index);
    // Refills the entries from the items, keeping the chosen index.
    void reenter();
    TlegendEditControls controls() const;
    // What the caption and sub-caption boxes show, with line breaks.
    std::string captionText() const;
    std::string subCaptionText() const;
    // The lengths in the paper unit.
    std::string columnWidthText() const;
    std::string patchWidthText() const;
    std::string marginText() const;

    // --- changes ---
    void setName(const std::string& text);
    void setTitle(const std::string& text);
    void setTitleCentre(bool value);
    void setColumns(int index);
    void setColLines(bool value);
    void setBackColour(int colour, int tint);
    void setItemFont(const TlegendFont& font);
    void setTitleFont(const TlegendFont& font);
    bool setColumnWidth(const std::string& text);
    bool setPatchWidth(const std::string& text);
    bool setMarginWidth(const std::string& text);
    // An item of the style (an empty number adds nothing), or a column break, at the end.
    void addItem(int obtype, const std::string& number);
    void addColumnBreak();
    void deleteItem();
    void moveUp();
    void moveDown();
    void setCaption(const std::string& text);
    void setSubCaption(const std::string& text);

    void save();

    TNotifyEvent onChanged;
    std::function<void(const std::string& name)> onNameChanged;

private:
    bool typedMm(const std::string& text, double& mm) const;
    void swapWith(int other);
    // The style's record in the set, or none.
    Tstylerec* styleOf(const TlegendItem& item) const;

    Tlegend* fleg = nullptr;
    std::vector<Tentry> fentries;
    int fselected = -1;
};

// Line breaks as "|", and back.
std::string toBar(const std::string& text);
std::string fromBar(const std::string& text);
