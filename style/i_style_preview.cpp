// The previews of style records.
#include "style/i_style_preview.h"

#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "style/i_style.h"
#include "style/i_styledef.h"

namespace {

bool hasPreview(int obType) { return obType == 6 || obType == 2 || obType == 1 || obType == 20; }

constexpr int kPreviewWidth = 140;
constexpr int kPreviewHeight = 50;

}  // namespace

void UpdatePreview(Tstylerec& sr) {
    // A record of another type or without a style set keeps whatever preview it has.
    if (!hasPreview(sr.obType) || !sr.fssr) return;
    // A bitmap preview already there is redrawn in place; none, or one of another class, is
    // replaced by a new one.
    auto* preview = dynamic_cast<TstylePreviewBitmap*>(sr.fpreview.get());
    if (!preview) {
        sr.fpreview = std::make_unique<TstylePreviewBitmap>();
        preview = static_cast<TstylePreviewBitmap*>(sr.fpreview.get());
    }
    plat::Bitmap& bitmap = preview->bitmap;
    bitmap.setPixelFormat(plat::PixelFormat::pf24bit);
    // Null stands for the default style here, and goes back to setStyleDef at the end in that
    // case.
    Tstyledef* before = styleman->isDefaultStyleDef() ? nullptr : &styleman->styleDef();
    {
        Tstyledef style;
        style.ssr = sr.fssr;
        sr.fssr->apply(sr, style);
        // For a polygon the bitmap is 50 + 2 * 8 = 66 high and the patch fills (8, 8) to (132,
        // 58); other types get the full 140 by 50.
        const int margin = sr.obType == 6 ? 8 : 0;
        bitmap.setSize(kPreviewWidth, kPreviewHeight + 2 * margin);
        bitmap.fill(0xFFFFFF);
        plat::Canvas canvas(bitmap);
        styleman->Patch(canvas, {margin, margin, kPreviewWidth - margin, kPreviewHeight + margin}, os->getppmm());
    }
    styleman->setStyleDef(before);
}

plat::Bitmap* getPreview(Tstylerec& sr) {
    if (!sr.fpreview) UpdatePreview(sr);
    auto* preview = dynamic_cast<TstylePreviewBitmap*>(sr.fpreview.get());
    return preview ? &preview->bitmap : nullptr;
}
