// A modal message box (shell layer, on the analyses, history, gfx, resources and platform).
#pragma once
#include <string>

#include "platform/framework/Framework.h"

namespace sortaval {

// A modal message: caption "Sortaval", the text wrapped to the box, and a default "OK"
// button (id 1) below it; centred on its parent and kept on the screen.
class MessageDialog : public fw::Dialog {
public:
    MessageDialog(fw::Window* parent, const std::string& text);
};

// Shows the message modal to parent and returns when it is closed.
void ShowMessageBox(fw::Window& parent, const std::string& text);

}  // namespace sortaval
