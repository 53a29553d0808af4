#pragma once
// The property writer shared by the style editor's pages (TpropEdit): every page reports a
// change as one key (its prefix and a property joined by ".") and a value as text, and the
// writer routes it to the item editor, to a bare definition list, or to both.
//
// Rules:
// - An empty value removes the key, so that the value comes again from the "based on"
//   style or the defaults.
// - Bound to a definition list alone (the label pages outside the style editor), a change
//   writes only that list: nothing is resolved, drawn or announced.
// - Values are text: "yes"/"no", reals with a point, whole numbers, line breaks as "|".
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class Tstyledef;
class Tstylerec;

// The receiving end of the protocol: the item editor's routing (p_styleItemState).
class TpropReceiver {
public:
    virtual ~TpropReceiver() = default;
    virtual void setproperty(const std::string& key, const std::string& value) = 0;
};

class TpropEdit : public TqvObject {
public:
    // To the receiver first, then into the definition list.
    void setProperty(const std::string& key, const std::string& value);

    Tstyledef* sd = nullptr;         // outside the editor: the definition the pages show, for the owner
    Tstylerec* sr = nullptr;         // the record edited
    TpropReceiver* ed = nullptr;     // the item editor; none outside the style editor
    TStringList* def = nullptr;      // a definition list written directly; none inside the editor
};
