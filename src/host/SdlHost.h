// The desktop in an SDL2 window (SdlHost.cpp the window and its events, SdlPresent.cpp presenting)
// (host layer, the programs: on the app and every layer below).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/SdlInput.h"
#include "host/Settings.h"
#include "host/WaylandActivation.h"
#include "host/XRenderPresenter.h"
#include "platform/user/Desktop.h"

namespace sortaval {

// The desktop in an SDL2 window. The 640 x 480 desktop is shown at a whole scale (the largest
// that fits the display, or the one asked for), with crisp nearest-neighbour pixels; on the
// full screen at the largest that fits, centred on black. The window is made at the first
// present, never partly off the screen.
class SdlHost : public plat::Host {
public:
    SdlHost() = default;
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the video system; false with the message on standard error when there is no
    // display to show a window on.
    bool Init();
    // From any thread: show the window (restored if minimised) in front of the others; on
    // Wayland with the xdg-activation token of the start that asks, where it has one.
    void RequestRaise(std::string activationToken = {});
    // From any thread: ask the front window to close, as the window manager's close does.
    void RequestClose();
    // Drops the requests to close not yet read, so that they reach no later window.
    void ForgetCloseRequests();
    // Whether the window could not be made or drawn in.
    bool Failed() const { return failed_; }

    // The largest whole scale whose window fits the display it opens on (with room for a
    // caption above it), at least 1; 0 when the display's size is unknown. After Init.
    int LargestScale() const;
    // Where and how large the window opens: the scale (0: the largest that fits; one that does
    // not fit becomes the largest that does) and the top-left corner (centred when there is
    // none, or when the window would not lie wholly on one display there; on Wayland the
    // compositor places it). Before the first present.
    void Place(int scale, std::optional<WindowSettings::Position> position);
    // Whether a window was made.
    bool WindowMade() const { return window_ != nullptr; }
    // The window's top-left corner on the desktop (of its frame, under a window manager), as
    // it was last shown in a window (not on the full screen); on Wayland, which tells no
    // client where its window is, the corner given to Place, unchanged.
    std::optional<WindowSettings::Position> WindowPosition() const;

    // Called each time before the program waits for input, when all it had to do is done.
    void SetBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    // Where the desktop's pixel (0, 0) shows: on the display and in the window; and the scale.
    plat::Point DesktopOnScreen() const;
    plat::Point DesktopInWindow() const { return offset_; }
    int ShownScale() const { return shownScale_; }

    bool WaitInput(plat::InputEvent& event) override;
    // From any thread: a user event that ends the wait for input.
    void Wake() override;
    std::uint32_t* FrameMemory(int width, int height, int& stride) override;
    void Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) override;
    void ToggleFullScreen() override;
    bool SavePicture(const plat::Surface& frame, const std::string& path,
                     std::string& error) override;
    bool Minimize() override;
    void SetTitle(const char* title) override;

private:
    void PresentWhole();
    bool ServerScales();
    void PresentByServer(const plat::Surface& frame, std::span<const plat::Rect> damaged,
                         bool inServer);
    void CopyScaled(const plat::Surface& frame, plat::Rect r, SDL_Surface* target) const;
    void NoWindowSurface();
    bool CreateWindow();
    int DisplayOf(std::optional<WindowSettings::Position> position) const;
    WindowSettings::Position FramePosition(int x, int y) const;
    bool OnOneDisplay(WindowSettings::Position at, int width, int height) const;
    void Layout(int width, int height);
    void Raise();
    bool ActivateOnWayland(const std::string& token);
    bool Translate(const SDL_Event& e, plat::InputEvent& out);
    void WindowEvent(const SDL_WindowEvent& e);

    SDL_Window* window_ = nullptr;
    SDL_Surface* icon_ = nullptr;
    std::vector<std::uint32_t> iconPixels_;
    const plat::Surface* last_ = nullptr;
    // The pixels the desktop composes into: the window's own, or the frame the server shares.
    std::uint32_t* lent_ = nullptr;
    bool lost_ = false;  // since lent, the window's size changed
    // On X11, at the larger scales: the server enlarges the frame it shares. One that failed is
    // kept until the end, as the desktop may still compose into its frame.
    std::unique_ptr<XRenderPresenter> server_;
    std::unique_ptr<XRenderPresenter> refusedServer_;
    bool serverRefused_ = false;  // not to be had, or failed
    std::string title_;
    int requestedScale_ = 0;                            // 0: the largest that fits
    std::optional<WindowSettings::Position> position_;  // in a window, last shown
    int scale_ = 1;                                     // in a window
    int shownScale_ = 1;                                // now, in a window or on the full screen
    plat::Point offset_{};
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool clearTarget_ = true;
    bool fullScreen_ = false;
    std::string driver_;        // SDL's video driver
    bool placesWindow_ = true;  // the program places its window (not on Wayland)
    std::mutex tokenMutex_;
    std::string activationToken_;  // of the last request to raise, until the raise
    WaylandActivation activation_;
    Uint32 raiseEvent_ = static_cast<Uint32>(-1);
    Uint32 closeEvent_ = static_cast<Uint32>(-1);
    Uint32 wakeEvent_ = static_cast<Uint32>(-1);
    bool initialised_ = false;
    bool failed_ = false;
    SdlInput input_;
    std::function<void()> beforeWait_;
};

}  // namespace sortaval
