// The symbol manager's images: a set keeps BMP bytes, and pictures are decoded from them
// here, in the drawing tier.
#include <utility>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/bitmap.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"
#include "style/i_symbolman_bitmaps.h"

namespace {

constexpr int kBmpFormat = 0;

// The picture of the image's bytes, decoded now when missing; false (and reported) when
// they do not decode.
bool decode(TstyleImage& image) {
    if (image.picture) return true;
    TBitmapRead reader;
    reader.loadFromStream(&image.bytes);
    auto picture = std::make_shared<plat::Bitmap>();
    if (!reader.getAsBMP(*picture)) {
        reportWarning("Style image not read: " + image.name);
        return false;
    }
    image.picture = std::move(picture);
    return true;
}

}  // namespace

void installImageDecoder(TsymbolMan& man) { man.decodeImage = decode; }

plat::Bitmap* TsymbolMan::getBitmap(Tstylesetrec& ssr, const std::string& name) {
    if (const int index = ssr.imageIndex(name); index >= 0) {
        TstyleImage& image = ssr.fBitmaps[index];
        return decode(image) ? image.picture.get() : nullptr;
    }
    if (!os->FileExists(name)) return nullptr;
    auto bm = std::make_unique<plat::Bitmap>();
    TBitmapRead reader;
    if (!reader.getAsBMP(*bm, name)) {
        reportWarning("Style image not read: " + name);
        return nullptr;
    }
    plat::Bitmap* picture = bm.get();
    UpdateBitmap(ssr, name, bm);
    return picture;
}

void TsymbolMan::UpdateBitmap(Tstylesetrec& ssr, const std::string& name, std::unique_ptr<plat::Bitmap>& bm) {
    const int index = ssr.imageIndex(name);
    if (!bm) {
        if (index < 0) return;
        ssr.fBitmaps.erase(ssr.fBitmaps.begin() + index);
        ssr.bitmapschanged = true;
        return;
    }
    ssr.bitmapschanged = true;
    TstyleImage image{name, {}, std::shared_ptr<plat::Bitmap>(bm.release())};
    TBitmapRead().saveAs(*image.picture, kBmpFormat, image.bytes);
    if (index >= 0) ssr.fBitmaps[index] = std::move(image);
    else ssr.fBitmaps.push_back(std::move(image));
}
