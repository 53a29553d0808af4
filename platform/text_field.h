#pragma once
// Text fields: the single-line edit and the multi-line memo. A key press reaches KeyDown
// first and then CharTyped with the character it types; a character set to 0 there is not
// typed. Focus entering and leaving calls Enter and Exit; every change of the text, typed or
// set, calls Changed; a left click calls Click. The field's colour is its background.
#include <memory>
#include <string>

#include "platform/control.h"

namespace plat {

class TextField : public Control {
public:
    ~TextField() override;

    std::string text() const;
    void setText(const std::string& text);
    int fontColour() const;
    void setFontColour(int colour);
    bool readOnly() const;
    void setReadOnly(bool value);
    // Replaces the selection, or inserts at the caret when nothing is selected, as typing does.
    void insertText(const std::string& text);
    void selectAll();
    // The selected text; empty when nothing is selected.
    std::string selectedText() const;

    NotifyEvent onChange, onEnter, onExit;

    class Native;  // the native field behind the control

protected:
    TextField(Control* parent, std::unique_ptr<Native> native);
    virtual void CharTyped(char32_t&) {}
    virtual void Changed();
    virtual void Enter();
    virtual void Exit();
    Native& native() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
};

class Edit : public TextField {
public:
    explicit Edit(Control* parent);
    // Shows every character as "*" (the text itself is kept as typed).
    void setPasswordMode(bool value);
};

// Lines wrap at the field's width; there is no horizontal scroll bar.
class Memo : public TextField {
public:
    explicit Memo(Control* parent);
    void setVerticalScrollBar(bool value);
    // The first line shown, counting wrapped lines.
    int firstVisibleLine() const;
    // Scrolls by the lines, down when positive.
    void scrollLines(int lines);
    int lineCount() const;

protected:
    // After the text was painted: what is drawn on the canvas covers it.
    virtual void PaintedOver(Canvas&) {}
    // After a paste from the clipboard went in.
    virtual void Pasted() {}

private:
    friend class TextField::Native;
};

}  // namespace plat
