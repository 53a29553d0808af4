#pragma once
// The scale strip of the status panel (TScaleControl). At rest: a neat scale bar with its
// subdivisions, "0" and the ground length at its ends, captioned with the scale, and the map
// coordinates under the cursor on its left. With the mouse over it the bar becomes a slider
// with a red handle: dragging changes the scale by up to 25 times either way in neat steps
// (onZoom previews each new value, onScale announces the one released on); a press on the
// scale number opens an edit to type one. Lat/long views show the scale as "1cm =" a number
// of angle units and open no edit.
//
// Looks: rest → (mouse enters) slider → (press on the handle) dragging → (release) slider
// or rest; rest or slider → (press on the number) typing → (Return or a press) rest.
// While dragging or typing, the positions used are held inside the bar or the control.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat
class Tedit;
class Tview;

class TScaleControl : public TqvControl {
public:
    explicit TScaleControl(plat::Control* aowner);
    ~TScaleControl() override;

    double scale() const { return fscale; }
    void setscale(double value);
    // The owner's calls when the cursor moved over the map and when it left it.
    void doCursorChanged(TObject* sender);
    void doLeave(TObject* sender);

    int decplaces = 0;
    double lastDragScale = 0;
    bool active = false;
    bool dragging = false;
    bool disable = false;
    int x = 0, x1 = 0, x2 = 0;
    plat::Rect box;
    std::unique_ptr<plat::Bitmap> bm;
    plat::Rect editBox;
    Tedit* edit = nullptr;
    Tview* view = nullptr;              // not owned
    plat::Control* returnForm = nullptr;  // not owned
    TNotifyEvent onScale, onZoom, onLatLong;
    std::string pendingstring, pendingString2;
    double dragScale = 0;
    bool isLatLong = false;
    double zoomFactor = 1;
    TColor pencolour = 0xC0C0C0, brushcolour = 0xFFFFFF;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int px, int py) override;
    void MouseMove(plat::ShiftState shift, int px, int py) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int px, int py) override;
    void MouseLeave() override;

private:
    void redraw();
    void drawRest(plat::Canvas& c);
    void drawSlider(plat::Canvas& c);
    void drawBar(plat::Canvas& c, int H);
    void enter();
    void leave();
    void startTyping();
    // Hides the edit and takes a valid typed scale; false when it took none.
    bool finishTyping();
    std::string coordinateText();
    int readoutRight() const;

    double fscale = 10000;
};
