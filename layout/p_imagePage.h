#pragma once
// The image size page (TimagePage): before the map view or the page is saved as an image, a
// thumbnail of the picture with its width in pixels to type, the height that keeps its
// proportions and the uncompressed size (the arithmetic is p_imageSize's). On OK it makes
// the empty 24-bit target bitmap of that size and has the owner draw into it (onDraw).
#include <functional>
#include <memory>

#include "foundation/i_base_control.h"
#include "layout/p_imageSize.h"

class TQVdlg;
class Tedit;
namespace plat {
class Bitmap;
}

class TimagePage : public TqvControl {
public:
    // 700 × 300 pixels.
    explicit TimagePage(plat::Control* aowner = nullptr);
    ~TimagePage() override;

    void setSourcebm(const plat::Bitmap* source) { sbm = source; }
    const plat::Bitmap* sourcebm() const { return sbm; }
    // After a confirmed execute; the page's.
    plat::Bitmap* targetbm() const { return tbm.get(); }
    // False at once without a source; true for OK, the target made and drawn.
    bool execute();
    void doClick(TObject* sender);
    // The dialog's pre-show: the thumbnail, the first size and the page's height.
    void doPreShow(TObject* sender);

    Tedit* widedit;
    TimageSizeRules size;
    TQVdlg* dlg = nullptr;  // while execute runs
    std::function<void(plat::Bitmap& target)> onDraw;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    const plat::Bitmap* sbm = nullptr;
    std::unique_ptr<plat::Bitmap> tbm;
    std::unique_ptr<plat::Bitmap> minibm;
};
