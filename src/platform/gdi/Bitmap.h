// A device-independent picture in 0x00BBGGRR colours, as loaded from a resource (platform layer,
// drawing: below the window system).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gdi/Geometry.h"

namespace plat {

// A device-independent picture in 0x00BBGGRR colours, as loaded from a resource.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // row-major, top row first
    Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace plat
