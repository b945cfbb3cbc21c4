// Shows a frame in an SDL window on X11 at a whole scale, the X server doing the scaling (host
// layer, the programs: on the app and every layer below).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/gdi/Geometry.h"

namespace sortaval {

// Shows a frame in an SDL window on X11 at a whole scale, the X server doing the scaling: the
// frame lies at 1 x in memory shared with the server (a pixmap of it), and each present asks
// the server to draw rectangles of it enlarged, nearest neighbour, into the window. The
// program then writes each pixel once instead of scale x scale times.
class XRenderPresenter {
public:
    // A presenter for the window, with a shared frame of width x height pixels; nullptr when
    // the window is not an X11 one, the server lacks what it needs (the RENDER extension,
    // shared memory, a 24-bit window), setting it up fails with an X error, or
    // SORTAVAL_SERVER_SCALING is "0". Where the server shares no pixmaps, or with
    // SORTAVAL_SERVER_SCALING "put", each present first puts the rectangles into a pixmap of
    // the server's.
    static std::unique_ptr<XRenderPresenter> Create(SDL_Window* window, int width, int height);
    ~XRenderPresenter();
    XRenderPresenter(const XRenderPresenter&) = delete;
    XRenderPresenter& operator=(const XRenderPresenter&) = delete;

    // The shared frame, 0x00RRGGBB, rows Stride() pixels apart.
    std::uint32_t* Pixels() const;
    int Stride() const;

    // What becomes of the window around the picture: left as it is, or made black.
    enum class Around { Kept, Cleared };
    // Shows the rectangles of the shared frame (in frame pixels) scale times their size, the
    // frame's top-left corner at offset in the window; with Around::Cleared, the window of
    // windowWidth x windowHeight pixels is black around the picture. Returns when the server
    // has drawn them. False when the server refused (an X error): the presenter is then of no
    // more use, and the window's pixels are undefined.
    bool Present(std::span<const plat::Rect> rects, int scale, plat::Point offset, Around around,
                 int windowWidth, int windowHeight);

    struct Server;

private:
    explicit XRenderPresenter(std::unique_ptr<Server> server);
    std::unique_ptr<Server> server_;
};

}  // namespace sortaval
