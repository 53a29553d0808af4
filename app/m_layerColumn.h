#pragma once
// The layer column (TlayerColumn): the narrow strip left of the map and page views that
// reads upwards "Project manager", the number of layers loaded and, in its own segment, the
// number of objects in the live layer. A click opens the Project manager at its layers page,
// or at its live-layer page over the segment; a click while it shows hides it.
//
// Rules:
// - The texts and places are m_layerColumnRules'; everything along the column is drawn
//   horizontally through a turned painter straight onto the column's image (work pixel
//   (x, y) is column pixel (y, L - 1 - x)): fills, and the lines and frame drawn as fills,
//   land where a pixel-by-pixel copy of a horizontal image puts them; text reads upwards
//   over the same pixels, smoothed by the toolkit along the turned axis.
// - The Project manager is reached through the hooks; unset, clicks only refresh.
#include <functional>
#include <memory>

#include "app/m_layerColumnRules.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "style/i_gradient.h"

class Tmap;

// The turned painter: work pixel (x, y) along the length, drawn upwards as column pixel
// (y, length - 1 - x).
plat::Transform upwardTransform(int length);

// The Project manager as the column asks it.
struct TmanagerHooks {
    std::function<bool()> visible;
    std::function<void()> hide;
    std::function<void(int page)> show;  // 1 the live-layer page, 2 the layers page
};

class TlayerColumn : public TqvControl {
public:
    static constexpr TColor background = 0xFAFAEB;  // RGB 235, 250, 250

    explicit TlayerColumn(plat::Control* owner);
    ~TlayerColumn() override;

    void refresh() { refresh(0); }
    // 0 normal, 1 mouse inside, 2 button pressed.
    void refresh(int state);
    // Hides the Project manager and refreshes (its close notification).
    void doRefresh();

    Tmap* map = nullptr;  // the project's, not owned
    TmanagerHooks manager;
    Tgradient grad;
    plat::Bitmap bm;  // the column's image
    plat::Rect liveBox;
    int over = 0;
    std::string hintText;  // the hint shown now

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Click() override;

private:
    void drawManagerBox(plat::Canvas& c, int length, int thickness);
    static void drawIcon(plat::Canvas& c, int x, int y, int size);

    Tblend blend_;
};
