#pragma once
// Base of every window and control: bounds, visibility, enabled state, colour, cursor,
// and the paint, mouse, key and wheel events. A form is a control without a parent.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/rect.h"

namespace plat {

class Bitmap;
class Canvas;


// A window message: its number, two parameters and the answer the control gives.
struct Message {
    unsigned msg = 0;
    std::intptr_t wParam = 0, lParam = 0;
    std::intptr_t result = 0;
};

using MouseEvent = std::function<void(Object* sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Object* sender, ShiftState shift, int x, int y)>;
using KeyEvent = std::function<void(Object* sender, int& key, ShiftState shift)>;
using MouseWheelEvent =
    std::function<void(Object* sender, ShiftState shift, int delta, int x, int y, bool& handled)>;

class Control : public Object {
public:
    explicit Control(Control* parent = nullptr);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The parent of a control, the owner of a form; it frees the control with itself.
    Control* parent() const { return parent_; }
    bool isTopLevel() const;
    // Moves the control into another parent's client area, or out of every parent (none):
    // a control without a parent is not shown. The new parent frees it with itself.
    void setParent(Control* parent);
    const std::vector<Control*>& controls() const { return children_; }

    std::string name;  // the component name
    std::string componentName() const override { return name; }

    void setBounds(int left, int top, int width, int height);
    Rect boundsRect() const;  // in the parent's client coordinates
    Rect clientRect() const;
    int width() const;
    int height() const;
    // A point of the client area in screen coordinates.
    Point clientToScreen(Point point) const;

    bool visible() const;  // the control's own flag
    void setVisible(bool value);
    // Puts the control above its siblings, where it is neither moved nor sized.
    void bringToFront();
    bool showing() const;  // it and all its parents are visible
    bool enabled() const;  // false too when a parent is disabled
    void setEnabled(bool value);

    int colour() const { return colour_; }
    void setColour(int colour);
    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor);
    // Shows the cursor stored at the index of the application's cursor table.
    void setCursorIndex(int index) { setCursor(cursorTableEntry(index)); }
    std::string caption() const;
    void setCaption(const std::string& text);
    // The hint shown while the mouse rests on the control; none when empty.
    std::string hint() const;
    void setHint(const std::string& text);

    // The font the control shows its text in; children without a font of their own follow it.
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    // The font's size in points at the screen's pixels per inch, and the height it gives.
    int fontSize() const;
    void setFontSize(int points);

    // Hands the message to the control at once and returns its answer.
    std::intptr_t Perform(unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

    // While the control holds the capture, every mouse event goes to it, wherever the
    // pointer is; releasing a capture the control does not hold does nothing.
    void setMouseCapture(bool capture);
    bool mouseCapture() const;
    // Gives the control the keyboard focus.
    void setFocus();
    bool focused() const;

    void invalidate();
    // Marks the rectangle (client coordinates) for repainting, without erasing it.
    void invalidate(const Rect& rect);
    // Paints the control (and, when asked, its children) onto the bitmap at (0, 0).
    void renderTo(Bitmap& bitmap, bool withChildren) const;
    // Waits until a left-button release for this control arrives and swallows it, handling
    // other events meanwhile; false when none came within the time.
    bool absorbLeftRelease(int milliseconds);
    // Sends a left-button press and release at the point, as the window system would.
    void sendLeftClick(int x, int y);
    // Asks for the hint at the point, as the window system does when the mouse rests there.
    void sendHintRequest(int x, int y);

    NotifyEvent onClick, onMouseEnter, onMouseLeave;
    MouseEvent onMouseDown, onMouseUp;
    MouseMoveEvent onMouseMove;
    KeyEvent onKeyDown, onKeyUp;
    MouseWheelEvent onMouseWheel;

    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    // Form-style construction: a top-level window, optionally owned by another window.
    struct TopLevel {};
    Control(TopLevel, Control* owner);
    // Window style of a top-level control.
    void setWindowStyle(bool frameless, bool stayOnTop);
    // Shows the top-level control modally and handles events until it is hidden.
    void runModal();

    // Messages performed on or posted to the control arrive here.
    virtual void WndProc(Message& message);
    // Everything the control shows is drawn here.
    virtual void Paint(Canvas& canvas);
    // The handlers below fire the matching events; descendants override and call them.
    virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseMove(ShiftState shift, int x, int y);
    virtual void Click();
    virtual void KeyDown(int& key, ShiftState shift);
    virtual void KeyUp(int& key, ShiftState shift);
    virtual bool MouseWheel(ShiftState shift, int delta, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // The control's size changed.
    virtual void Resize();
    // A top-level control is being closed by the window system or by the program.
    virtual void Closing() {}

private:
    void applyFont(const Font& font);
    friend class ControlWidget;
    friend bool postMessage(Control*, unsigned, std::intptr_t, std::intptr_t);
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    int colour_ = 0xF0F0F0;
    Cursor cursor_ = Cursor::Default;
    Font font_;
    bool parentFont_ = true;  // follows the parent's font until given one of its own
    std::unique_ptr<Impl> impl_;
};

// Queues the message for the control: it arrives from the event loop, and not at all when
// the control is freed first. False, and nothing queued, when no such control exists.
bool postMessage(Control* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

// How many controls are being shown modally at the moment (runModal nests).
int modalShowsRunning();

}  // namespace plat
