// The help boxes and the About box, laid out from their dialog resources (app layer, the
// composition root: on the screens and every layer below).
#pragma once
#include <string_view>

#include "platform/framework/Framework.h"
#include "resources/Resources.h"
#include "shell/AnalyzerWindow.h"

namespace sortaval {

// The dialog resource a help command opens; empty for any other command.
std::string_view HelpDialogName(int command);

// Dialog units in pixels, through the system font's average character size: a horizontal
// unit is a quarter of the average width, a vertical unit an eighth of the height.
int DialogUnitsX(int units);
int DialogUnitsY(int units);

// A help box: the resource's texts left-aligned one below the other, each wrapped to the
// box's width (a text of items set apart by two spaces keeps each item on one line), and a
// default "OK" button (id 1) centred below them. The box has the stated size, centred on its
// parent, unless its texts need more height: then it grows downwards.
class HelpDialog : public fw::Dialog {
public:
    HelpDialog(fw::Window* parent, const DialogTemplate& resource);
    const DialogTemplate& Resource() const { return resource_; }
    // Pixels added to the stated client height so that every text shows in full.
    int Growth() const { return growth_; }

private:
    const DialogTemplate& resource_;
    int growth_ = 0;
};

// The About box: the program's name, the icon and the platform line, centred inside a black
// frame, above a default "OK" button.
class AboutDialog : public fw::Dialog {
public:
    AboutDialog(fw::Window* parent, const DialogTemplate& resource);
    const DialogTemplate& Resource() const { return resource_; }
    void Paint(plat::DeviceContext& dc, const plat::PaintInfo& info) override;

    // Client rectangles of the frame and the icon.
    static plat::Rect FrameRect();
    static plat::Rect IconRect();

private:
    const DialogTemplate& resource_;
};

// Where a box whose client area has this size goes: centred on the parent's window and kept
// on the screen.
plat::Rect CentredDialogRect(const fw::Window* parent, int clientWidth, int clientHeight);

// A help command (the start screen's 109..118 or a screen's own) or About: a modal box with
// window as parent.
void ShowHelpBox(AnalyzerWindow& window, int command);
void ShowAboutBox(AnalyzerWindow& window);

}  // namespace sortaval
