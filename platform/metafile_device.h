#pragma once
// What the canvas asks of the paint device behind a metafile canvas (metafile_canvas.h);
// included by platform sources only.
class QPaintDevice;

namespace plat {

// Whether the device is a metafile page whose logical y runs up the picture.
bool paintsUpward(const QPaintDevice* device);

}  // namespace plat
