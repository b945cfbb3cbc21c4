// The "Enter New Data" screen (screens layer, on the shell and the layers below it).
#include "screens/DrawEntryWindow.h"

#include <cassert>
#include <optional>
#include <string>

#include "screens/Screens.h"
#include "shell/MessageBox.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"
#include "screens/DrawEntryLogic.h"
#include "history/HistoryStore.h"

namespace sortaval {

namespace {

// Lets the user pick the six numbers of the selected draw on a grid and save them to the history
// file. A press is stored in the shared state and a redraw command is sent; DrawEntrySelection
// then turns the stored press into a toggle, draws the result and updates entryInvalid. A full
// paint cancels the stored press first, so that repainting changes no number. SaveEntry reads the
// same state, writes the file, installs the new history and leaves through the exit button's
// command.
constexpr int kNoClick = 1000;

class DrawEntryWindow : public AnalyzerWindow {
public:
    DrawEntryWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AnalyzerState& s = State();
        AddButton(idSaveEntry, "Save New Data and Exit", 353, 140, 279, 80);
        AddButton(idExitToDateScreen, "Exit without Saving", 353, 356, 279, 80);
        // (0, 0) lies above the grid, where EntryNumberAt finds no number, so it stands for no
        // press yet.
        s.entryClickX = 0;
        s.entryClickY = 0;
        assert(s.selectedRow >= 1 && s.selectedRow <= kNewDrawRow);
        // Toggles edit this copy in the state; the history keeps its own numbers until SaveEntry
        // installs a new one.
        s.entryNumbers = Recent().Row(s.selectedRow);
        // The first paint sets it too; until then Save must see the loaded numbers.
        s.entryInvalid = EntryInvalid(s.entryNumbers);
    }

    const fw::ResponseTable& Responses() const override {
        static const fw::ResponseTable table{
            &AnalyzerWindow::CommonTable(),
            {{fw::Key::Button, idSaveEntry, idSaveEntry,
              [](fw::Window& w, const fw::Event&) { SaveEntry(static_cast<AnalyzerWindow&>(w)); }},
             {fw::Key::Message, fw::kMsgLButtonDown, fw::kMsgLButtonDown,
              [](fw::Window&, const fw::Event& e) {
                  AnalyzerState& s = State();
                  // The press must be stored before the command is sent, because the redraw takes
                  // its position from the state.
                  s.entryClickX = e.point.x;
                  s.entryClickY = e.point.y;
                  if (InEntryGrid(e.point.x, e.point.y)) SendRedraw(cmRedrawEntry);
              }}}};
        return table;
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        // The fixed parts come first: they cancel the stored press and draw the cells that the
        // marks then go into.
        PaintEntryFixed(dc, State());
        RedrawEntry(*this);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        DescribeEntry(State(), parts);
    }
};

void DrawMark(plat::DeviceContext& dc, int n, plat::Color c) {
    const FrameCorners m = EntryMarkFrame(n);
    gfx::DrawFrame(dc, m.left, m.top, m.right, m.bottom, 4, c);
}

}  // namespace

void PaintEntryFixed(plat::DeviceContext& dc, AnalyzerState& state) {
    using namespace gfx;
    dc.SetBkColor(color::lightGrey);
    DrawFrame(dc, 1, 1, 636, 438, 3, color::red);
    dc.SetTextColor(color::navy);
    DrawBox(dc, 355, 244, 630, 332, 5, color::red);
    // EntryNumberAt(1000, y) gives column 962 / 41 = 23, beyond the seven columns, so whatever y
    // still holds, no number is hit.
    state.entryClickX = kNoClick;
    TextFixed(dc, 373, 260, "Use  Left Mouse Button  to  Select  or");
    TextFixed(dc, 373, 280, "Deselect  Numbers.    Unwanted  Old");
    TextFixed(dc, 373, 300, "Numbers Should be First Deselected.");
    TextFixed(dc, 41, 7, "Enter New Data for:");
    dc.SetTextColor(color::yellow);
    TextComposed(dc, 80, 33, state.dateText);
    for (int k = 1; k <= 6; ++k) DrawBox(dc, 48 * k - 4, 67, 48 * k + 34, 103, 3, color::red);
    dc.SetTextColor(color::navy);
    for (int i = 0; i <= 6; ++i) {
        // i is the row and j the column; the second condition ends the seventh column after its
        // two numbers, 43 and 44.
        for (int j = 0; j <= 6 && 7 * j + i < 44; ++j) {
            const int n = 7 * j + i + 1;
            const FrameCorners cell = EntryCellFrame(n);
            DrawFrame(dc, cell.left, cell.top, cell.right, cell.bottom, 3, color::navy);
            TextNumber(dc, 41 * j + 52, 39 * i + 151, n, 2);
        }
    }
}

