#pragma once
// The General page's state (TgeneralState) and the screen calibration's (TscrCalibState with
// its ruler, rulerTicks): what the program opens at start-up, the yes/no preferences and the
// panning margin, the interface size. Every change is written at once; some also reach the
// running program through the hooks.
//
// Rules:
// - "start project": empty opens an empty project, "last" the last one, else a project file;
//   a file that is gone shows as an empty project and the stored value stays.
// - The picker closed without a file after "open specified project" goes back to "last".
// - The interface size is "ui size" of the program's options list, three decimals with a
//   point; it applies at the next start ("restart" is shown once the slider moved).
// - The ruler draws no ticks at 0 or fewer raw pixels per millimetre or a correction of 0 or
//   less.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tpreferences;

struct TgeneralHooks {
    std::function<void(bool backUp)> liveBackUp;      // the live layer's continuous back-up
    std::function<void(bool relative)> relativePaths; // the project's UseRelativePaths
    std::function<void()> mapChanged;                 // Tmap.setChanged(true)
};

// The check boxes of the page, in their order; the hidden one last.
struct TgeneralBox {
    const char* key;
    bool Default;
};
const std::vector<TgeneralBox>& generalBoxes();
constexpr const char* kHiddenBoxKey = "Use Windows file picker";

class TgeneralState {
public:
    enum Start { emptyProject, lastProject, specifiedProject };
    TgeneralState(Tpreferences& prefs, TgeneralHooks hooks);

    Start start() const { return start_; }
    const std::string& startFile() const { return fname_; }
    bool fileButtonEnabled() const { return start_ == specifiedProject; }
    // True when the picker is to open (the third choice).
    bool chooseStart(Start s);
    void fileChosen(const std::string& file);
    void pickerCancelled();

    bool ticked(int box) const { return ticks_[static_cast<std::size_t>(box)]; }
    void setTicked(int box, bool on);
    const std::string& margin() const { return margin_; }
    void setMargin(const std::string& text);

    // The slider's range and position for the desktop's work area bottom and magnification.
    static double uiSizeMax(int workAreaBottom) { return 100 + 70.0 * workAreaBottom / 1000; }
    static int uiSizePosition(double magnify);
    void setUiSize(int position, TStringList* options);
    bool uiSizeChanged() const { return uiChanged_; }

private:
    Tpreferences& prefs_;
    TgeneralHooks hooks_;
    Start start_ = emptyProject;
    std::string fname_, margin_;
    std::vector<bool> ticks_;
    bool uiChanged_ = false;
};

struct TrulerTick {
    int x;
    std::string label;
};
// The ticks of a ruler in a box from left to right: 10 mm apart on the screen.
std::vector<TrulerTick> rulerTicks(double rawPixelsPerMM, double correction, int left, int right);

class TscrCalibState {
public:
    explicit TscrCalibState(double correction) : correction_(correction) {}
    static constexpr int kMin = 50, kMax = 200;
    int position() const;
    void setPosition(int position) { correction_ = position / 100.0; }
    double correction() const { return correction_; }
    // OK: "screen correction" written with 4 decimals and the restart notice.
    void apply(Tpreferences& prefs) const;

private:
    double correction_;
};
