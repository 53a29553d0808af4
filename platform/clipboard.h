#pragma once
// The desktop's clipboard for images: a bitmap put on it, and the image it holds.
#include "platform/bitmap.h"

namespace plat {

// Replaces the clipboard's contents with the bitmap's pixels.
void setClipboardImage(const Bitmap& bitmap);
// The clipboard's image as a 32-bit bitmap; empty (0 × 0) when it holds none.
Bitmap clipboardImage();

}  // namespace plat
