#pragma once
// The symbol element page's rules (TsymbPageState): which groups of controls an element's
// kind shows, the drawing-order buttons, the symbol's rename, the element's colours and
// flags, and an image file chosen for an image element.
//
// Rules:
// - Every change goes into the editor's element and ends in the editor's redraw, which
//   stores the definition.
// - A rename onto a name another symbol of the set has, or onto the same name, changes
//   nothing and reports nothing.
// - A colour of none (-1) is stored as none, so the element follows the drawing colour;
//   otherwise the effective colour is the colour faded from white by its tint.
// - An image file is read once per set: a second element naming it uses the set's image.
//   Pictures wider or higher than 600 pixels are stored fitted within 600 x 600. A file
//   that does not read is reported and nothing is stored.
#include <functional>
#include <string>
#include <vector>

class Telement;
class Tstylesetrec;
class TsymbolEditState;

// The groups of controls on the element page.
enum class TsymbGroup { order, line, fill, symbol, text, image };

// Whether the group shows for an element of the kind (-1: no element; nothing shows).
bool symbGroupShown(TsymbGroup group, int kind);
// "Line element", "Polygon element" … by kind; empty for no kind.
std::string symbKindCaption(int kind);
// A picture's size once fitted within 600 x 600, proportions kept; a smaller one keeps its size.
void fitImageSize(int width, int height, int& fitWidth, int& fitHeight);

// The colours of an element, each with its tint and effective colour.
enum class TsymbColour { line, fill, symbol, font, transparent };

class TsymbPageState {
public:
    // Reads an image file, fits it by fitImageSize and adds it to the set's images under the
    // file name (the drawing tier's part); false when it does not read.
    using TimageStore = std::function<bool(Tstylesetrec& ssr, const std::string& filename)>;

    explicit TsymbPageState(TsymbolEditState& editor) : se(editor) {}

    Telement* element() const;
    // The element's place among n elements, and which order buttons are enabled.
    bool canBringForward() const;
    bool canSendBack() const;
    void sendToBack();
    void sendBack();
    void bringForward();
    void bringToFront();

    // The symbol's name; false when it is not taken.
    bool rename(const std::string& name);
    void setColour(TsymbColour which, int colour, int tint);
    void colourOf(TsymbColour which, int& colour, int& tint) const;
    void setLineWidth(int value);
    void setTransparentFill(bool value);
    void setSymbolName(const std::string& name);
    void setFontName(const std::string& name);
    void setFontFlags(bool bold, bool italic, bool underline, bool outline);
    void setOutlineWidth(int value);
    // The text, with the element's box refreshed.
    void setText(const std::string& text);
    void setImageTransparent(bool value);
    void setSuppressDithering(bool value);
    // Metafiles (.emf) are kept as their bytes; other images go to the set's images under
    // the file name. False (reported) when the file does not read.
    bool chooseImage(const std::string& filename);

    std::function<void()> onNameChange;
    TimageStore storeImage;

private:
    int index() const;
    void changed();
    TsymbolEditState& se;
};
