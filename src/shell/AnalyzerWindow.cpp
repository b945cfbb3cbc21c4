// The base window type of every window of the program (shell layer, on the analyses, history, gfx,
// resources and platform).
#include "shell/AnalyzerWindow.h"

#include "gfx/Gfx.h"
#include "resources/Resources.h"

namespace sortaval {

namespace {

AnalyzerWindow* mainWindow = nullptr;

fw::ResponseTable& MutableCommonTable() {
    static fw::ResponseTable table;
    return table;
}

}  // namespace

const fw::ResponseTable& AnalyzerWindow::CommonTable() {
    return MutableCommonTable();
}

void AnalyzerWindow::InstallCommonTable(std::vector<fw::ResponseEntry> entries) {
    MutableCommonTable().entries = std::move(entries);
}

AnalyzerWindow::AnalyzerWindow(AnalyzerWindow* parent, std::string caption)
    : fw::Window(parent, std::move(caption)) {
    // The one window class: light grey background and the icon "VA". The start screen, the
    // first window made, holds the picture.
    SetBackground(gfx::color::lightGrey);
    SetIcon(&IconVA());
    if (!parent) {
        bitmap = &StartPicture();
        mainWindow = this;
    }
}

AnalyzerWindow::~AnalyzerWindow() {
    // Only the registered window clears the pointer, so closing another screen leaves redraw
    // commands working.
    if (mainWindow == this) mainWindow = nullptr;
}

const fw::ResponseTable& AnalyzerWindow::Responses() const {
    return CommonTable();
}

void AnalyzerWindow::Paint(DeviceContext& dc, const PaintInfo&) {
    // Windows with a parent get no bitmap from the constructor, so for them this paints nothing
    // unless one is set or Paint is overridden.
    if (bitmap) dc.BitBlt(240, 45, *bitmap);
}

void AnalyzerWindow::SetScreenAttributes(bool opaquePaint) {
    // This assignment replaces the whole style, so flags set before the call are lost; add others
    // afterwards.
    Attr().style = plat::kPopup | plat::kVisible | plat::kCaption;
    if (opaquePaint) Attr().style |= plat::kOpaquePaint;
    Attr().rect = {0, 0, 640, 480};
}

void AnalyzerWindow::EnableMenuRange(int first, int last, bool enabled) {
    plat::Menu* menu = GetMenu();
    if (!menu) return;
    // The range includes last. The bar is redrawn once after the loop rather than for each item.
    for (int c = first; c <= last; ++c) menu->Enable(c, enabled);
    DrawMenuBar();
}

void AnalyzerWindow::InvalidateChart() {
    Invalidate({3, 3, 637, 394}, plat::Erase::No);
}

void AnalyzerWindow::SendRedraw(int command) {
    // With no main window the command is dropped silently.
    if (mainWindow) mainWindow->SendCommandTo(mainWindow, command);
}

}  // namespace sortaval
