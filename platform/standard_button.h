#pragma once
// The toolkit's own push button, drawn into bitmaps: the yardstick that the program's
// owner-drawn button is measured against.
#include <memory>
#include <string>

namespace plat {

class Bitmap;

class StandardPushButton {
public:
    StandardPushButton(int width, int height, const std::string& caption);
    ~StandardPushButton();
    StandardPushButton(const StandardPushButton&) = delete;
    StandardPushButton& operator=(const StandardPushButton&) = delete;
    // Paints the button at the bitmap's top left.
    void renderTo(Bitmap& bitmap) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
