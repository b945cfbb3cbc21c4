// The SDL host presenting the frame: in the window's own pixels at scale 1, by the scaled copies
// (ScaledCopy.cpp) at 2 and on the full screen, or enlarged by the X server through
// XRenderPresenter at the larger scales; what is lost when the window changes is composed
// again. Host layer; the window itself and its events are in SdlHost.cpp.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "host/ScaledCopy.h"
#include "host/SdlHost.h"

namespace sortaval {

namespace {

// Pixels laid out as the frame's, 0x00RRGGBB.
bool Direct(const SDL_Surface* target) {
    return target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
           target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF;
}

// From this scale up the X server enlarges the picture, where it can: the program then writes
// each pixel once, and the server, which copies every pixel into the window anyway, writes the
// enlarged ones. At scale 2 a press measured no faster so (the server's scaled drawing of the
// button costs what widening it here saves), and the program widens.
constexpr int kServerScaleFrom = 3;

}  // namespace

// At scale 1, in a window, the window's own pixels when they are laid out as the frame: the
// desktop composes into them and a present copies nothing.
std::uint32_t* SdlHost::FrameMemory(int width, int height, int& stride) {
    lent_ = nullptr;
    if (!window_) return nullptr;
    if (ServerScales()) {
        if (width != plat::kScreenWidth || height != plat::kScreenHeight) return nullptr;
        // The window's own pixels are not lent: none of them can be lost.
        lost_ = false;
        lent_ = server_->Pixels();
        stride = server_->Stride();
        return lent_;
    }
    if (lost_) {
        // The window's pixels were made again, maybe at the same address: the desktop
        // composes into its own memory once, and then the whole screen into the new pixels.
        lost_ = false;
        return nullptr;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return nullptr;
    Layout(target->w, target->h);
    if (shownScale_ != 1 || offset_.x != 0 || offset_.y != 0 || target->w != width ||
        target->h != height || !Direct(target) || SDL_MUSTLOCK(target) || target->pitch % 4 != 0)
        return nullptr;
    lent_ = static_cast<std::uint32_t*>(target->pixels);
    stride = target->pitch / 4;
    return lent_;
}

// Copies the damaged rectangles, scaled by the whole factor, into the window's surface and
// updates those parts of the window alone; after a change of layout, all of it. A frame
// composed into the window's own pixels is only updated.
void SdlHost::Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) {
    if (!window_ && !CreateWindow()) {
        failed_ = true;
        return;
    }
    last_ = &frame;
    const bool inServer = server_ && frame.Height() > 0 && frame.Row(0) == server_->Pixels();
    if (ServerScales()) {
        PresentByServer(frame, damaged, inServer);
        return;
    }
    const bool lentFrame = !inServer && lent_ && frame.Height() > 0 && frame.Row(0) == lent_;
    // SDL's reason, not one left over from an earlier call.
    SDL_ClearError();
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        NoWindowSurface();
        return;
    }
    if (lentFrame && (target->pixels != lent_ || lost_)) {
        // The window's pixels the frame lies in went with a change of size: composed again.
        lent_ = nullptr;
        lost_ = false;
        if (recompose) recompose();
        return;
    }
    Layout(target->w, target->h);
    const plat::Rect whole = frame.Bounds();
    const bool everything = clearTarget_;
    if (everything) damaged = {&whole, 1};
    std::array<SDL_Rect, plat::DamageRegion::kMaxRects> updates;
    int count = 0;
    if (lentFrame) {
        clearTarget_ = false;
        for (const plat::Rect& d : damaged) {
            const plat::Rect r = d.Intersect(whole);
            if (!r.Empty() && count < static_cast<int>(updates.size()))
                updates[count++] = SDL_Rect{r.left, r.top, r.Width(), r.Height()};
        }
    } else {
        SDL_LockSurface(target);
        if (clearTarget_) {
            // Full screen: black around the picture.
            for (int y = 0; y < target->h; ++y)
                std::memset(static_cast<std::uint8_t*>(target->pixels) +
                                static_cast<std::size_t>(y) * target->pitch,
                            0, static_cast<std::size_t>(target->w) * target->format->BytesPerPixel);
            clearTarget_ = false;
        }
        const int f = shownScale_;
        const plat::Rect shown{0, 0, std::clamp((target->w - offset_.x) / f, 0, frame.Width()),
                               std::clamp((target->h - offset_.y) / f, 0, frame.Height())};
        for (const plat::Rect& d : damaged) {
            const plat::Rect r = d.Intersect(shown);
            if (r.Empty()) continue;
            CopyScaled(frame, r, target);
            if (count < static_cast<int>(updates.size()))
                updates[count++] = SDL_Rect{offset_.x + r.left * f, offset_.y + r.top * f,
                                            r.Width() * f, r.Height() * f};
        }
        SDL_UnlockSurface(target);
    }
    if (everything || count == static_cast<int>(updates.size()))
        SDL_UpdateWindowSurface(window_);
    else if (count > 0)
        SDL_UpdateWindowSurfaceRects(window_, updates.data(), count);
}

