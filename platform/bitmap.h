#pragma once
// A 32-bit device-independent bitmap. Colours are Windows colour values: red in the low byte.
#include <memory>

#include "platform/object.h"

namespace plat {

class Bitmap : public Object {
public:
    Bitmap(int width = 0, int height = 0);
    ~Bitmap() override;
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);

    int width() const;
    int height() const;
    void setSize(int width, int height);
    int pixel(int x, int y) const;
    void setPixel(int x, int y, int colour);
    void fill(int colour);

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
