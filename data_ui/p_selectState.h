#pragma once
// The selection pages' state without their controls: a criterion page's result put into a
// list of criteria (the placeholder reused), the style page's ticks kept over a re-binding
// with the wanted styles they give, the tab captions, and the data actions a selection is
// offered by its counts (action code as item id).
#include <string>
#include <vector>

#include "data_ui/p_criterionState.h"

class Tcriteria;
class Tcriterion;

// On OK of "Add criteria": the one placeholder criterion (kind 99) is reused, else one is
// added; the page's values are written into it.
Tcriterion& addCriterionResult(Tcriteria& criteria, const TcriterionState& page);

// One style of the layer's objects: style number, name and object count.
struct TstyleCount {
    int style = 0;
    std::string name;
    int count = 0;
};

// The style page's check list.
class TselStyleChoice {
public:
    // Refills the list; the styles ticked before stay ticked and are the wanted styles, or
    // when none was ticked (a first binding) every style is, with no style filter.
    void rebind(const std::vector<TstyleCount>& styles, Tcriteria& criteria);
    // The ticks as the list shows them (missing ones unticked), the wanted styles with them.
    void setTicks(const std::vector<bool>& shown, Tcriteria& criteria);
    void tickAll(Tcriteria& criteria);
    // Unticks every style (the caption then reads "None").
    void untickAll();

    int count() const { return static_cast<int>(items.size()); }
    const TstyleCount& item(int index) const { return items[static_cast<std::size_t>(index)]; }
    bool ticked(int index) const { return ticks[static_cast<std::size_t>(index)]; }
    // "  (" + object count + ")", drawn after the name.
    std::string suffix(int index) const;
    // "Filter by Style (All)", "(None)" or "(Filtered)".
    std::string caption() const;
    bool selectAllEnabled() const;

private:
    void wantTicked(Tcriteria& criteria) const;

    std::vector<TstyleCount> items;
    std::vector<bool> ticks;
};

// "Select by Criteria (n Criteria)" or "Select by Criteria (none)".
std::string criteriaTabCaption(int count);
// "Actions" or, with objects selected, "Actions on selection".
std::string actionsTabCaption(int selected);
// "1 object selected with the Data tool" or "n objects ..."; empty for none.
std::string dataToolSelectionText(int count);

// What the actions tab is offered for.
struct TactionInputs {
    bool isLive = false;
    int cnt = 0;         // selected objects
    int total = 0;       // objects in the layer
    int gobType = 0;     // the selected object's type (the only one when cnt is 1); 0: none
    bool isFirst = false, isLast = false;  // of the one object in its layer's order
    int polycnt = 0, multiPolyCnt = 0, linecnt = 0, pointcnt = 0, textcnt = 0;
};
// The action list: texts of group "actions", action codes as ids.
std::vector<TcriterionItem> dataActions(const TactionInputs& in);
