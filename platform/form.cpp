#include "platform/form.h"

namespace plat {

Form::Form(Control* owner) : Control(TopLevel{}, owner) {}

void Form::show() { setVisible(true); }

void Form::close() { setVisible(false); }

}  // namespace plat
