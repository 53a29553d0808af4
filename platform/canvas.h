#pragma once
// Drawing surface of a control's paint or of a bitmap, with GDI meaning.
#include <memory>
#include <string>

#include "platform/rect.h"

namespace plat {

class Bitmap;

class Canvas {
public:
    explicit Canvas(Bitmap& bitmap);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::string fontName() const;
    void setFontName(const std::string& name);
    int fontSize() const;  // points
    void setFontSize(int points);
    int brushColour() const;
    void setBrushColour(int colour);

    // Width in pixels of the text in the current font.
    int textWidth(const std::string& text) const;

    // Fills the rectangle with the brush, inside the clip.
    void fillRect(const Rect& rect);
    // Takes the rectangle out of the clip region.
    void excludeClipRect(const Rect& rect);

    struct Impl;
    explicit Canvas(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
