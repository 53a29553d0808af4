/*
 * Translates between the fields of a TstyleLink and what the label pages show. Binding through
 * setLay or setLive rebuilds the item list; storedId then turns the stored option and field name
 * into an item id, and indexOfId turns that into a row. A click goes the opposite way and writes
 * the link. The visibility and circle states hold just a link pointer and read or write its fields
 * directly. With a null link, reads give empty or default results and writes do nothing.
 */
#include "manager/p_labelRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_units.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"

namespace {

// 21 and 22 are labelOption values that also need a name in labelField. They are not list ids: a
// column or field is listed from 10000 or 20000 up, and storedId and click convert between the two
// forms.
constexpr int kDataChoice = 21, kExternalChoice = 22, kQV3id = 20;
// The caption-source codes the lists offer, in order.
constexpr int kSourceCodes[] = {0, 1, 3, 4, 9, 10, 11, 12, 13, 14, 16, 19, kQV3id};

}  // namespace

TColor labelItemColour(int id) {
    // TColor holds blue in the high byte, so 0xFF0000 is blue. The higher range is tested first,
    // since 20003 is also above kColumnItems.
    constexpr TColor kBlack = 0, kNavy = 0x800000, kBlue = 0xFF0000;
    return id >= kExternalItems ? kBlue : id >= kColumnItems ? kNavy : kBlack;
}

std::vector<TidItem> captionSourceItems(bool withQV3id) {
    std::vector<TidItem> items;
    for (const int code : kSourceCodes)
        if (code != kQV3id || withQV3id) items.push_back({os->wd("style", styleman->captionChoiceName(code)), code});
    return items;
}

void TlabelChoiceState::setLive(Tlivelayer* live) {
    flive = live;
    if (!live) return;
    styleLink = live->styleLink.get();
    externalData = live->externalData;
    g = live;
    // flive is already set, so setLay(nullptr) passes its guard, keeps the link, data and drawing
    // taken above and rebuilds the list.
    setLay(nullptr);
}

void TlabelChoiceState::setLay(Tlayer* layer) {
    if (!layer && !flive) return;
    flay = layer;
    if (layer) {
        flive = nullptr;
        styleLink = layer->styleLink.get();
        externalData = layer->externalData;
        g = singleDrawing(layer);
    }
    refill();
    if (styleOptions.empty())
        for (const char* o : {"Use each objects label style", "Apply one label style to all objects in the layer",
                              "Use a split circle with the area below"})
            styleOptions.push_back(os->wd("style", o));
    const int id = storedId();
    multiEnabled = id == kMultipleItem;
    // Both a missing column and an id that is not listed end as -1; max turns that into row 0
    // without touching the link.
    selected = std::max(0, indexOfId(id));
}

void TlabelChoiceState::refill() {
    items = captionSourceItems(true);
    // Without a drawing or a live layer the external fields are left out as well as the columns.
    if (flive || g) {
        if (const Tcolumns* cols = g ? g->columns() : nullptr)
            for (int i = 0; i < cols->count(); ++i)
                items.push_back({os->wd("data", "internal data") + ": " + cols->getName(i), kColumnItems + i});
        const std::vector<std::string> fields = externalFieldNames(externalData);
        for (std::size_t i = 0; i < fields.size(); ++i)
            items.push_back({os->wd("data", "external data") + ": " + fields[i], kExternalItems + static_cast<int>(i)});
    }
    items.push_back({os->wd("style", "multiple items"), kMultipleItem});
}

int TlabelChoiceState::storedId() const {
    if (!styleLink) return 0;
    const int option = styleLink->labelOption;
    if (option == kDataChoice) {
        const Tcolumns* cols = g ? g->columns() : nullptr;
        const int i = cols ? cols->indexOf(styleLink->labelField) : -1;
        return i < 0 ? -1 : kColumnItems + i;
    }
    if (option == kExternalChoice) {
        const std::vector<std::string> fields = externalFieldNames(externalData);
        // The comparison is exact, so a field name that differs in case counts as gone.
        const auto it = std::find(fields.begin(), fields.end(), styleLink->labelField);
        return it == fields.end() ? -1 : kExternalItems + static_cast<int>(it - fields.begin());
    }
    return option;
}

int TlabelChoiceState::indexOfId(int id) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return static_cast<int>(i);
    return -1;
}

