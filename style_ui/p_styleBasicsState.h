#pragma once
// What the "Basics" tab of a style shows and changes, without widgets (TstyleBasicsState):
// name, category, description, sizes on the ground, the legend-preview shape, the style it is
// based on, and "Revert to "based on"".
//
// Rules:
// - Changes go through the shared TpropEdit with top-level keys; an empty value removes the
//   key. A description's line breaks are stored as "|".
// - The "based on" choices are the set's styles of the same kind that can be based on without
//   a loop back to the style, with the kind's unclassified entry first unless the set holds a
//   style of the unclassified number; choosing the unclassified entry removes "based on".
// - Revert writes the record directly (its change marks the set changed) and keeps only the
//   kind, the name, the description and "based on"; with an unclassified entry chosen (the
//   set's own unclassified style or the stand-in) it leaves a blank style of the kind.
// - onRefresh fires after a "based on" change and a revert: the owner reloads its pages.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TpropEdit;
class Tstyledef;
class Tstylerec;

struct TbasedOnEntry {
    std::string text;  // the style number, or the unclassified entry's name
    Tstylerec* rec;    // the style's record, or the page's stand-in for the unclassified entry
    bool unclassified;
};

class TstyleBasicsState : public TObject {
public:
    explicit TstyleBasicsState(TpropEdit& ed);
    ~TstyleBasicsState() override;

    // Loads the resolved style of the record sr (neither owned) and refills the choices.
    void load(Tstyledef* sd, Tstylerec* sr);
    void refreshBasedOn();

    // --- what the page shows ---
    const std::vector<TbasedOnEntry>& basedOn() const { return entries; }
    int basedOnIndex() const { return fchosen; }
    // "Dimensions as measurements on the ground": every kind but text objects.
    bool groundBoxShown() const;
    // The legend-preview box: "Straight line preview in legends" for lines, "Rectangular
    // preview in legends" for polygons; empty (hidden) for other kinds.
    std::string previewCaption() const;
    bool previewChecked() const;
    // The number of the kind's unclassified style.
    std::string unclassifiedNumber() const;

    // --- changes ---
    void setName(const std::string& text);
    void setCategory(const std::string& text);
    // Line breaks ("\n", "\r\n") are stored as "|".
    void setDescription(const std::string& text);
    void setSizeOnTheGround(bool value);
    void setPreviewShape(bool value);
    void chooseBasedOn(int index);
    void revert();

    TNotifyEvent onRefresh;
    Tstyledef* fsd = nullptr;
    Tstylerec* sr = nullptr;

private:
    void reloaded();

    TpropEdit& ed;
    std::vector<TbasedOnEntry> entries;
    int fchosen = -1;
    std::unique_ptr<Tstylerec> nonesr;  // the unclassified entry's record
};
