// The Random Numbers Generator screen (screens layer, on the shell and the layers below it).
#pragma once
#include "analyses/RandomAnalysis.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The random numbers screen: the frame, then the set sorted in place and each number in its
// coloured box in block digits, the boxes in a zig-zag of an upper and a lower row.
void PaintRandomNumbers(plat::DeviceContext& dc, RandomSet& set);
// What the boxes show, for a screen reader: the six numbers in the order of the boxes.
plat::AccessiblePart DescribeRandomNumbers(RandomSet set);

}  // namespace sortaval
