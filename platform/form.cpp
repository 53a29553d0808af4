#include "platform/form.h"

namespace plat {

Form::Form(Control* owner) : Control(TopLevel{}, owner) {}

void Form::show() { setVisible(true); }

void Form::close() { setVisible(false); }

void Form::setBorderless(bool stayOnTop) { setWindowStyle(true, stayOnTop); }

int Form::ShowModal() {
    modalResult_ = 0;
    runModal();
    return modalResult_;
}

void Form::setModalResult(int result) {
    modalResult_ = result;
    if (result != 0) close();
}

}  // namespace plat
