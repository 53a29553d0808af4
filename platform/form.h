#pragma once
// A top-level window built in code.
#include "platform/control.h"

namespace plat {

class Form : public Control {
public:
    explicit Form(Control* owner = nullptr);
    void show();
    void close();

    // No frame, above other windows.
    void setBorderless(bool stayOnTop);
    // Shows the form modally until a modal result is set or it is closed; returns the result.
    virtual int ShowModal();
    int modalResult() const { return modalResult_; }
    // A result other than 0 closes a modal form.
    void setModalResult(int result);

private:
    int modalResult_ = 0;
};

}  // namespace plat
