#pragma once
// The image side of "Convert projection" (TllImageConvert): a georeferenced image read as a
// 24-bit bitmap with its lower-left corner and units a pixel, re-projected by TLLbits between
// the systems of the dialog's state (TllConvert) and saved with its new place.
//
// Rules:
// - The source system comes from the image's extent and the first conversion keeps it on
//   both sides; when that conversion cannot work out a target extent, both systems become
//   "epsg,32601" and the conversion is tried once more, the panels then showing that system.
// - Without a converted image nothing is saved.
#include <memory>
#include <string>

#include "platform/bitmap.h"

class TllConvert;
class TLLbits;

class TllImageConvert {
public:
    explicit TllImageConvert(TllConvert& state);
    ~TllImageConvert();
    TllImageConvert(const TllImageConvert&) = delete;
    TllImageConvert& operator=(const TllImageConvert&) = delete;

    // Reads the image and makes its first conversion; false, after the message, when it
    // cannot be read.
    bool open(const std::string& file);
    // Re-projects with the state's current systems; false when no target extent is found.
    bool convert();
    // Writes the converted image with its world reference; false, after the message, when
    // there is none or the write fails.
    bool save(const std::string& file);
    plat::Bitmap* target() const;
    const TLLbits* converter() const { return bits.get(); }
    void clear();

private:
    TllConvert& state_;
    plat::Bitmap bm;
    std::unique_ptr<TLLbits> bits;
};
