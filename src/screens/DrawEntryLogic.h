// The entry of a new draw's numbers: its six slots, typed digits and their checks (screens layer,
// on the shell and the layers below it).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The six slots of an entry: each 0 (empty) or 1..44, no number twice, ascending, so the
// empty slots come first.
using EntrySlots = std::array<std::uint8_t, 6>;

// Whether a left-button press at client (x, y) is one the grid answers.
constexpr bool InEntryGrid(int x, int y) {
    return x > 42 && x < 324 && y > 142 && y < 411;
}

// The number whose column and row of the grid hold (x, y), or 0 where there is none: outside
// the seven columns and rows, below 44 in the seventh column, or at the x = 1000 a paint leaves.
int EntryNumberAt(int x, int y);

// Toggles number n (1..44): a chosen number is removed, another one goes into a free slot
// if there is one; then the slots are sorted ascending. Returns whether n was removed.
bool ToggleEntryNumber(EntrySlots& slots, int n);

// 1 while a slot is empty, 0 when the six slots form a complete draw.
int EntryInvalid(const EntrySlots& slots);

// A slot's text: the value right-aligned in three characters and a space ("  7 ", " 23 ").
std::string EntrySlotText(int value);

// Corners of a frame as DrawFrame takes them (right and bottom on the outline).
struct FrameCorners {
    int left, top, right, bottom;
    friend bool operator==(const FrameCorners&, const FrameCorners&) = default;
};
// The cell frame of number n (1..44) and its selection mark inside it.
FrameCorners EntryCellFrame(int n);
FrameCorners EntryMarkFrame(int n);

// The 44 numbers of a grid as a reader's toggle buttons, parts firstId + n, checked where
// chosen holds them: a press clicks the middle of the number's cell.
void AddNumberToggles(std::vector<plat::AccessiblePart>& parts, const EntrySlots& chosen,
                      FrameCorners (*cellOf)(int), int firstId);

// The history with the complete entry saved as the draw of RecentDraws row selectedRow: rows
// 1..208 correct that draw, row 209 adds the draw after the latest. Nothing with a message
// when the store cannot take it (a full store).
std::optional<DrawHistory> HistoryWithEntry(const DrawHistory& history, int selectedRow,
                                            const EntrySlots& slots, std::string& error);

}  // namespace sortaval
