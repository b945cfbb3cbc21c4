// A pointer position as the desktop gets it: clamped to the 640 x 480 screen (host layer, the
// programs: on the app and every layer below).
#pragma once
#include <algorithm>

#include "platform/user/Desktop.h"

namespace sortaval {

// A pointer position as the desktop gets it: on the screen. A captured mouse dragged past the
// window's edge, or a script, may give any coordinates; the desktop's arithmetic on them (a
// window dragged by its caption, distances to a press) then stays far from overflowing.
inline plat::Point ClampToScreen(plat::Point p) {
    return {std::clamp(p.x, 0, plat::kScreenWidth - 1),
            std::clamp(p.y, 0, plat::kScreenHeight - 1)};
}

}  // namespace sortaval
