// The entry of a new draw's numbers: its six slots, typed digits and their checks (screens layer,
// on the shell and the layers below it).
#include "screens/DrawEntryLogic.h"

#include <cassert>
#include <cstdio>
#include <utility>

namespace sortaval {

namespace {
// Turns a press on the number grid into a change of six sorted slots, checks them, and builds the
// history that holds them. EntryNumberAt finds the number under a press, ToggleEntryNumber puts it
// in or takes it out, and HistoryWithEntry expects slots for which EntryInvalid gives 0. The hit
// test and the two frame functions share one layout, numbered down the columns, so a change of its
// spacing has to reach all three.
constexpr int kGridColumns = 7;
constexpr int kGridRows = 7;
constexpr int kNumbers = 44;
}  // namespace

int EntryNumberAt(int x, int y) {
    // Integer division truncates toward zero, as the mapping asks.
    const int column = (x - 38) / 41;
    const int row = (y - 140) / 39;
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return 0;
    // For example, (130, 200) gives column 92 / 41 = 2 and row 60 / 39 = 1, so index 15 and number
    // 16.
    const int index = kGridRows * column + row;
    return index < kNumbers ? index + 1 : 0;
}

// A result of false covers two cases: n went into a free slot, or all six were taken and nothing
// changed.
bool ToggleEntryNumber(EntrySlots& slots, int n) {
    assert(n >= 1 && n <= kNumbers);
    bool removed = false;
    for (auto& slot : slots) {
        if (!removed && slot == n) {
            slot = 0;
            removed = true;
        }
    }
    if (!removed) {
        for (auto& slot : slots) {
            if (slot == 0) {
                slot = static_cast<std::uint8_t>(n);
                break;
            }
        }
    }
    // Sorting moves the zeros to the front: removing 12 from {0, 0, 5, 12, 30, 41} leaves {0, 0,
    // 0, 5, 30, 41}.
    for (std::size_t a = 0; a + 1 < slots.size(); ++a)
        for (std::size_t b = a + 1; b < slots.size(); ++b)
            if (slots[a] > slots[b]) std::swap(slots[a], slots[b]);
    return removed;
}

int EntryInvalid(const EntrySlots& slots) {
    for (auto slot : slots)
        if (slot == 0) return 1;
    return 0;
}

std::string EntrySlotText(int value) {
    assert(value >= 0 && value <= kNumbers);
    char text[8];
    std::snprintf(text, sizeof text, "%3d ", value);
    return text;
}

FrameCorners EntryCellFrame(int n) {
    const int j = (n - 1) / kGridRows;
    const int i = (n - 1) % kGridRows;
    return {41 * j + 41, 39 * i + 141, 41 * j + 78, 39 * i + 176};
}

FrameCorners EntryMarkFrame(int n) {
    const int j = (n - 1) / kGridRows;
    const int i = (n - 1) % kGridRows;
    return {41 * j + 47, 39 * i + 146, 41 * j + 73, 39 * i + 172};
}

std::optional<DrawHistory> HistoryWithEntry(const DrawHistory& history, int selectedRow,
                                            const EntrySlots& slots, std::string& error) {
    assert(selectedRow >= 1 && selectedRow <= kNewDrawRow);
    assert(!EntryInvalid(slots));
    if (selectedRow == kNewDrawRow) return history.WithNewDraw(slots, error);
    return history.WithCorrection(IndexOfRow(history.DrawCount(), selectedRow), slots, error);
}

void AddNumberToggles(std::vector<plat::AccessiblePart>& parts, const EntrySlots& chosen,
                      FrameCorners (*cellOf)(int), int firstId) {
    for (int n = 1; n <= kNumbers; ++n) {
        plat::AccessiblePart number;
        number.id = firstId + n;
        number.role = plat::AccessibleRole::ToggleButton;
        number.name = std::to_string(n);
        const FrameCorners cell = cellOf(n);
        // The frame's right and bottom lie on its outline, so 1 is added to take the outline in.
        number.rect = {cell.left, cell.top, cell.right + 1, cell.bottom + 1};
        for (const int c : chosen) number.checked = number.checked || c == n;
        number.pressable = true;
        parts.push_back(std::move(number));
    }
}

}  // namespace sortaval
