/*
 * Holds the rules behind the selection pages without touching a control: which styles are ticked,
 * what the captions say and which actions a selection offers. The tick list runs parallel to the
 * style list, and the ticked numbers are written as text into the criteria's Styleswanted, where
 * selection looks them up. The actions depend only on the counts and flags passed in and are
 * returned as display texts with codes.
 */
#include "data_ui/p_selectState.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/i_base_os.h"
#include "project/p_criteria.h"
#include "style/i_style_keywords.h"

Tcriterion& addCriterionResult(Tcriteria& criteria, const TcriterionState& page) {
    // A lone placeholder is overwritten, so the count stays 1; in other cases a criterion is added
    // at the end.
    const bool placeholder = criteria.count() == 1 && criteria.getitem(0).dataType == catPlaceholder;
    Tcriterion& c = placeholder ? criteria.getitem(0) : criteria.add();
    page.writeInto(c);
    return c;
}

// Ticks are remembered by style number, not by row, so they survive a changed list. With 3 and 7
// ticked before, a new list of 7 and 9 ticks only 7 and wants "7". With nothing ticked before,
// every row is ticked and Styleswanted stays empty, which means no filter by style.
void TselStyleChoice::rebind(const std::vector<TstyleCount>& styles, Tcriteria& criteria) {
    std::unordered_set<int> remembered;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (ticks[i]) remembered.insert(items[i].style);
    criteria.Styleswanted.clear();
    items = styles;
    ticks.assign(items.size(), remembered.empty());
    if (remembered.empty()) return;
    for (std::size_t i = 0; i < items.size(); ++i) ticks[i] = remembered.count(items[i].style) > 0;
    wantTicked(criteria);
}

void TselStyleChoice::setTicks(const std::vector<bool>& shown, Tcriteria& criteria) {
    // Rows that shown does not cover become unticked: one true value for three styles gives true,
    // false, false. Surplus values are ignored.
    for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = i < shown.size() && shown[i];
    wantTicked(criteria);
}

void TselStyleChoice::tickAll(Tcriteria& criteria) {
    ticks.assign(items.size(), true);
    wantTicked(criteria);
}

// Leaves Styleswanted as it is, unlike tickAll and setTicks.
void TselStyleChoice::untickAll() { ticks.assign(items.size(), false); }

void TselStyleChoice::wantTicked(Tcriteria& criteria) const {
    criteria.Styleswanted.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (ticks[i]) criteria.Styleswanted.add(std::to_string(items[i].style));
}

std::string TselStyleChoice::suffix(int index) const { return "  (" + std::to_string(item(index).count) + ")"; }

std::string TselStyleChoice::caption() const {
    const auto n = std::count(ticks.begin(), ticks.end(), true);
    // "All" is tested first, so an empty list, with 0 of 0 ticked, reads "All" and not "None". Two
    // ticked of three read "Filtered".
    const char* state = n == count() ? "All" : n == 0 ? "None" : "Filtered";
    return os->wd("layer", "Filter by Style") + " (" + os->wd("general", state) + ")";
}

bool TselStyleChoice::selectAllEnabled() const { return std::count(ticks.begin(), ticks.end(), true) < count(); }

std::string criteriaTabCaption(int count) {
    const std::string head = os->wd("layer", "Select by Criteria") + " (";
    if (count == 0) return head + os->wd("general", "none") + ")";
    return head + std::to_string(count) + " " + os->wd("general", "Criteria") + ")";
}

std::string actionsTabCaption(int selected) {
    return os->wd("general", selected > 0 ? "Actions on selection" : "Actions");
}

std::string dataToolSelectionText(int count) {
    // The empty text tells the caller to draw nothing.
    if (count <= 0) return {};
    if (count == 1) return "1 " + os->wd("data", "object selected with the Data tool");
    return std::to_string(count) + " " + os->wd("data", "objects selected with the Data tool");
}

namespace {

// The complete text is looked up as one term, so a text built with an object name needs its own
// entry for each name.
void add(std::vector<TcriterionItem>& list, const std::string& text, int code) {
    list.push_back({os->wd("actions", text), code});
}

void oneObject(std::vector<TcriterionItem>& list, const TactionInputs& in) {
    const std::string n = styleKeywords::ObjectName(in.gobType);
    add(list, "Delete " + n, 1);
    add(list, "Save " + n + " as", 2);
    if (in.isLive) {
        add(list, "Copy " + n + " to a layer", 7);
        add(list, "Move " + n + " to a layer", 8);
    } else {
        add(list, "Copy " + n + " to the live layer", 5);
        add(list, "Move " + n + " to the live layer", 6);
    }
    // The object at index 0 is already at the back and the last one at the front, so those moves
    // are left out. The sole object of a layer gets neither pair.
    if (!in.isFirst) {
        add(list, "Send back one", 12);
        add(list, "Send to back", 10);
    }
    if (!in.isLast) {
        add(list, "Bring forward one", 13);
        add(list, "Bring to front", 11);
    }
    add(list, "Set style of selection", 4);
}

// No order actions are offered, as moving every object together changes nothing.
void allObjects(std::vector<TcriterionItem>& list, const TactionInputs& in) {
    add(list, "Delete all objects", 1);
    add(list, "Save as", 2);
    if (in.isLive) {
        add(list, "Copy live layer to a layer", 7);
        add(list, "Move live layer to a layer", 8);
    } else {
        add(list, "Copy layer to the live layer", 5);
        add(list, "Move layer to the live layer", 6);
    }
    add(list, "Set all objects to a single style", 4);
}

void someObjects(std::vector<TcriterionItem>& list, const TactionInputs& in) {
    add(list, "Delete selection", 1);
    add(list, "Save selection as", 2);
    if (in.isLive) {
        add(list, "Copy selection to a layer", 7);
        add(list, "Move selection to a layer", 8);
    } else {
        add(list, "Copy selection to the live layer", 5);
        add(list, "Move selection to the live layer", 6);
    }
    // The one-step codes 12 and 13 are missing because orderSelection carries them out for a
    // single object only.
    add(list, "Send selection to back", 10);
    add(list, "Bring selection to front", 11);
    add(list, "Set style of selection", 4);
}

// Two polygons, one of them multi-part, and one line give codes 21, 22, 23 and 42, with plural
// texts for the first two and singular ones for the rest.
void conversions(std::vector<TcriterionItem>& list, const TactionInputs& in) {
    const bool onePoly = in.polycnt == 1;
    if (in.polycnt > 0) {
        add(list, onePoly ? "Convert polygon to line" : "Convert polygons to lines", 21);
        add(list, onePoly ? "Convert polygon to points" : "Convert polygons to points", 22);
        if (in.multiPolyCnt > 0)
            add(list, in.multiPolyCnt == 1 ? "Disaggregate multi-polygon" : "Disaggregate multi-polygons", 23);
    }
    if (in.linecnt > 0) add(list, in.linecnt == 1 ? "Convert line to points" : "Convert lines to points", 42);
}

}  // namespace

std::vector<TcriterionItem> dataActions(const TactionInputs& in) {
    std::vector<TcriterionItem> list;
    if (in.gobType == 0 || in.cnt == 0) return list;
    // One selected object is tested before the full count, so a layer holding a single object gets
    // the texts that name its type.
    if (in.cnt == 1)
        oneObject(list, in);
    else if (in.cnt == in.total)
        allObjects(list, in);
    else
        someObjects(list, in);
    conversions(list, in);
    return list;
}
