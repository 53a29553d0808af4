#pragma once
// The splash window `Tsplash` (global `splash`): a white borderless panel a fifth down the
// screen. Before `os` exists it is only the 32 × 32 logo where the full panel's logo will
// stand; refresh() with `os` gives it the full panel (frame, logo, word-mark, product line,
// web address and "Loading..."). Its bounds are worked out by splashBounds, which draws nothing.
#include <string>

#include "platform/form.h"
#include "platform/rect.h"

// The splash's bounds on a screen of the size given: with os, the scaled 280 × 140 panel
// (scaledWidth × scaledHeight); without, the 32 × 32 logo square.
plat::Rect splashBounds(int screenWidth, int screenHeight, bool withOs, int scaledWidth, int scaledHeight);

class Tsplash : public plat::Form {
public:
    explicit Tsplash(const std::string& appname);
    std::string appname;
    // Sizes, places and shows the splash without raising its owner, and repaints it.
    void refresh();

    static constexpr const char* webAddress = "www.quorvale.com";

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void paintLogo(plat::Canvas& canvas, const plat::Rect& box) const;
};

extern Tsplash* splash;
