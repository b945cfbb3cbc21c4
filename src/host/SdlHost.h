#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/SdlInput.h"
#include "platform/user/Desktop.h"

namespace sortaval {

// The desktop in an SDL2 window. The 640 x 480 desktop is shown at a whole scale (the largest
// that fits the display, or the one asked for), with crisp nearest-neighbour pixels; on the
// full screen at the largest that fits, centred on black. The window is made at the first
// present.
class SdlHost : public plat::Host {
public:
    // scale 0: the largest that fits the display.
    explicit SdlHost(int scale) : requestedScale_(scale) {}
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the video system; false with the message on standard error when there is no
    // display to show a window on.
    bool Init();
    // From any thread: show the window (restored if minimised) in front of the others.
    void RequestRaise();
    // Whether the window could not be made.
    bool Failed() const { return failed_; }

    bool WaitInput(plat::InputEvent& event) override;
    std::uint32_t* FrameMemory(int width, int height, int& stride) override;
    void Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) override;
    void ToggleFullScreen() override;
    bool SavePicture(const plat::Surface& frame, const std::string& path,
                     std::string& error) override;
    bool Minimize() override;
    void SetTitle(const char* title) override;

private:
    void PresentWhole();
    void CopyScaled(const plat::Surface& frame, plat::Rect r, SDL_Surface* target) const;
    bool CreateWindow();
    void Layout(int width, int height);
    void Raise();
    bool Translate(const SDL_Event& e, plat::InputEvent& out);
    void WindowEvent(const SDL_WindowEvent& e);

    SDL_Window* window_ = nullptr;
    SDL_Surface* icon_ = nullptr;
    std::vector<std::uint32_t> iconPixels_;
    const plat::Surface* last_ = nullptr;
    std::uint32_t* lent_ = nullptr;  // the window's pixels the desktop composes into
    bool lost_ = false;              // since lent, the window's size changed
    std::string title_;
    int requestedScale_ = 0;  // 0: the largest that fits
    int scale_ = 1;           // in a window
    int shownScale_ = 1;      // now, in a window or on the full screen
    plat::Point offset_{};
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool clearTarget_ = true;
    bool fullScreen_ = false;
    Uint32 raiseEvent_ = static_cast<Uint32>(-1);
    bool initialised_ = false;
    bool failed_ = false;
    SdlInput input_;
};

}  // namespace sortaval
