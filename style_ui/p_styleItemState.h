#pragma once
// What the "Edit style" tab does with one style, without widgets (TstyleItemState): it binds
// a record of the set, receives every change of its pages through the shared TpropEdit,
// writes it into the record and resolves the style again.
//
// Rules:
// - The record is the stored truth: a change is written into its lines first (an empty value
//   deletes the key's line), and only then is the style resolved again, so pages that read
//   the resolved style after a change see the resolved result. The record's change marks
//   the set changed.
// - sd is the set's own shared resolved style: it is rebuilt in place by every apply of the
//   set and is never freed here.
// - After each change: onPreview with the preview shown, onNameChanged for "name", then
//   onChanged. Loading fires none of them.
// - A refresh asked by the Basics page re-opens the bound record.
#include <functional>
#include <string>

#include "foundation/i_base_types.h"
#include "style_ui/p_propEdit.h"

class Tstyledef;
class Tstylerec;
class Tstylesetrec;

class TstyleItemState : public TpropReceiver {
public:
    TstyleItemState();
    TstyleItemState(const TstyleItemState&) = delete;
    TstyleItemState& operator=(const TstyleItemState&) = delete;

    // Stores the set; nothing is resolved.
    void setSSR(Tstylesetrec* value) { ssr = value; }
    // Binds a record of the set and resolves it into sd; none unbinds.
    void setSR(Tstylerec* value);
    // The style of the kind with that name, remembered; false, sd unchanged, when the set
    // has none.
    bool setItem(const std::string& name, int obtype);
    // Resolves the bound record again (the Basics page's refresh).
    void reopen();
    void setproperty(const std::string& key, const std::string& value) override;

    // The style's own lines hold more than a "based on" line.
    bool modified() const;
    // The preview's scale list shows: sizes on the ground, and not a text object.
    bool scaleListShown() const;
    int obType() const;

    TpropEdit ed;  // shared by every page; its receiver is this state
    Tstylesetrec* ssr = nullptr;
    Tstylerec* fsr = nullptr;
    Tstyledef* sd = nullptr;
    std::string fname;  // the name given to the last setItem
    bool withPreview = true;

    TNotifyEvent onChanged;
    std::function<void()> onPreview;                        // redraw the preview from sd
    std::function<void(const std::string&)> onNameChanged;  // the "Edit style" tab's caption

private:
    void resolve();
};
