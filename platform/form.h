#pragma once
// A top-level window built in code.
#include "platform/control.h"
#include "platform/region.h"

namespace plat {

class Bitmap;

class Form : public Control {
public:
    explicit Form(Control* owner = nullptr);
    void show();
    // Fires onClose, then hides the form; the window system's close button does the same.
    void close();
    NotifyEvent onClose;

    // A normal window frame, sizable or single, with the icons asked for and the close icon.
    void setFrame(bool sizable, bool minimiseIcon, bool maximiseIcon);
    bool sizable() const;
    bool hasMinimiseIcon() const;
    bool hasMaximiseIcon() const;

    // The title bar's icon (the window system scales it); hasIcon once one was given.
    void setIcon(const Bitmap& icon);
    bool hasIcon() const;

    // No frame, above other windows.
    void setBorderless(bool stayOnTop);
    // A single fixed border with the system menu alone (no minimise or maximise icon).
    void setDialogStyle(bool stayOnTop);
    // A frameless tool window above the others, which the taskbar does not list.
    void setToolWindowStyle();
    // Brings the window above the others without moving or sizing it.
    void bringToFront();
    // 0 (invisible) to 1 (opaque); the desktop shows it only where it has a compositor.
    void setOpacity(double opacity);
    double opacity() const;
    // Only the region's pixels (client coordinates) belong to the window: the rest shows
    // what lies behind it and takes no mouse input.
    void setMask(const Region& region);
    Region mask() const;
    // Shows the form modally until a modal result is set or it is closed; returns the result.
    virtual int ShowModal();
    int modalResult() const { return modalResult_; }
    // A result other than 0 closes a modal form.
    void setModalResult(int result);

protected:
    void Closing() override;

private:
    int modalResult_ = 0;
};

}  // namespace plat
