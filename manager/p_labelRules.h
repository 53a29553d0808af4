#pragma once
// The rules of the "Labels" tab that need no widget: the label source list and its ids
// (TlabelChoiceState), which of the sibling tabs are greyed and which page the "Label style"
// tab shows (labelTabsView), the Visibility page's texts and edits (TlabVisState) and the
// split circle's (TlabCircleState). Each writes into the bound style link at once.
//
// Rules:
// - The sources: the caption sources "none", "default caption", "area", "line length",
//   "style name", "coordinate", the four grid references, "object type", "z" and
//   "Quorvale 3 object ID" by their codes; then, for the live layer or a layer of one .dra
//   file, the drawing's columns (ids 10000 + index) and the external fields (20000 +
//   index); last "multiple items" (23).
// - A stored column (21) or external field (22) shows as its item (the column name without
//   regard to case); one that is gone shows "none" and the stored option stays.
// - Choosing an external field fills the link's ExternalCaptions; choosing "multiple items"
//   clears the field and asks for the multi-item editor at once.
// - "Visibility" is greyed for no label; "Label style" unless a source and a style option
//   other than "Use each objects label style" are chosen.
// - The Visibility edits read numbers in the locale's format; a text that is no number
//   leaves the stored value. The circle's diameter is typed in the paper unit.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "manager/p_styleRules.h"

class TdataLink;
class TgobArray;
class Tlayer;
class Tlivelayer;
class TstyleLink;

inline constexpr int kColumnItems = 10000, kExternalItems = 20000, kMultipleItem = 23;

// The text colour of a label source item that is not selected: black for caption sources,
// navy for drawing columns, blue for external fields.
TColor labelItemColour(int id);

// The caption-source items the label list and the multi-item editor offer (ids below
// 10000), in their order; "Quorvale 3 object ID" only with withQV3id.
std::vector<TidItem> captionSourceItems(bool withQV3id);

class TlabelChoiceState {
public:
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);

    // A click on the list item at index; true when the multi-item editor is to open.
    bool click(int index);
    void pickStyle(int option);
    // The list item of an id; -1 when none.
    int indexOfId(int id) const;

    std::vector<TidItem> items;
    std::vector<std::string> styleOptions;  // the three label style options
    int selected = 0;
    bool multiEnabled = false;
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;
    TstyleLink* styleLink = nullptr;
    TdataLink* externalData = nullptr;
    TgobArray* g = nullptr;

private:
    void refill();
    int storedId() const;
};

enum class TlabelStylePage { none, caption, circle };
struct TlabelTabsView {
    bool visGrayed = true, styleGrayed = true;
    TlabelStylePage page = TlabelStylePage::none;
};
TlabelTabsView labelTabsView(const TstyleLink* link);

enum class TlabVisEdit { dropIn, dropOut, x, y };

class TlabVisState {
public:
    void bind(TstyleLink* link) { styleLink = link; }
    std::string text(TlabVisEdit edit) const;
    bool hidden() const;
    void setHidden(bool hidden);
    // False, the stored value kept, for a text that is no number.
    bool setText(TlabVisEdit edit, const std::string& text);

    TstyleLink* styleLink = nullptr;
};

class TlabCircleState {
public:
    void bind(TstyleLink* link) { styleLink = link; }
    std::string diameterText() const;
    // False, the diameter kept, for a text that is no number.
    bool setDiameter(const std::string& text);
    void setOpacity(double position);
    void setColours(TColor top, TColor bottom);

    TstyleLink* styleLink = nullptr;
};
