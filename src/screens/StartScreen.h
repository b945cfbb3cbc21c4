// The start screen (screens layer, on the shell and the layers below it).
#pragma once
#include <span>
#include <string>

#include "shell/AnalyzerWindow.h"

namespace sortaval {

// The start screen: the picture, ten feature buttons in a V and "Exit Program".
class StartScreen : public AnalyzerWindow {
public:
    explicit StartScreen(const std::string& caption);
};

struct StartButton {
    int id;
    const char* text;
    int x, y, width, height;
};

// The start screen's buttons in creation (and tab) order.
extern const std::span<const StartButton> kStartButtons;

}  // namespace sortaval
