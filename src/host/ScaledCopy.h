// The scaled copies of the host (host layer, used by SdlHost, needing no SDL): the 640 x 480
// frame copied into a window's pixels at a whole scale, each pixel a square of scale x scale,
// the fastest way found for each scale.
#pragma once
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

namespace sortaval {

// Pixels to copy into: rows pitch bytes apart, 4 bytes a pixel.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    // Laid out as the frame's pixels (0x00RRGGBB); otherwise each pixel goes through map.
    bool sameLayout = true;
    std::uint32_t (*map)(std::uint32_t pixel, const void* context) = nullptr;
    const void* context = nullptr;
};

// Copies rectangle r of frame (frame pixels) into target, enlarged scale times, the frame's
// top-left at offset (target pixels); the rectangle must lie inside what the target shows.
void CopyScaled(const plat::Surface& frame, plat::Rect r, int scale, plat::Point offset,
                const PixelTarget& target);

}  // namespace sortaval
