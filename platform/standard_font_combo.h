#pragma once
// The toolkit's own font combo box, its list drawn into a bitmap: the yardstick that the
// program's font combo is measured against.
namespace plat {

class Bitmap;

// Makes a new font combo of the width, opens its list and paints every item through the
// combo's own item painter into the bitmap, one row below the other, starting again at the
// top when the bitmap is full; closes the list and gives the number of items.
int standardFontComboFirstDropDown(Bitmap& bitmap, int width);

}  // namespace plat
