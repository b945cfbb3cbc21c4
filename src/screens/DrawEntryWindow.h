#pragma once
#include "shell/AnalyzerState.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The fixed parts of the entry screen: frame, instruction box and texts, the date, the six
// slot boxes and the number grid. Sets entryClickX to 1000, so that the redraw that ends a
// paint toggles nothing.
void PaintEntryFixed(plat::DeviceContext& dc, AnalyzerState& state);
// The pending click's number toggled (its mark erased when it is removed), then the slot
// texts, the marks of the chosen numbers and the validity line, from entryNumbers.
void DrawEntrySelection(plat::DeviceContext& dc, AnalyzerState& state);

}  // namespace sortaval
