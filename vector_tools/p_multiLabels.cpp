/*
 * Keeps two lists of label sources, what may be picked and what has been picked in order, and
 * turns the picked list into one option text. Starting up rebuilds both lists, the edits then move
 * a chosen index along with the picked items, and applying writes either to the style link or to
 * the caller's list. The link is held as a bare pointer, so it must outlive the state.
 */
#include "vector_tools/p_multiLabels.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"

namespace {

constexpr int kDataChoice = 21, kExternalChoice = 22;

// Takes off the prefix that init puts before a name. Only the first colon counts: "internal data:
// Owner: name" gives "Owner: name", and a text without a colon comes back whole.
std::string afterColon(const std::string& text) {
    const std::size_t colon = text.find(':');
    return colon == std::string::npos ? text : Tos::Trim(text.substr(colon + 1));
}

// An item of the list: line breaks as blanks, the whole item in double quotes when the name
// holds "|".
std::string listItem(const std::string& prefix, std::string name) {
    std::replace(name.begin(), name.end(), '\r', ' ');
    std::replace(name.begin(), name.end(), '\n', ' ');
    return name.find('|') == std::string::npos ? prefix + name : "\"" + prefix + name + "\"";
}

}  // namespace

void TmultiLabelsState::init(const std::vector<TcaptionSource>& callerList, TstyleLink* link) {
    styleLink = link;
    available.clear();
    selected.clear();
    chosen = -1;
    if (callerList.size() > 2) available.assign(callerList.begin() + 1, callerList.end() - 1);
    if (!link) return;
    for (int i = 0; i < link->labelFields.count(); ++i) {
        const int id = Tos::ListID(&link->labelFields, i);
        const std::string& name = link->labelFields[i];
        if (id == kDataChoice) selected.push_back({os->wd("data", "internal data") + ": " + name, kCaptionColumns});
        else if (id == kExternalChoice) selected.push_back({os->wd("data", "external data") + ": " + name, kCaptionExternal});
        else selected.push_back({name, id});
    }
}

void TmultiLabelsState::add(int availableIndex) {
    if (availableIndex < 0 || availableIndex >= static_cast<int>(available.size())) return;
    selected.push_back(available[static_cast<std::size_t>(availableIndex)]);
    // The new item becomes the chosen one, so up, down and delete act on it at once.
    chosen = static_cast<int>(selected.size()) - 1;
}

void TmultiLabelsState::up() {
    if (!upEnabled()) return;
    std::swap(selected[static_cast<std::size_t>(chosen)], selected[static_cast<std::size_t>(chosen - 1)]);
    --chosen;
}

void TmultiLabelsState::down() {
    if (!downEnabled()) return;
    std::swap(selected[static_cast<std::size_t>(chosen)], selected[static_cast<std::size_t>(chosen + 1)]);
    ++chosen;
}

void TmultiLabelsState::remove() {
    if (!deleteEnabled()) return;
    selected.erase(selected.begin() + chosen);
    // The index stays, so the following item becomes chosen. Removing the last item moves the
    // choice back by one, and emptying the list gives -1.
    if (chosen >= static_cast<int>(selected.size())) chosen = static_cast<int>(selected.size()) - 1;
}

bool TmultiLabelsState::centred() const { return styleLink && styleLink->multiLabelCentred; }

void TmultiLabelsState::setCentred(bool centred) {
    if (styleLink) styleLink->multiLabelCentred = centred;
}

std::string TmultiLabelsState::labelOption() const {
    std::string s = "multiple:";
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const TcaptionSource& item = selected[i];
        if (i) s += "|";
        // The id ranges decide the form, so this order of tests matters. A column "Owner" followed
        // by an external field "Ref|No" gives multiple:data:Owner|"external data:Ref|No".
        if (item.id < kCaptionColumns) s += styleman->captionChoiceName(item.id);
        else if (item.id < kCaptionExternal) s += listItem("data:", afterColon(item.text));
        else s += listItem("external data:", afterColon(item.text));
    }
    return s;
}

void TmultiLabelsState::apply(std::vector<TcaptionSource>* namefields) {
    if (styleLink) styleLink->setProperty("label option", labelOption());
    else if (namefields) *namefields = selected;
}
