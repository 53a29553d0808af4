#pragma once
// A picture that draws itself onto a canvas at its own size: bitmaps, later metafiles.
#include "platform/object.h"

namespace plat {

class Canvas;

class Graphic : public Object {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws the whole picture with its top-left at (x, y).
    virtual void draw(Canvas& canvas, int x, int y) const = 0;
};

}  // namespace plat
