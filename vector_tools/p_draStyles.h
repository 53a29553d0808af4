#pragma once
// "Generate a style set for a DRA" without a widget (TDraStyles): one style per object type
// and value of a drawing (style number, caption or a column), taken by name from a source
// set or generated (point symbols and colours in steps, polygon fills along a ramp), written
// as a style-set file or into the drawing, whose objects then take the new numbers.
//
// Rules:
// - Keys are "<type>|<value>", once each ignoring case, in sorted order; an empty value
//   makes no style, and its objects get 0 in the drawing.
// - With a source set and "Include unused styles" the new set starts as a copy of it and
//   values naming its styles add no key; their objects take that style's number.
// - A file is replaced whole (temporary and rename); a drawing with no key and no source
//   set writes nothing and says so.
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "vector/i_Dra_layer.h"

class Tstylesetrec;

// The ramp colour of d from 0 to 1: red to yellow to green to blue, as a colour number.
std::string colourstr(double d);

class TDraStyles {
public:
    explicit TDraStyles(const std::string& drawing);
    ~TDraStyles();

    bool opened() const { return g.getcount() > 0; }
    // The list of sources: "style number", "caption", then the drawing's columns.
    TStringList sources() const;
    // A click in that list; field := index - 2.
    void chooseSource(int index) { field = index - 2; }
    // A source set chosen; empty clears it.
    void chooseSourceSet(const std::string& file) { sourceStyles = file; }
    bool unusedEnabled() const { return !sourceStyles.empty(); }

    // OK: the style set written to a style-set file; Yes: into the drawing.
    bool saveToFile(const std::string& target);
    bool saveToDrawing();

    int field = -2;  // -2 style number, -1 caption, k column k
    std::string sourceStyles;
    bool includeUnused = false;
    std::string drawing;
    std::string fname;  // the file written

private:
    bool AttachStyleset(const std::string& target, bool intoDrawing);
    bool GenerateStyleset(const std::string& target, bool intoDrawing, Tstylesetrec* source);
    std::string value(const Tgob& gob) const;
    std::string keyOf(const Tgob& gob) const;

    TgobArray g;
};
