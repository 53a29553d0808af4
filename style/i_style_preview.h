#pragma once
// Previews of style records: a bitmap cached on the record until its lines change, 140
// pixels wide, 24 bits a pixel, 66 pixels high for polygons and 50 for lines, points and
// text; other types have none. It shows the style's patch on white, polygons inset by 8 pixels.
#include <memory>

#include "platform/bitmap.h"
#include "style/i_styleset.h"

class TstylePreviewBitmap : public TstylePreview {
public:
    std::unique_ptr<TstylePreview> clone() const override { return std::make_unique<TstylePreviewBitmap>(*this); }
    plat::Bitmap bitmap;
};

// Draws the record's preview; the current style is the one before.
void UpdatePreview(Tstylerec& sr);
// The record's preview, drawn first when it has none; none for a type without previews.
plat::Bitmap* getPreview(Tstylerec& sr);
// Draws the preview again.
inline void refreshPreview(Tstylerec& sr) { UpdatePreview(sr); }
