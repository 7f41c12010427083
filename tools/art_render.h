#pragma once
// Paints one job into its pixels: each frame of a strip on its own canvas,
// laid left to right in one row.
#include "platform/pixmap.h"
#include "tools/art_catalog.h"

namespace art {

plat::Pixmap PaintJob(const PictureJob& job);

} // namespace art
