// Shows a frame in an SDL window on X11 at a whole scale, the X server doing the scaling (host
// layer, the programs: on the app and every layer below).
#include "host/XRenderPresenter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sortaval {

namespace {

// X errors are reported asynchronously, to one handler of the whole process. While the
// presenter talks to the server this handler notes the errors of its own requests (during
// set-up every error: a core request may fail there too) and passes the others on to the
// handler before.
XErrorHandler previousHandler = nullptr;
bool failed = false;
bool catchAll = false;
int renderOpcode = -1;
int shmOpcode = -1;

int NoteError(Display* display, XErrorEvent* e) {
    if (catchAll || e->request_code == renderOpcode || e->request_code == shmOpcode) {
        failed = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, e) : 0;
}

// Which errors a Watch notes: every error (while setting up or tearing down), or those of the
// RENDER and MIT-SHM requests only (while presenting).
enum class Noted { Every, Scaling };

// Notes the errors of the requests made while it lives, up to the sync at its end.
class Watch {
public:
    Watch(Display* display, Noted noted) : display_(display) {
        catchAll = noted == Noted::Every;
        failed = false;
        previousHandler = XSetErrorHandler(NoteError);
    }
    ~Watch() {
        XSetErrorHandler(previousHandler);
        catchAll = false;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // Waits until the server has carried out every request; false when one failed.
    bool Sync() {
        XSync(display_, False);
        return !failed;
    }

private:
    Display* display_;
};

// SORTAVAL_SERVER_SCALING: "0", the program widens the picture itself; "put", the frame is put
// into a pixmap of the server's at each present, as where the server shares no pixmaps.
const char* ServerScalingSetting() {
    const char* setting = std::getenv("SORTAVAL_SERVER_SCALING");
    return setting ? setting : "";
}

// Whether the server lays out depth-24 pixmaps as the frame is: 32 bits a pixel in the
// program's own byte order.
bool FrameLayout(Display* display) {
    const bool little = std::endian::native == std::endian::little;
    if ((ImageByteOrder(display) == LSBFirst) != little) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; formats && i < count; ++i)
        if (formats[i].depth == 24) found = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return found;
}

XFixed Fixed(double value) {
    return XDoubleToFixed(value);
}

}  // namespace

struct XRenderPresenter::Server {
    Display* display = nullptr;
    Window window = 0;
    int width = 0;
    int height = 0;
    XShmSegmentInfo segment{};
    bool attached = false;
    Pixmap pixmap = 0;
    // Without shared pixmaps: the frame's rectangles are put into the pixmap first.
    XImage* image = nullptr;
    GC gc = nullptr;
    Picture source = 0;
    Picture target = 0;
    int scale = 0;
    bool usable = true;

    ~Server() {
        if (display) {
            Watch watch(display, Noted::Every);
            if (target) XRenderFreePicture(display, target);
            if (source) XRenderFreePicture(display, source);
            if (gc) XFreeGC(display, gc);
            if (pixmap) XFreePixmap(display, pixmap);
            if (attached) XShmDetach(display, &segment);
            watch.Sync();
        }
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        if (segment.shmaddr) shmdt(segment.shmaddr);
    }

    bool SetUp(const SDL_SysWMinfo& info) {
        display = info.info.x11.display;
        window = info.info.x11.window;
        int event = 0, error = 0, major = 0, minor = 0;
        Bool sharedPixmaps = False;
        if (!XRenderQueryExtension(display, &event, &error) ||
            !XShmQueryVersion(display, &major, &minor, &sharedPixmaps) || !FrameLayout(display))
            return false;
        if (!XQueryExtension(display, "RENDER", &renderOpcode, &event, &error) ||
            !XQueryExtension(display, "MIT-SHM", &shmOpcode, &event, &error))
            return false;
        Watch watch(display, Noted::Every);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual) return false;
        // The window's pixels as the program's own widening writes them, so that both show
        // the same.
        const Visual* visual = attributes.visual;
        if (attributes.depth != 24 ||
            (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
            visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
            visual->blue_mask != 0xFF)
            return false;
        XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, attributes.visual);
        XRenderPictFormat* frameFormat = XRenderFindStandardFormat(display, PictStandardRGB24);
        if (!windowFormat || !frameFormat) return false;

        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        void* address = shmat(segment.shmid, nullptr, 0);
        // shmat's failure is the address -1.
        if (reinterpret_cast<std::intptr_t>(address) == -1) {
            shmctl(segment.shmid, IPC_RMID, nullptr);
            return false;
        }
        segment.shmaddr = static_cast<char*>(address);
        // A shared pixmap may be drawn into, so the server attaches it writable.
        segment.readOnly = False;
        attached = XShmAttach(display, &segment) != 0;
        const bool synced = watch.Sync();
        // Gone as soon as both sides let go of it, however the program ends.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached || !synced) return false;

