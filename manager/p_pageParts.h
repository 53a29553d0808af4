#pragma once
// What the Project manager's pages share: the page's face filled in the dialog colour with the
// interface font ready for text, the option buttons drawn as radios, and the items of their
// owner-drawn lists.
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
// An owner-drawn item: on light grey when disabled, the selection colour when selected, else
// white; its text indent pixels in, vertically centred, white when selected and enabled, else
// in its colour.
void drawPageItem(plat::Canvas& canvas, const plat::Rect& rect, const std::string& text, TColor colour, int indent,
                  bool enabled, bool selected);
