#pragma once
// The furniture edit dialog's state over one page item (TfurnitureEdit), widget-free: its
// caption and button captions, the item's lines from before the dialog, the end of the
// dialog by its modal result, and the export and import of a map's or a legend's definition.
//
// Rules:
// - The pages write into the item while the dialog is open; there is no apply step.
// - OK keeps the item (a map's collar goes to the project's map, a legend without an option
//   shows all styles, one with a predefined legend takes the size the option tab measured);
//   Cancel reads the lines from before back through loadFromList and
//   writes nothing else; Delete gives the item type -1, which its parent removes.
// - A definition file is the item's lines; an import reads it leniently (UTF-8, else
//   Windows-1252), and a file that cannot be read or written is reported and changes nothing.
#include <string>

#include "foundation/i_base_types.h"

class Tfurniture;
class TlegendOptionRules;
class TpageItem;

class TfurnitureEdit {
public:
    static constexpr int resultOK = 1, resultCancel = 2, resultDelete = 7;
    static constexpr int deleted = -1;  // the type of an item deleted in the dialog

    // Keeps the item's lines as the manager writes them.
    TfurnitureEdit(Tfurniture& manager, TpageItem& item);

    // "Edit furniture: " and the type's name.
    std::string caption() const;
    // The No button's: "Delete" for every type but the map and the page; else empty (hidden).
    std::string deleteCaption() const;
    // The Yes and Retry buttons': "Export" and "Import" for maps and legends; else empty.
    std::string exportCaption() const;
    std::string importCaption() const;
    bool hasDefinition() const;

    // Ends the dialog by its modal result; true only for OK.
    bool finish(int modalResult);

    // Writes the item's lines as the file; false when it cannot be written.
    bool exportTo(const std::string& file) const;
    // Applies the file's lines to the item; false when it cannot be read.
    bool importFrom(const std::string& file);

    const TStringList& kept() const { return kept_; }
    TpageItem& item() const { return item_; }

    // The legend's option tab, whose measured size OK gives a predefined legend; not owned.
    const TlegendOptionRules* legendOption = nullptr;

private:
    Tfurniture& manager_;
    TpageItem& item_;
    TStringList kept_;
};
