/*
 * Holds the values behind the general preferences and the screen calibration, and writes them to
 * the preferences or the options list. The constructor of TgeneralState only reads; after that
 * each setter updates its member and stores the value at once, and some also set a program-wide
 * variable or call a hook. Choosing a specified project takes two steps: chooseStart asks for the
 * picker, then fileChosen or pickerCancelled stores the outcome. The calibration differs in that
 * its value is written only by apply().
 */
#include "settings_ui/p_generalState.h"

#include <cmath>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "project/p_preferences.h"
#include "settings_ui/p_prefKeys.h"

namespace {
constexpr const char* kStartKey = "start project";
constexpr const char* kMarginKey = "Extra margin for panning";
// Positions in generalBoxes(), used by setTicked to pick the side effect; the two must keep the
// same order. The hidden last entry has no name here.
enum Box { closeBox, refreshData, refreshLayer, zBox, idBox, backUpBox, relativeBox };
}  // namespace

const std::vector<TgeneralBox>& generalBoxes() {
    static const std::vector<TgeneralBox> boxes = {{"On close save the project", false},
                                                   {"Refresh map on data change", false},
                                                   {"Refresh map on layer change", true},
                                                   {"Show Z attribute", false},
                                                   {"Show QV3 object ID as attribute", false},
                                                   {"Continuously back up live layer", true},
                                                   {"Use relative paths when saving projects", true},
                                                   {kHiddenBoxKey, false}};
    return boxes;
}

TgeneralState::TgeneralState(Tpreferences& prefs, TgeneralHooks hooks) : prefs_(prefs), hooks_(std::move(hooks)) {
    const std::string s = prefs_.read(kStartKey, "");
    if (s == "last") {
        start_ = lastProject;
    } else if (!s.empty() && os->FileExists(s)) {
        start_ = specifiedProject;
        fname_ = s;
    }
    for (const TgeneralBox& b : generalBoxes()) ticks_.push_back(prefs_.readB(b.key, b.Default));
    margin_ = prefs_.read(kMarginKey, prefDefault(kMarginKey));
}

// Clears the file name for every choice, so an earlier one does not linger on the page.
bool TgeneralState::chooseStart(Start s) {
    start_ = s;
    fname_.clear();
    switch (s) {
        case emptyProject:
            if (hooks_.mapChanged) hooks_.mapChanged();
            prefs_.write(kStartKey, "");
            return false;
        case lastProject: prefs_.write(kStartKey, "last"); return false;
        case specifiedProject:
            if (hooks_.mapChanged) hooks_.mapChanged();
            // Nothing is stored yet: the preference keeps its old value until the picker has
            // closed.
            return true;
    }
    return false;
}

void TgeneralState::fileChosen(const std::string& file) {
    start_ = specifiedProject;
    fname_ = file;
    prefs_.write(kStartKey, file);
}

void TgeneralState::pickerCancelled() {
    start_ = lastProject;
    fname_.clear();
    prefs_.write(kStartKey, "last");
}

void TgeneralState::setTicked(int box, bool on) {
    // ticked() has no such check, so its callers must stay within the range themselves.
    if (box < 0 || box >= static_cast<int>(ticks_.size())) return;
    ticks_[static_cast<std::size_t>(box)] = on;
    prefs_.write(generalBoxes()[static_cast<std::size_t>(box)].key, yesNo(on));
    // Some boxes act at once, through a global or a hook; the others are only stored. Hooks may be
    // left empty, hence the tests.
    switch (box) {
        case zBox: showZ = on; break;
        case idBox: showQV3id = on; break;
        case backUpBox:
            if (hooks_.liveBackUp) hooks_.liveBackUp(on);
            break;
        case relativeBox:
            if (hooks_.relativePaths) hooks_.relativePaths(on);
            break;
        default: break;
    }
}

void TgeneralState::setMargin(const std::string& text) {
    // Kept and stored as typed, without being parsed here.
    margin_ = text;
    prefs_.write(kMarginKey, text);
}

// Rounds because a product can fall just short: 1.15 * 100 comes out slightly below 115 in binary,
// and a plain cast would give 114.
int TgeneralState::uiSizePosition(double magnify) { return static_cast<int>(std::lround(magnify * 100)); }

void TgeneralState::setUiSize(int position, TStringList* options) {
    if (options) Tos::WriteS(options, "ui size", Tos::DoubleToStrUK(position / 100.0, 3));
    // Set even without an options list, and not cleared again, so moving the slider back still
    // leaves the restart text showing.
    uiChanged_ = true;
}

std::vector<TrulerTick> rulerTicks(double rawPixelsPerMM, double correction, int left, int right) {
    std::vector<TrulerTick> ticks;
    // Written as negated comparisons so that a NaN is turned away along with zero and negative
    // values.
    if (!(rawPixelsPerMM > 0) || !(correction > 0) || !std::isfinite(rawPixelsPerMM / correction)) return ticks;
    for (int i = 0;; ++i) {
        // Each position is worked out from i, not added to the one before, so rounding errors do
        // not build up. With 4 pixels per millimetre, correction 1, left 30 and right 940, ticks
        // fall at 60, 100, 140 and so on up to 900, the last below 910.
        const int x = static_cast<int>(std::lround(i * rawPixelsPerMM * 10 / correction)) + left + 30;
        if (x >= right - 30) break;
        // The unit is added at every hundred millimetres: 0mm, 10, 20, and then 100mm.
        ticks.push_back({x, std::to_string(i * 10) + (i % 10 == 0 ? "mm" : "")});
    }
    return ticks;
}

// Inverse of setPosition, rounded for the same reason as uiSizePosition.
int TscrCalibState::position() const { return static_cast<int>(std::lround(correction_ * 100)); }

void TscrCalibState::apply(Tpreferences& prefs) const {
    prefs.write("screen correction", Tos::DoubleToStrUK(correction_, 4));
    reportNotice(os->wd("actions", "Restart Quorvale to apply the new screen calibrataion"));
}