        if (sharedPixmaps && XShmPixmapFormat(display) == ZPixmap &&
            std::strcmp(ServerScalingSetting(), "put") != 0) {
            pixmap =
                XShmCreatePixmap(display, window, segment.shmaddr, &segment, width, height, 24);
        } else {
            image = XShmCreateImage(display, attributes.visual, 24, ZPixmap, segment.shmaddr,
                                    &segment, width, height);
            if (!image) return false;
            pixmap = XCreatePixmap(display, window, width, height, 24);
            gc = XCreateGC(display, pixmap, 0, nullptr);
        }
        source = XRenderCreatePicture(display, pixmap, frameFormat, 0, nullptr);
        XRenderSetPictureFilter(display, source, FilterNearest, nullptr, 0);
        target = XRenderCreatePicture(display, window, windowFormat, 0, nullptr);
        return watch.Sync();
    }

    void Scale(int f) {
        if (f == scale) return;
        scale = f;
        // Maps the window's pixels to the frame's: 1 / f is exact in 16.16 fixed point for
        // f = 2 and 4, and near enough for the others that every pixel's centre lands in the
        // right frame pixel.
        XTransform transform{};
        transform.matrix[0][0] = Fixed(1.0 / f);
        transform.matrix[1][1] = Fixed(1.0 / f);
        transform.matrix[2][2] = Fixed(1.0);
        XRenderSetPictureTransform(display, source, &transform);
    }

    void Clear(plat::Rect picture, int windowWidth, int windowHeight) {
        const XRenderColor black{0, 0, 0, 0xFFFF};
        const std::array<plat::Rect, 4> bands{
            plat::Rect{0, 0, windowWidth, picture.top},
            plat::Rect{0, picture.bottom, windowWidth, windowHeight},
            plat::Rect{0, picture.top, picture.left, picture.bottom},
            plat::Rect{picture.right, picture.top, windowWidth, picture.bottom}};
        for (const plat::Rect& b : bands)
            if (!b.Empty())
                XRenderFillRectangle(display, PictOpSrc, target, &black, b.left, b.top,
                                     static_cast<unsigned>(b.Width()),
                                     static_cast<unsigned>(b.Height()));
    }
};

XRenderPresenter::XRenderPresenter(std::unique_ptr<Server> server) : server_(std::move(server)) {}

XRenderPresenter::~XRenderPresenter() = default;

std::unique_ptr<XRenderPresenter> XRenderPresenter::Create(SDL_Window* window, int width,
                                                           int height) {
    if (!window || width <= 0 || height <= 0 || std::strcmp(ServerScalingSetting(), "0") == 0)
        return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto server = std::make_unique<Server>();
    server->width = width;
    server->height = height;
    if (!server->SetUp(info)) return nullptr;
    return std::unique_ptr<XRenderPresenter>(new XRenderPresenter(std::move(server)));
}

std::uint32_t* XRenderPresenter::Pixels() const {
    return reinterpret_cast<std::uint32_t*>(server_->segment.shmaddr);
}

int XRenderPresenter::Stride() const {
    return server_->width;
}

bool XRenderPresenter::Present(std::span<const plat::Rect> rects, int scale, plat::Point offset,
                               Around around, int windowWidth, int windowHeight) {
    Server& s = *server_;
    if (!s.usable) return false;
    Watch watch(s.display, Noted::Scaling);
    s.Scale(scale);
    if (around == Around::Cleared)
        s.Clear({offset.x, offset.y, offset.x + s.width * scale, offset.y + s.height * scale},
                windowWidth, windowHeight);
    for (const plat::Rect& r : rects) {
        if (s.image)
            XShmPutImage(s.display, s.pixmap, s.gc, s.image, r.left, r.top, r.left, r.top,
                         static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                         False);
        XRenderComposite(s.display, PictOpSrc, s.source, 0, s.target, r.left * scale, r.top * scale,
                         0, 0, offset.x + r.left * scale, offset.y + r.top * scale,
                         static_cast<unsigned>(r.Width() * scale),
                         static_cast<unsigned>(r.Height() * scale));
    }
    // The frame may be written again once the server has read it.
    s.usable = watch.Sync();
    return s.usable;
}

}  // namespace sortaval