// A window that shows nothing while the program runs, holding the store, is worse than none:
// the program ends, saying which video driver gave no surface to draw in and why.
void SdlHost::NoWindowSurface() {
    if (failed_) return;
    failed_ = true;
    const char* reason = SDL_GetError();
    std::cerr << "sortaval: cannot draw in the window (video driver " << driver_
              << "): " << (reason && *reason ? reason : "it gives no window surface") << "\n";
}

// Whether the X server enlarges the picture at the scale it is shown at now, the layout taken
// from the window's size. The server's part is set up when it is first wanted.
bool SdlHost::ServerScales() {
    if (!window_ || serverRefused_) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Layout(width, height);
    if (shownScale_ < kServerScaleFrom) return false;
    if (!server_) {
        server_ = XRenderPresenter::Create(window_, plat::kScreenWidth, plat::kScreenHeight);
        serverRefused_ = !server_;
    }
    return server_ != nullptr;
}

// The damaged rectangles drawn by the X server, enlarged, from the shared frame: a frame the
// desktop composed elsewhere is copied into it first, at 1 x.
void SdlHost::PresentByServer(const plat::Surface& frame, std::span<const plat::Rect> damaged,
                              bool inServer) {
    if (!inServer && lent_ && frame.Height() > 0 && frame.Row(0) == lent_) {
        // The frame lies in the window's pixels of a scale before: composed again.
        lent_ = nullptr;
        lost_ = false;
        if (recompose) recompose();
        return;
    }
    const plat::Rect whole = frame.Bounds();
    const bool everything = clearTarget_;
    if (everything) damaged = {&whole, 1};
    const int f = shownScale_;
    const plat::Rect shown{0, 0, std::clamp((targetWidth_ - offset_.x) / f, 0, frame.Width()),
                           std::clamp((targetHeight_ - offset_.y) / f, 0, frame.Height())};
    std::array<plat::Rect, plat::DamageRegion::kMaxRects> rects;
    std::size_t count = 0;
    for (const plat::Rect& d : damaged) {
        const plat::Rect r = d.Intersect(shown);
        if (r.Empty()) continue;
        if (count == rects.size()) {
            rects[0] = shown;
            count = 1;
            break;
        }
        rects[count++] = r;
    }
    if (!inServer) {
        std::uint32_t* pixels = server_->Pixels();
        const int stride = server_->Stride();
        for (std::size_t i = 0; i < count; ++i) {
            const plat::Rect r =
                rects[i].Intersect({0, 0, plat::kScreenWidth, plat::kScreenHeight});
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(pixels + static_cast<std::size_t>(y) * stride + r.left,
                            frame.Row(y) + r.left, static_cast<std::size_t>(r.Width()) * 4);
        }
    }
    using Around = XRenderPresenter::Around;
    if (server_->Present({rects.data(), count}, f, offset_,
                         everything ? Around::Cleared : Around::Kept, targetWidth_,
                         targetHeight_)) {
        clearTarget_ = false;
        return;
    }
    // The server refused: the program widens the picture itself from now on, into the window
    // surface. The shared frame stays until the desktop composes elsewhere.
    refusedServer_ = std::move(server_);
    serverRefused_ = true;
    clearTarget_ = true;
    lent_ = nullptr;
    if (!inServer) {
        Present(frame, {&whole, 1});
    } else if (recompose) {
        recompose();
    }
}

void SdlHost::PresentWhole() {
    if (!last_) return;
    const plat::Rect whole = last_->Bounds();
    Present(*last_, {&whole, 1});
}

void SdlHost::CopyScaled(const plat::Surface& frame, plat::Rect r, SDL_Surface* target) const {
    PixelTarget pixels;
    pixels.pixels = static_cast<std::uint8_t*>(target->pixels);
    pixels.pitch = target->pitch;
    pixels.sameLayout = Direct(target);
    pixels.context = target->format;
    pixels.map = [](std::uint32_t p, const void* format) {
        return SDL_MapRGB(static_cast<const SDL_PixelFormat*>(format), (p >> 16) & 0xFF,
                          (p >> 8) & 0xFF, p & 0xFF);
    };
    sortaval::CopyScaled(frame, r, shownScale_, offset_, pixels);
}

}  // namespace sortaval
