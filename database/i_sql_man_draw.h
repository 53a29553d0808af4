#pragma once
// One entry of a list of columns, drawn by the owner of a list box or combo box: the column
// name, and left of it, right-aligned in silver, the label of its type.
#include "foundation/i_base_types.h"
#include "platform/canvas.h"
#include "platform/rect.h"

// Draws entry index of columns (names with their type codes as objects) in rect.
void DrawDataItem(plat::Canvas& canvas, const TStringList& columns, int index, const plat::Rect& rect);