bool TlabelChoiceState::click(int index) {
    if (!styleLink || index < 0 || index >= static_cast<int>(items.size())) return false;
    selected = index;
    const int id = items[static_cast<std::size_t>(index)].id;
    // The fallback when the name can't be read by index: "internal data: Width" gives "Width". The
    // first ": " is taken, so a later one stays in the name.
    const auto nameAfterColon = [&] {
        const std::string& text = items[static_cast<std::size_t>(index)].text;
        return text.substr(text.find(": ") + 2);
    };
    // Ids below 10000 are stored as they are, "multiple items" (23) among them. Clearing the field
    // drops the name left by an earlier column or field choice.
    if (id < kColumnItems) {
        styleLink->labelOption = id;
        styleLink->labelField.clear();
    } else if (id < kExternalItems) {
        styleLink->labelOption = kDataChoice;
        styleLink->labelField = g && g->columns() ? g->columns()->getName(id - kColumnItems) : nameAfterColon();
    } else {
        styleLink->labelOption = kExternalChoice;
        const std::vector<std::string> fields = externalFieldNames(externalData);
        const std::size_t i = static_cast<std::size_t>(id - kExternalItems);
        styleLink->labelField = i < fields.size() ? fields[i] : nameAfterColon();
        styleLink->refreshExternalCaptions(styleLink->ExternalCaptions, styleLink->labelField);
    }
    multiEnabled = id == kMultipleItem;
    return multiEnabled;
}

void TlabelChoiceState::pickStyle(int option) {
    if (styleLink && option >= 0 && option <= TstyleLink::labelCircles) styleLink->labelStyleOption = option;
}

TlabelTabsView labelTabsView(const TstyleLink* link) {
    TlabelTabsView view;
    if (!link) return view;
    view.visGrayed = link->labelOption == 0;
    view.styleGrayed = link->labelOption == 0 || link->labelStyleOption == TstyleLink::ownCaption;
    // The page follows labelStyleOption alone, so the style tab can be grey for want of a label
    // source and still have a page.
    if (link->labelStyleOption == TstyleLink::labelStyle) view.page = TlabelStylePage::caption;
    else if (link->labelStyleOption == TstyleLink::labelCircles) view.page = TlabelStylePage::circle;
    return view;
}

// --- visibility ---

namespace {

struct TvisField {
    double TstyleLink::*value;
    int decimals;
};
// Indexed by TlabVisEdit, so the rows must stay in the order dropIn, dropOut, x, y. The number is
// the count of decimals shown.
constexpr TvisField kVisFields[] = {{&TstyleLink::labeldropin, 3},
                                    {&TstyleLink::labeldropOut, 3},
                                    {&TstyleLink::offsetXmm, 1},
                                    {&TstyleLink::offsetYmm, 1}};

const TvisField& fieldOf(TlabVisEdit edit) { return kVisFields[static_cast<int>(edit)]; }

}  // namespace

std::string TlabVisState::text(TlabVisEdit edit) const {
    if (!styleLink) return {};
    const TvisField& f = fieldOf(edit);
    return os->DoubleToString(styleLink->*f.value, f.decimals);
}

bool TlabVisState::hidden() const { return styleLink && styleLink->labelHidden; }

void TlabVisState::setHidden(bool hidden) {
    if (styleLink) styleLink->labelHidden = hidden;
}

bool TlabVisState::setText(TlabVisEdit edit, const std::string& text) {
    double v = 0;
    if (!styleLink || !os->StrToDouble(Tos::Trim(text), v) || !std::isfinite(v)) return false;
    styleLink->*fieldOf(edit).value = v;
    return true;
}

// --- split circle ---

std::string TlabCircleState::diameterText() const {
    return styleLink ? units->PaperDim(styleLink->labelDiameter / 1000) : std::string();
}

bool TlabCircleState::setDiameter(const std::string& text) {
    double v = 0;
    if (!styleLink || !os->StrToDouble(Tos::Trim(text), v) || !std::isfinite(v)) return false;
    // The parse above just tests that the text is a number; PaperValue reads it again in the paper
    // unit. The factor 1000 undoes the division in diameterText.
    styleLink->labelDiameter = units->PaperValue(text) * 1000;
    return true;
}

void TlabCircleState::setOpacity(double position) {
    // Rounded first, then clamped: 49.6 becomes 50 and 104 becomes 100.
    if (styleLink) styleLink->labelCircleopacity = std::clamp(static_cast<int>(std::lround(position)), 0, 100);
}

void TlabCircleState::setColours(TColor top, TColor bottom) {
    if (!styleLink) return;
    styleLink->labelCircleColour = top;
    styleLink->labelCircleColour2 = bottom;
}
