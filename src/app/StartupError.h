// A failure before the start screen exists (a damaged or missing history) shown in a box of its own
// (app layer, the composition root: on the screens and every layer below).
#pragma once
#include <string>

#include "platform/user/Desktop.h"
#include "platform/user/Input.h"

namespace sortaval {

// Shows message in a box of its own on an otherwise empty desktop, for a failure before the
// start screen exists (a damaged or missing history); returns once the box is closed.
void ShowStartupError(plat::Desktop& desktop, plat::Host& host, const std::string& message);

}  // namespace sortaval
