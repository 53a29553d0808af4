#pragma once
// What the Project manager's pages share: the page's face filled in the dialog colour with the
// interface font ready for text, and the option buttons drawn as radios.
#include <functional>
#include <string>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
class Control;
}  // namespace plat
class TcheckBox;

void fillManagerPage(plat::Canvas& canvas, const plat::Rect& r);
// A radio of the page, coloured as it, with the caption and its click.
TcheckBox* managerRadio(plat::Control* owner, const std::string& caption, std::function<void(TObject*)> onClick);
