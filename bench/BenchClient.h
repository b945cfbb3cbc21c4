// The client area every screen paint is measured on: 638 x 440 pixels, light grey, with a
// device context whose origin is its top-left corner.
#pragma once
#include "gfx/Gfx.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Surface.h"

namespace bench {

constexpr int kClientWidth = 638;
constexpr int kClientHeight = 440;

struct Client {
    Client()
        : surface(kClientWidth, kClientHeight, gfx::color::lightGrey),
          dc(surface, {0, 0}, surface.Bounds()) {}
    plat::Surface surface;
    plat::DeviceContext dc;
};

}  // namespace bench
