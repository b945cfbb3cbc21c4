// The command table every window of the program shares: what each menu command and button does (app
// layer, the composition root: on the screens and every layer below).
#pragma once
#include <vector>

#include "platform/framework/Framework.h"

namespace sortaval {

// The entries of the command table every window of the program shares.
std::vector<fw::ResponseEntry> BuildCommandTable();

}  // namespace sortaval
