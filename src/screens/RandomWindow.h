#pragma once
#include "analyses/RandomAnalysis.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The random numbers screen: the frame, then the set sorted in place and each number in its
// coloured box in block digits, the boxes in a zig-zag of an upper and a lower row.
void PaintRandomNumbers(plat::DeviceContext& dc, RandomSet& set);

}  // namespace sortaval
