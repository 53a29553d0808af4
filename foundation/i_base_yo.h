#pragma once
// The program's own message box: a borderless panel with word-wrapped text and up to three
// flat buttons along its bottom, dragged anywhere, closed by a button, a right click or a key.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "platform/application.h"
#include "platform/canvas.h"

class Tyo : public TqvForm {
public:
    explicit Tyo(plat::Control* owner = nullptr);

    TColor colour = 0xFFFFFF;   // background of the box and its text
    TColor fontcolour = 0;      // text, frame and button outlines
    int labelwidth = 0;         // the width the text wraps at

    const std::string& caption() const { return fcaption; }
    // Lays the box out for the text.
    void setcaption(const std::string& text);
    void setFirstButton(const std::string& text) { cap1 = text; }
    void setSecondButton(const std::string& text) { cap2 = text; }
    void setThirdButton(const std::string& text) { cap3 = text; }
    int fontsize() const;

    // 1 for the first button, 2 for the second, a right click or a key, 7 for the third.
    // A message-box hook, when set, answers instead of the screen.
    int ShowModal() override;

    // The button areas and the text lines as laid out, in form coordinates.
    const plat::Rect& buttonBox(int index) const;
    const std::vector<std::string>& lines() const { return lablines; }
    plat::Rect labelRect() const { return lab; }

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void KeyDown(int& key, plat::ShiftState shift) override;
    void KeyUp(int& key, plat::ShiftState shift) override;

private:
    void layout();
    void placeButtons();
    plat::Font font() const;

    plat::Rect box1, box2, box3;
    std::string cap1, cap2, cap3;
    plat::Rect lab;                      // the text's area
    std::vector<std::string> lablines;  // the text wrapped into lines
    std::string fcaption;
    int downx = 0, downy = 0;
    bool dragging = false;
    bool gonedown = false;
};

// The paragraphs of the text (cut at line ends) wrapped into width at blanks in the canvas's
// font; a word wider than width gets a line of its own.
std::vector<std::string> wrappedLines(const plat::Canvas& canvas, const std::string& text, int width);

// The application's tooltip window: borderless, in the program's font, sized to its text.
class TQVhintWindow : public plat::Form {
public:
    explicit TQVhintWindow(plat::Control* owner = nullptr);
    const std::string& caption() const { return fcaption; }
    // Stores the text and resizes the window to it, keeping its position.
    void setcaption(const std::string& text);
    void ActivateHint(const plat::Rect& rect, const std::string& hint);

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    plat::Font font() const;
    std::string fcaption;
};

// Shows the hints it is handed in the window and hides it for an empty hint; made the
// application's hint window with plat::Application::setHintWindow.
plat::HintHook hintsIn(std::shared_ptr<TQVhintWindow> window);