// This changes the entry as well as drawing it. The stored press is not cleared here, so a second
// call without a new press or a full paint would toggle the same number back.
void DrawEntrySelection(plat::DeviceContext& dc, AnalyzerState& state) {
    using namespace gfx;
    dc.SetBkColor(color::lightGrey);
    if (const int n = EntryNumberAt(state.entryClickX, state.entryClickY); n != 0) {
        // A removed number is no longer in entryNumbers, so the loop below would not touch its
        // mark; painting the mark in the background colour erases it. An added number gets its red
        // mark from that loop.
        if (ToggleEntryNumber(state.entryNumbers, n)) DrawMark(dc, n, color::lightGrey);
    }
    dc.SetTextColor(color::blue);
    for (int k = 1; k <= 6; ++k)
        TextComposed(dc, 48 * k + 3, 77, EntrySlotText(state.entryNumbers[k - 1]), 4);
    for (int number : state.entryNumbers)
        if (number != 0) DrawMark(dc, number, color::red);
    state.entryInvalid = EntryInvalid(state.entryNumbers);
    if (state.entryInvalid == 0) {
        dc.SetTextColor(color::blue);
        // Nothing erases the previous verdict, so the blanks around this shorter sentence help to
        // cover the longer one.
        TextFixed(dc, 62, 114, "    Data is VALID and CAN be Saved   ");
    } else {
        dc.SetTextColor(color::red);
        TextFixed(dc, 65, 114, "Data is INVALID and CAN'T be Saved");
    }
}

void DescribeEntry(const AnalyzerState& state, std::vector<plat::AccessiblePart>& parts) {
    plat::AccessiblePart heading;
    heading.id = 2;
    heading.role = plat::AccessibleRole::Label;
    heading.name = "Enter New Data for: " + Trimmed(state.dateText);
    heading.rect = {41, 7, 600, 60};
    parts.push_back(std::move(heading));
    plat::AccessiblePart slots;
    slots.id = 3;
    slots.role = plat::AccessibleRole::Label;
    slots.name = "Numbers:";
    // An empty slot is read out as 0. The verdict is worked out from the slots themselves, not
    // from entryInvalid, so it fits them even before a redraw.
    for (const int n : state.entryNumbers) {
        slots.name += ' ';
        slots.name += Trimmed(EntrySlotText(n));
    }
    slots.name += EntryInvalid(state.entryNumbers) == 0 ? ". Data is VALID and CAN be Saved"
                                                        : ". Data is INVALID and CAN'T be Saved";
    slots.rect = {44, 67, 330, 130};
    parts.push_back(std::move(slots));
    AddNumberToggles(parts, state.entryNumbers, &EntryCellFrame, kEntryNumberPart);
}

void RedrawEntry(AnalyzerWindow& window) {
    DeviceContext dc = window.GetDC();
    DrawEntrySelection(dc, State());
}

void SaveEntry(AnalyzerWindow& window) {
    AnalyzerState& s = State();
    // Both the flag of the last redraw and the slots as they stand must allow the save; an
    // incomplete entry returns without a message.
    if (s.entryInvalid == 1 || EntryInvalid(s.entryNumbers)) return;
    assert(s.drawCount == History().DrawCount());
    assert(s.selectedDraw == IndexOfRow(s.drawCount, s.selectedRow));

    // The new history is built and written before anything in memory changes, so that a
    // failed save leaves the program, the file and the entered numbers as they were.
    std::string error;
    std::optional<DrawHistory> saved =
        HistoryWithEntry(History(), s.selectedRow, s.entryNumbers, error);
    bool inPlace = false;
    // Save can fail with the new file already in place. The new history is then kept, since
    // dropping it would leave memory behind the file.
    if (saved && !HistoryStore::Save(Data().storePath, *saved, error, &inPlace) && !inPlace)
        saved.reset();
    if (!saved) {
        ShowMessageBox(window, "The draw could not be saved: " + error);
        return;
    }
    const bool added = s.selectedRow == kNewDrawRow;
    InstallHistory(std::move(*saved), Data().storePath);
    // The file holds the new history; only its lasting through a power loss is in doubt.
    if (inPlace)
        ShowMessageBox(window,
                       "The draw was written, but it may not survive a power loss: " + error);
    if (added) {
        // The new draw is now the latest, so the row steps back by one while its index stays: with
        // 1000 draws the new-draw row meant index 1000, and with 1001 the row of the latest draw
        // does. Navigation counts rows from entryDrawCount, so it has to follow.
        s.entryDrawCount = s.drawCount;
        s.selectedRow = kRingSlots;
    }
    window.HandleChildNotify(idExitToDateScreen);
}

std::unique_ptr<AnalyzerWindow> MakeDrawEntryWindow(AnalyzerWindow* parent,
                                                    const std::string& caption) {
    return std::make_unique<DrawEntryWindow>(parent, caption);
}

}  // namespace sortaval
