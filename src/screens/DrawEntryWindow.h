// The "Enter New Data" screen (screens layer, on the shell and the layers below it).
#pragma once
#include "shell/AnalyzerState.h"
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The fixed parts of the entry screen: frame, instruction box and texts, the date, the six
// slot boxes and the number grid. Sets entryClickX to 1000, so that the redraw that ends a
// paint toggles nothing.
// What the screen shows, for a screen reader: the date, the six slots with whether the draw can
// be saved, and the 44 numbers as toggle buttons, checked where chosen; a press of one clicks
// its cell.
void DescribeEntry(const AnalyzerState& state, std::vector<plat::AccessiblePart>& parts);
// The ids of the numbers' parts: this plus the number.
constexpr int kEntryNumberPart = 100;

void PaintEntryFixed(plat::DeviceContext& dc, AnalyzerState& state);
// The pending click's number toggled (its mark erased when it is removed), then the slot
// texts, the marks of the chosen numbers and the validity line, from entryNumbers.
void DrawEntrySelection(plat::DeviceContext& dc, AnalyzerState& state);

}  // namespace sortaval
