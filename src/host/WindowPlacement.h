// The placement of the host's window (host layer, used by SdlHost, needing no SDL): the
// largest whole scale that fits a display, whether a window lies wholly on one display, and
// where the picture lies at which scale in a window or on the full screen.
#pragma once
#include <span>

#include "platform/gdi/Geometry.h"

namespace sortaval {

// The largest whole scale of the 640 x 480 picture whose window fits a display's usable area
// (with room for a caption above it), at least 1.
int LargestScaleIn(int usableWidth, int usableHeight);

// Whether a window at (x, y) of that size lies wholly on one of the displays.
bool OnOneDisplay(plat::Rect window, std::span<const plat::Rect> displays);

// Where the 640 x 480 picture lies in a target (a window, or the full screen): its top-left
// corner and the whole scale it is shown at.
struct PictureLayout {
    plat::Point offset{};
    int scale = 1;
};
// What the picture is shown in: a window, or the full screen.
enum class Target { Window, FullScreen };
// In a window, the window's own scale; on the full screen the largest whole one that fits,
// centred on black.
PictureLayout LayoutPicture(int width, int height, int windowScale, Target target);

}  // namespace sortaval
