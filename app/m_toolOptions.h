#pragma once
// The tool options panel (TToolOptions): a small floating panel inside the map view with a
// title bar, a close box and the settings of the current map tool. Its state, keys and rules
// are TtoolOptionsState's (m_toolOptionsRules); this control lays the rows out, draws the
// captions and hands every change to the state. It also receives the polygon cutter's
// operations and applies the caption and data rules to the new pieces.
//
// Rules:
// - Rows are 20 pixels high, 24 apart (scaled), from a margin of 8 and a top of 24, under the
//   tab strip for the tools with rule tabs: "Options", "Caption rules" and "Data rules" (none
//   for the text tool), made once. A rule tab shows its page of the tool alone (the cut or
//   join caption, the captions of new objects, the live layer's data rules for the tool's
//   operation) at the page's natural height; the pages are made when first shown and go
//   when the tool changes.
// - A press in the title bar drags the panel; a press within the bar's height of its right
//   edge closes it and fires onHide. A panel whose bottom passes its parent's is moved up.
// - The controller, live layer and preferences are the caller's and outlive the panel.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/m_toolOptionsRules.h"
#include "app/m_titleDrag.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

class TcheckBox;
class Tedit;
class TlistBox;
class TliveRulePage;
class Tlivelayer;
class Tpreferences;
class TrgnUI;
class Ttab;
class Ttabs;
namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

class TToolOptions : public TqvControl {
public:
    // Made hidden, as the owner's (the map view's) child; live may be absent.
    TToolOptions(plat::Control* owner, TrgnUI& ui, Tpreferences& prefs, Tlivelayer* live, TStringList* projectPrefer);
    ~TToolOptions() override;

    static bool hasOptions(int tool) { return TtoolOptionsState::hasOptions(tool); }
    void setTool(int tool);
    // The one handler of the boxes, the mode list, the edits, the tabs, the palette's hide
    // event (sender: the palette, see paletteClosed) and the panel itself.
    void doClick(TObject* sender);
    // The style palette closed by the user.
    void paletteClosed();
    // The polygon cutter's operation: captions and data rules of the pieces (doCutOperation).
    void doOperation(TObject* sender);

    TtoolOptionsState state;
    TrgnUI& ui;
    Tlivelayer* live = nullptr;
    TNotifyEvent onHide;

    Ttabs* tabs = nullptr;
    Ttab* optionsT = nullptr;
    Ttab *captionT = nullptr, *dataT = nullptr;
    plat::Control* capPage = nullptr;   // the shown tool's caption page, once shown
    TliveRulePage* rulePage = nullptr;  // its data rule page, once shown
    int pagesTool_ = -1;                // the tool the pages were made for
    TlistBox* modeBox = nullptr;
    Tedit *cursorEdit = nullptr, *heightEdit = nullptr;
    std::array<TcheckBox*, kOptCount> boxes{};  // none for the mode list and the edits
    int h0;
    int defheight = 0;
    TtitleDrag titleDrag;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void Resize() override;

private:
    void build();
    void layout();
    // The controls drawn from the state: ticks, enabled flags, the mode's row.
    void sync();
    plat::Control* controlOf(Topt o) const;
    void drawCaptions(plat::Canvas& c);
    void keepInParent();
    // A rule tab's page shown alone, made for the tool when missing.
    void showRuleTab(Ttab* tab);
    void dropRulePages();

    std::unique_ptr<plat::Bitmap> bm;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
