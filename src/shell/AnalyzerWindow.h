// The base window type of every window of the program (shell layer, on the analyses, history, gfx,
// resources and platform).
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/framework/Framework.h"
#include "shell/AnalyzerState.h"

namespace sortaval {

using plat::DeviceContext;
using plat::PaintInfo;

// The base window type of every window of the program. Its response table is the program's
// one command table, which binds every button id, menu command and internal command; screens
// replace Paint and may put a small table of their own in front of it.
class AnalyzerWindow : public fw::Window {
public:
    AnalyzerWindow(AnalyzerWindow* parent, std::string caption);
    ~AnalyzerWindow() override;

    // The start-screen picture; set only in the first window made, the start screen.
    const plat::Bitmap* bitmap = nullptr;

    const fw::ResponseTable& Responses() const override;
    // The start screen's picture; screens override it.
    void Paint(DeviceContext& dc, const PaintInfo& info) override;

    // The number of the screen this window shows, 0 for the start screen; given when it opens.
    int ScreenNumber() const { return screenNumber_; }
    void SetScreenNumber(int number) { screenNumber_ = number; }

    AnalyzerWindow* Parent() const { return static_cast<AnalyzerWindow*>(fw::Window::Parent()); }

    // Creates a screen window the common way: visible pop-up with a caption, at (0, 0),
    // 640 x 480, no system menu; opaquePaint when its paint covers the whole client area, so
    // that the desktop skips the erase before it.
    void SetScreenAttributes(bool opaquePaint = false);
    // Enables or greys the items first..last of this window's menu.
    void EnableMenuRange(int first, int last, bool enabled);

    // Marks (3, 3)-(637, 394) of the client area for painting without erasing.
    void InvalidateChart();
    // Sends an internal repaint command to the main window; it reaches the screen in front.
    static void SendRedraw(int command);

    // The command table every window shares; the program's composition root fills it once,
    // before the first window is made.
    static const fw::ResponseTable& CommonTable();
    static void InstallCommonTable(std::vector<fw::ResponseEntry> entries);

private:
    int screenNumber_ = kStartScreen;
};

}  // namespace sortaval
