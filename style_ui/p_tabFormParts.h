#pragma once
// Small pieces the forms of the Line, Fill and Label tabs share: keyword lists shown through
// the interface texts, the caption font of the pages, percent sliders, and the guard that
// reports a failure of a page's handler in its error box with the step reached, leaving the
// page usable.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "controls/i_slider.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "style_ui/p_propValues.h"

namespace tabForms {

inline std::vector<std::string> shownItems(const std::vector<TcodeItem>& items, const char* group = "style") {
    std::vector<std::string> out;
    for (const TcodeItem& i : items) out.push_back(os->wd(group, i.keyword));
    return out;
}

// The interface font at the small dialog size, black, transparent.
inline void captionFont(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(std::max(5, os->fontsize(8)));
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
}

inline Tslider* percentSlider(plat::Control* owner, double min = 0, double max = 100) {
    auto* s = new Tslider(owner);
    s->min = min;
    s->max = max;
    return s;
}

// Runs a handler; a failure is reported as the operation's word and the step reached.
template <class F>
void guarded(TqvControl& page, const char* operation, char& step, F&& body) {
    try {
        body();
    } catch (const std::exception&) {
        reportError(page, std::string(operation) + ": " + step);
    }
}

}  // namespace tabForms
