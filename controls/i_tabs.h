#pragma once
// The program's tab strip (Ttabs): one row of owner-drawn tabs (Ttab) in a bitmap of the
// strip's width, each tab optionally carrying a page that the strip shows below the row
// while the tab is selected. TtabPage holds a strip and keeps it sized; TtabHost shows a
// window of another program as the page of a tab.
//
// The strip owns its tabs, arrows, hint window and bitmap; it never frees a page, only
// unparents it when its tab goes. The first tab added is selected at once, so the
// selection events first fire while the owner is still adding tabs. firstTab (the first
// tab shown) returns to 0 on every resize and add; a selection scrolls the row so that the
// selected tab shows.
//
// Other programs of the user reach the strip through its channel (channelName()): a caption
// frame adds a tab and is answered with its index; a hosting frame makes a window of
// theirs the page of a tab, where the platform can host foreign windows (controls/i_tabframe.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

namespace plat {
class Bitmap;
class Canvas;
class LocalChannel;
}  // namespace plat
class TPopHint;
class TQVbutton;
class Tgradient;
class Ttab;
class Ttabs;

using TtabEvent = std::function<void(Ttab* tab)>;
using TtabCanvasEvent = std::function<void(plat::Canvas& canvas)>;

class Ttab : public TObject {
public:
    explicit Ttab(Ttabs* host);
    // Unparents the page; the page itself is not freed.
    ~Ttab() override;

    plat::Control* page() const { return fpage; }
    // Parents the page into the strip below the row, visible while the tab is selected.
    void setPage(plat::Control* value);
    Ttabs* tabs() const { return fhost; }

    int leftx = 0;
    plat::Rect tabbox;
    TtabEvent onResize, onLeave, onNeedPage;
    TNotifyEvent onPreDisplay;
    TtabCanvasEvent onPostPaint;
    bool selected = false;
    bool enabled = true;
    bool grayed = false;
    TColor fontcolour = 0;
    TColor baseLineColour = -1;
    TColor tabcolour = 16775925;
    TColor selectColour = -1;
    int id = 0;
    int index = 0;
    int group = 0;
    const plat::Bitmap* hoverBm = nullptr;  // not owned
    bool alwaysShowHint = false;
    std::string hoverCaption;
    std::string dynaCaption;

private:
    plat::Control* fpage = nullptr;
    Ttabs* fhost;
};

class Ttabs : public TownedControl {
public:
    static constexpr unsigned rescaleMessage = 0x8001;

    explicit Ttabs(TObject* aowner);
    ~Ttabs() override;

    Ttab* add(const std::string& name);
    Ttab* add(const std::string& name, int id);
    Ttab* add(const std::string& name, const std::string& hint, int id);
    // Frees every tab (pages are unparented, not freed); nothing is redrawn.
    void clear();
    Ttab* gettab(int index) const;
    int getcount() const { return static_cast<int>(list.size()); }
    const std::string& getname(int index) const;
    void setname(int index, const std::string& value);
    Ttab* selected() const { return fsel; }
    void setSel(Ttab* value);
    Ttab* previouslySelected() const { return foldsel; }
    int extent() const { return fextent; }
    TPopHint* hintBox() const { return ph.get(); }
    TQVbutton* leftButton() const { return leftBut; }
    TQVbutton* rightButton() const { return rightBut; }
    const plat::Bitmap& rowBitmap() const { return *bm; }
    Ttab* hitTab() const { return hit; }
    // The resize step: lays the row out from the first tab, and the pages and arrows.
    void redraw();
    // Lays out and draws the row.
    void redrawtabs();
    void redrawtabs(TObject* sender);
    // The width is one pixel larger than asked.
    void SetBounds(int left, int top, int width, int height);
    // The socket name of the strip's channel; empty when it could not listen.
    std::string channelName() const;
    // The answer to one frame of the channel: the new tab's index for a caption frame,
    // else 0; a refused frame changes nothing.
    std::int32_t answerFrame(std::string_view frame);

    TtabCanvasEvent onPostDraw, onPostPaint;
    TNotifyEvent onPreSelect, onTab, onPageShown;
    bool tight = false;
    bool grayed = false;
    bool DrawOnly = false;
    int tabHeight;
    TColor colour = 0xFFFFFF;
    int firstTab = 0;
    TColor baseLineColour = -1;
    TColor highLightColour = 0xFF0000;
    TColor backcolour = 16777215;
    TColor backcolour2;

protected:
    void Paint(plat::Canvas& canvas) override;
    void WndProc(plat::Message& message) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;
    void Resize() override;

private:
    struct Entry {
        std::string caption;
        std::unique_ptr<Ttab> tab;
        // The caption's measured width, and the caption, bracket text and font it was measured for.
        int textWidth = 0;
        std::string measuredFor;
    };
    // The steps of a selection; a throw leaves with the label of the step reached.
    void selectSteps(Ttab* value, std::string& step);
    void showSelectedPages(Ttab* value, std::string& step);
    void scrollToSelected(int limit);
    void resizeStep();
    void layoutBoxes(plat::Canvas& c, int margin, int gap);
    // Moves the boxes by the scroll position, from their unscrolled places.
    void placeBoxes();
    int measure(plat::Canvas& c, Entry& e) const;
    void drawTab(plat::Canvas& c, const Entry& e);
    void drawBackground(plat::Canvas& c);
    void placeArrows();
    void scroll(int step);
    int arrowsLeft() const;
    void showHint(Ttab* tab);
    void hideHint();
    Ttab* tabAt(int x, int y) const;

    std::vector<Entry> list;
    std::unique_ptr<Tgradient> g;
    std::unique_ptr<plat::Bitmap> bm;
    std::unique_ptr<TPopHint> ph;
    std::unique_ptr<plat::LocalChannel> channel;
    TQVbutton* leftBut;
    TQVbutton* rightBut;
    Ttab* fsel = nullptr;
    Ttab* foldsel = nullptr;
    Ttab* hit = nullptr;
    int fextent = 0;
};

// The page of a tab that shows a window of another program.
class TtabHost : public TownedControl {
public:
    TtabHost(TObject* aowner, std::uint64_t w);
    // Places the window at (0, 0) with the host's size, shows it and makes it a child of the host.
    void refresh();

    std::uint64_t w;
};

// A control holding its own strip, sized to the control.
class TtabPage : public TownedControl {
public:
    explicit TtabPage(TObject* aowner);
    Ttabs* tabs() const { return ftabs; }

    TNotifyEvent onResize;
    bool hidetabs = false;
    int bottomMargin = 0;

protected:
    void Resize() override;
    void WndProc(plat::Message& message) override;

private:
    Ttabs* ftabs;
};
