// The placement of the host's window and of the picture in it (see WindowPlacement.h).
#include "host/WindowPlacement.h"

#include <algorithm>

#include "platform/user/Look.h"

namespace sortaval {

int LargestScaleIn(int usableWidth, int usableHeight) {
    const int fx = usableWidth / plat::look::kScreenWidth;
    // The 32 rows kept for the caption can cost a whole step: a usable height of 960 gives 928 /
    // 480 = 1, not 2.
    const int fy = (usableHeight - 32) / plat::look::kScreenHeight;
    return std::max(1, std::min(fx, fy));
}

bool OnOneDisplay(plat::Rect window, std::span<const plat::Rect> displays) {
    return std::any_of(displays.begin(), displays.end(), [&](const plat::Rect& d) {
        // A window straddling two displays fails, even if they cover it together; an empty one is
        // on none.
        return !window.Empty() && d.Intersect(window) == window;
    });
}

PictureLayout LayoutPicture(int width, int height, int windowScale, Target target) {
    PictureLayout layout;
    layout.scale = windowScale;
    if (target == Target::FullScreen)
        layout.scale = std::max(
            1, std::min(width / plat::look::kScreenWidth, height / plat::look::kScreenHeight));
    // Full screen at 1920 x 1080 gives scale 2 and offset (320, 60). A picture larger than its
    // target starts at 0, losing its right or bottom edge.
    layout.offset = {std::max(0, (width - plat::look::kScreenWidth * layout.scale) / 2),
                     std::max(0, (height - plat::look::kScreenHeight * layout.scale) / 2)};
    return layout;
}

}  // namespace sortaval
