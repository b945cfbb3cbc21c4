#pragma once
#include <memory>
#include <string>

#include "app/AnalyzerState.h"
#include "platform/framework/Framework.h"

namespace sortaval {

using plat::DeviceContext;
using plat::PaintInfo;

// The base window type of every window of the program. Its response table binds every
// button id, menu command and internal command; screens replace Paint and may put a small
// table of their own in front of it.
class AnalyzerWindow : public fw::Window {
public:
    AnalyzerWindow(AnalyzerWindow* parent, std::string caption);
    ~AnalyzerWindow() override;

    // The start-screen picture; set only in the first window made, the start screen.
    const plat::Bitmap* bitmap = nullptr;

    const fw::ResponseTable& Responses() const override;
    // The start screen's picture; screens override it.
    void Paint(DeviceContext& dc, const PaintInfo& info) override;

    AnalyzerWindow* Parent() const { return static_cast<AnalyzerWindow*>(fw::Window::Parent()); }

    // Creates a screen window the common way: visible pop-up with a caption, at (0, 0),
    // 640 x 480, no system menu.
    void SetScreenAttributes();
    // Enables or greys items of this window's menu.
    void EnableMenuItems(std::initializer_list<int> commands, bool enabled);
    void EnableMenuRange(int first, int last, bool enabled);

    // Marks (3, 3)-(637, 394) of the client area for painting without erasing.
    void InvalidateChart();
    // Sends an internal repaint command to the main window; it reaches the screen in front.
    static void SendRedraw(int command);

    static AnalyzerWindow* Main();
    static const fw::ResponseTable& CommonTable();
};

// Opens the screen of a start-screen button (1000..1009) or of command 1020 on a date screen.
fw::Window* OpenScreen(AnalyzerWindow* parent, int screen);

}  // namespace sortaval
