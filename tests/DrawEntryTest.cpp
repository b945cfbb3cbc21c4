// The entry screen: the toggle logic as a table, the screen driven by clicks in the running
// program (slots, marks, validity line), and saving a new or corrected draw, also when the
// store cannot be written.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "AppHarness.h"
#include "HistoryFixtures.h"
#include "ScreenProbe.h"
#include "app/ScreenTable.h"
#include "screens/Screens.h"
#include "shell/MessageBox.h"
#include "screens/DrawEntryLogic.h"

namespace sortaval {
namespace {

using plat::Point;

constexpr plat::Color kRed = 0x0000FF;
constexpr plat::Color kBlue = 0xFF0000;
constexpr plat::Color kYellow = 0x00FFFF;
constexpr plat::Color kLightGrey = 0xC0C0C0;

constexpr EntrySlots kLatestDraw{10, 11, 18, 22, 28, 36};  // draw 698, row 208

using testing::FileBytes;

// The middle of number n's cell, in client pixels.
Point CellCentre(int n) {
    // Client pixels, so the window's client origin has to be added before a click is sent there.
    const FrameCorners c = EntryCellFrame(n);
    return {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
}

// A pixel of the left edge of n's selection mark, clear of the cell frame and the number.
Point MarkProbe(int n) {
    // The pixel is red when n is chosen and light grey when it is not, so one pixel answers for
    // the whole mark.
    const FrameCorners m = EntryMarkFrame(n);
    return {m.left, (m.top + m.bottom) / 2};
}

// ---------------------------------------------------------------------------------------------
// The logic.

TEST(DrawEntryLogic, EveryCellMapsToItsNumberAndNothingElseDoes) {
    for (int n = 1; n <= 44; ++n) {
        const Point p = CellCentre(n);
        EXPECT_TRUE(InEntryGrid(p.x, p.y)) << n;
        EXPECT_EQ(EntryNumberAt(p.x, p.y), n);
    }
    // The two functions are checked side by side because neither is enough alone: (42, 160) is
    // outside the grid yet maps to 1, and (300, 300) is inside yet maps to 0. A click counts when
    // it is in the grid and its number is not 0.
    struct Case {
        int x, y;
        bool inGrid;
        int number;
    };
    // Inside is x 43 to 323 and y 143 to 410. Numbers run down the columns, seven to a column,
    // which is why (60, 410) is 7 and (79, 150) is 8. The seventh column holds 43 and 44, and the
    // blank cells below them give 0.
    const Case cases[] = {
        {42, 160, false, 1},  {43, 143, true, 1},    {60, 142, false, 1},   {60, 410, true, 7},
        {323, 150, true, 43}, {324, 150, false, 43}, {100, 411, false, 14}, {300, 300, true, 0},
        {323, 410, true, 0},  {79, 150, true, 8},    {1000, 150, false, 0}, {1000, 0, false, 0},
        {300, 230, true, 0},  // the first blank cell, after 44
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InEntryGrid(c.x, c.y), c.inGrid) << c.x << ", " << c.y;
        EXPECT_EQ(EntryNumberAt(c.x, c.y), c.number) << c.x << ", " << c.y;
    }
}

TEST(DrawEntryLogic, TogglingKeepsSixAscendingSlotsWithEmptyOnesFirst) {
    struct Case {
        const char* name;
        EntrySlots start;
        std::vector<int> clicks;
        EntrySlots expected;
        int invalid;
    };
    // Removing 18 moves 10 and 11 one place to the right and puts a 0 in the first slot. Adding 19
    // then pushes them back and gives {10, 11, 19, 22, 28, 36}.
    const Case cases[] = {
        {"first number of a new draw", {}, {5}, {0, 0, 0, 0, 0, 5}, 1},
        {"six numbers in any order", {}, {40, 3, 17, 1, 44, 22}, {1, 3, 17, 22, 40, 44}, 0},
        {"a stored number removed", kLatestDraw, {18}, {0, 10, 11, 22, 28, 36}, 1},
        {"removed, then another added", kLatestDraw, {18, 19}, {10, 11, 19, 22, 28, 36}, 0},
        {"a seventh number ignored", kLatestDraw, {7}, kLatestDraw, 0},
        {"clicked twice is gone again", {}, {9, 9}, {}, 1},
        {"all removed", kLatestDraw, {36, 10, 22, 11, 28, 18}, {}, 1},
    };
    for (const Case& c : cases) {
        EntrySlots slots = c.start;
        for (int n : c.clicks) {
            // Looked up before the call, since the call changes slots.
            const bool wasChosen = std::find(slots.begin(), slots.end(), n) != slots.end();
            // The result says whether n was chosen before, not whether the slots changed: a
            // refused seventh number returns false, just like one that was added.
            EXPECT_EQ(ToggleEntryNumber(slots, n), wasChosen) << c.name << ", " << n;
        }
        EXPECT_EQ(slots, c.expected) << c.name;
        EXPECT_EQ(EntryInvalid(slots), c.invalid) << c.name;
    }
}

TEST(DrawEntryLogic, SlotTextsAreFourCharacters) {
    // An empty slot shows a 0, and a single digit gets one more space in front, so the length
    // stays at four.
    EXPECT_EQ(EntrySlotText(0), "  0 ");
    EXPECT_EQ(EntrySlotText(7), "  7 ");
    EXPECT_EQ(EntrySlotText(23), " 23 ");
}

// ---------------------------------------------------------------------------------------------
// The screen in the running program, opened for a row as screen 7 opens it.

constexpr const char* kDateText = "Saturday February 22, 1997";

// Puts the choice of a row into the shared state, which must happen before the entry screen opens.
// With 699 draws, row 208 gives index 698, the latest draw, and row 209 gives 699, one past it,
// which makes the entry a new draw.
void SetUpEntry(int row) {
    AnalyzerState& s = State();
    s.entryDrawCount = s.drawCount;
    s.selectedRow = row;
    s.selectedDraw = IndexOfRow(s.drawCount, row);
    s.dateText = kDateText;
}

// Opens the entry screen as a child of the date screen, because a save returns to that parent.
// Pending work is processed after each opening, so a caller can look at the entry screen's pixels
// straight away.
fw::Window* OpenEntryScreen(testing::AppHarness& h, int row) {
    auto* dateScreen = static_cast<AnalyzerWindow*>(
        OpenScreen(static_cast<AnalyzerWindow*>(h.Main()), kEntryDateScreen));
    h.desktop.ProcessPending();
    SetUpEntry(row);
    fw::Window* entry = OpenScreen(dateScreen, kDrawEntryScreen);
    h.desktop.ProcessPending();
    return entry;
}

// at has a meaning for Click alone, in client pixels; the other kinds leave it at its default.
struct Step {
    enum Kind { Click, HelpBox, Repaint, Save } kind;
    Point at{};
};
Step On(int n) {
    return {Step::Click, CellCentre(n)};
}
Step At(int x, int y) {
    return {Step::Click, {x, y}};
}
constexpr Step kHelpBox{Step::HelpBox};
constexpr Step kRepaint{Step::Repaint};
constexpr Step kSave{Step::Save};

struct ScreenCase {
    const char* name;
    int row;
    std::vector<Step> steps;
    EntrySlots slots;
    int invalid;
};

// What the screen shows for the slots: the six slot texts, a red mark on each chosen number
// and none on the others, and the line that says whether the entry can be saved.
void ExpectShows(testing::AppHarness& h, const EntrySlots& slots, const std::string& name) {
    const testing::ClientPixels pixel = testing::ClientOf(h);
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(testing::ShowsText(pixel, 48 * k + 3, 77, EntrySlotText(slots[k - 1]), kBlue))
            << name;
    // Marks are read for the numbers not chosen too, so one left behind by a deselected number, or
    // drawn for a refused one, is found.
    for (int n = 1; n <= 44; ++n) {
        const bool chosen = std::find(slots.begin(), slots.end(), n) != slots.end();
        const Point p = MarkProbe(n);
        EXPECT_EQ(h.ClientPixel(p.x, p.y), chosen ? kRed : kLightGrey) << name << ": mark of " << n;
    }
    // The expected line is worked out from the slots, so the picture is checked independently of
    // entryInvalid in the state.
    if (EntryInvalid(slots))
        EXPECT_TRUE(testing::ShowsText(pixel, 65, 114, "Data is INVALID and CAN'T be Saved", kRed))
            << name;
    else
        EXPECT_TRUE(
            testing::ShowsText(pixel, 62, 114, "    Data is VALID and CAN be Saved   ", kBlue))
            << name;
}

TEST(DrawEntryScreen, ClickSequencesGiveTheirSlotsMarksAndLine) {
    // Row 209 opens an empty entry and row 208 the latest draw. The clicks just inside the bounds
    // hit 1, 43, 7 and a blank cell, which leaves {0, 0, 0, 1, 7, 43}. In the repaint case,
    // handling the click a second time would deselect 5 and empty the slots.
    const ScreenCase cases[] = {
        {"a new draw opens with six empty slots", 209, {}, {}, 1},
        {"six clicks give six ascending numbers",
         209,
         {On(40), On(3), On(17), On(1), On(44), On(22)},
         {1, 3, 17, 22, 40, 44},
         0},
        {"a stored draw opens with its numbers", 208, {}, kLatestDraw, 0},
        {"a stored number removed", 208, {On(18)}, {0, 10, 11, 22, 28, 36}, 1},
        {"removed, then replaced", 208, {On(18), On(19)}, {10, 11, 19, 22, 28, 36}, 0},
        {"a seventh number ignored", 208, {On(7)}, kLatestDraw, 0},
        {"clicks at and beyond the bounds ignored",
         209,
         {At(42, 160), At(60, 142), At(324, 160), At(100, 411), At(300, 300), At(20, 20),
          At(500, 300)},
         {},
         1},
        {"clicks just inside the bounds taken",
         209,
         {At(43, 143), At(323, 150), At(60, 410), At(323, 410)},
         {0, 0, 0, 1, 7, 43},
         1},
        {"a repaint after a help box toggles nothing",
         209,
         {On(5), kHelpBox, kRepaint},
         {0, 0, 0, 0, 0, 5},
         1},
        {"Save with an incomplete entry does nothing",
         208,
         {On(28), kSave},
         {0, 10, 11, 18, 22, 36},
         1},
    };
    for (const ScreenCase& c : cases) {
        testing::AppHarness h;
        OpenEntryScreen(h, c.row);
        // Read before the first step. The comparison at the end shows that toggling numbers, or
        // pressing Save on an incomplete entry, leaves the store as it was.
        const std::vector<std::uint8_t> fileBefore = FileBytes(Data().storePath);
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::Click: {
                    // Click takes desktop pixels, so the front window's client origin is added. It
                    // is asked for again at each click, since a step can change which window is in
                    // front.
                    const Point o = h.Front()->ClientOrigin();
                    h.Click({o.x + step.at.x, o.y + step.at.y});
                    break;
                }
                case Step::HelpBox: h.Command(1152); break;
                case Step::Repaint: h.Repaint(); break;
                case Step::Save: h.Press(1000); break;
            }
        }
        const AnalyzerState& s = State();
        EXPECT_EQ(s.currentScreen, kDrawEntryScreen) << c.name;
        EXPECT_EQ(s.entryNumbers, c.slots) << c.name;
        EXPECT_EQ(s.entryInvalid, c.invalid) << c.name;
        EXPECT_EQ(s.drawCount, 699) << c.name;
        ExpectShows(h, c.slots, c.name);
        EXPECT_EQ(FileBytes(Data().storePath), fileBefore) << c.name;
        // The directory is removed last, after the file in it has been read for the comparison
        // above.
        std::filesystem::remove_all(Data().storePath.parent_path());
    }
}

TEST(DrawEntryScreen, PaintsTheFixedPartsAndTheDate) {
    testing::AppHarness h;
    fw::Window* entry = OpenEntryScreen(h, 209);
    EXPECT_EQ(entry->Text(), "Enter New Data");
    EXPECT_EQ(h.Front(), entry);
    const testing::ClientPixels pixel = testing::ClientOf(h);
    EXPECT_TRUE(testing::ShowsText(pixel, 41, 7, "Enter New Data for:", 0x7F0000));
    EXPECT_TRUE(testing::ShowsText(pixel, 80, 33, kDateText, kYellow));
    EXPECT_TRUE(
        testing::ShowsText(pixel, 373, 280, "Deselect  Numbers.    Unwanted  Old", 0x7F0000));
    // Counted down the columns, 44 comes after 43 = 6 * 7 + 1 others, so it is in column 6 and row
    // 1, both from 0, and its text starts at (298, 190).
    EXPECT_TRUE(testing::ShowsText(pixel, 41 * 6 + 52, 39 * 1 + 151, "44", 0x7F0000));
    EXPECT_EQ(h.ClientPixel(1, 200), kRed);                           // outer frame
    EXPECT_EQ(h.ClientPixel(355, 290), kRed);                         // instruction box
    EXPECT_EQ(h.ClientPixel(48 * 3 - 4, 85), kRed);                   // slot box 3
    EXPECT_EQ(h.ClientPixel(41, 160), 0x7F0000);                      // cell of number 1
    // One row further down in the same column, (287, 238) would be on the frame of a cell for 45;
    // the plain ground must show there.
    EXPECT_EQ(h.ClientPixel(41 * 6 + 41, 39 * 2 + 160), kLightGrey);  // no cell below 44
    // x 1000 lies outside the grid and maps to no number, so a freshly opened screen holds no
    // click that could toggle one.
    EXPECT_EQ(State().entryClickX, 1000);
    std::filesystem::remove_all(Data().storePath.parent_path());
}

// ---------------------------------------------------------------------------------------------
// Saving.

void EnterNumbers(testing::AppHarness& h, std::initializer_list<int> numbers) {
    const Point o = h.Front()->ClientOrigin();
    for (int n : numbers) {
        const Point c = CellCentre(n);
        h.Click({o.x + c.x, o.y + c.y});
    }
}

TEST(DrawEntrySave, ANewDrawIsAddedEverywhereAndWrittenBack) {
    testing::AppHarness h;
    // A copy taken before the save, so that the old draws can be compared with what the save
    // leaves.
    const DrawHistory delivered = History();
    fw::Window* entry = OpenEntryScreen(h, 209);
    plat::Window* dateScreen = entry->Parent();
    EnterNumbers(h, {44, 2, 30, 15, 8, 21});
    const DrawRecord entered{2, 8, 15, 21, 30, 44};
    ASSERT_TRUE(h.Press(1000));

    const AnalyzerState& s = State();
    EXPECT_EQ(s.currentScreen, kEntryDateScreen);
    EXPECT_EQ(h.Front(), dateScreen);
    EXPECT_EQ(s.drawCount, 700);
    // The new draw has index 699 = 3 * 208 + 75: three full turns of the ring, then slot 76, as
    // slots count from 1.
    EXPECT_EQ(s.latestSlot, 76);
    EXPECT_EQ(s.ringTurns, 3);
    EXPECT_EQ(s.entryDrawCount, 700);
    // One more draw shifts the rows by one, so what was entered at row 209 is now row 208. The
    // selection follows it, and the index stays 699.
    EXPECT_EQ(s.selectedRow, 208);
    EXPECT_EQ(s.selectedDraw, 699);
    EXPECT_EQ(s.selectedDraw, IndexOfRow(s.entryDrawCount, s.selectedRow));
    EXPECT_EQ(Recent().Row(208), entered);
    // Row 1 stood for index 491 before the save and stands for 492 now. Row 209 is empty again,
    // ready for the next new draw.
    EXPECT_EQ(Recent().Row(1), delivered.Archive(492));
    EXPECT_EQ(Recent().Row(209), DrawRecord{});
    EXPECT_EQ(History().Ring(76), entered);
    EXPECT_EQ(History().Archive(699), entered);

    std::string error;
    // Loading the file again checks what reached the disk, not just the memory it was written
    // from.
    const std::optional<DrawHistory> reread = HistoryStore::Load(Data().storePath, error);
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(reread->Image(), History().Image());
    ASSERT_EQ(reread->DrawCount(), 700);
    for (int i = 0; i < 699; ++i) EXPECT_EQ(reread->Archive(i), delivered.Archive(i)) << i;
    std::filesystem::remove_all(Data().storePath.parent_path());
}

TEST(DrawEntrySave, ACorrectionChangesOnlyThatDraw) {
    testing::AppHarness h;
    const DrawHistory delivered = History();
    const int row = 100;
    const int index = IndexOfRow(699, row);  // 590
    OpenEntryScreen(h, row);
    const DrawRecord before = delivered.Archive(index);
    ASSERT_EQ(State().entryNumbers, before);
    const int removed = before[2];
    // Finds the smallest number missing from the draw, 7 at the latest as six are taken. A click
    // on a number already there would remove it instead.
    int added = 1;
    while (std::find(before.begin(), before.end(), added) != before.end()) ++added;
    // The removal has to come first: with six slots full, a further number is ignored.
    EnterNumbers(h, {removed, added});
    DrawRecord corrected = before;
    // Overwrites the removed third number; the sort then restores the ascending order that records
    // keep.
    corrected[2] = static_cast<std::uint8_t>(added);
    std::sort(corrected.begin(), corrected.end());
    ASSERT_TRUE(h.Press(1000));

    const AnalyzerState& s = State();
    EXPECT_EQ(s.currentScreen, kEntryDateScreen);
    EXPECT_EQ(s.drawCount, 699);
    EXPECT_EQ(s.entryDrawCount, 699);
    EXPECT_EQ(s.selectedRow, row);
    EXPECT_EQ(s.selectedDraw, index);
    EXPECT_EQ(Recent().Row(row), corrected);
    // 590 % 208 is 174, so the draw sits in ring slot 175.
    EXPECT_EQ(History().Ring(index % 208 + 1), corrected);
    std::string error;
    const std::optional<DrawHistory> reread = HistoryStore::Load(Data().storePath, error);
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(reread->Image(), History().Image());
    for (int i = 0; i < 699; ++i)
        EXPECT_EQ(reread->Archive(i), i == index ? corrected : delivered.Archive(i)) << i;
    // Comparing with the old archive shows that a correction shifts no rows, unlike a new draw.
    for (int r = 1; r <= 208; ++r)
        if (r != row) {
            EXPECT_EQ(Recent().Row(r), delivered.Archive(IndexOfRow(699, r))) << r;
        }
    std::filesystem::remove_all(Data().storePath.parent_path());
}

// The entry screen run on steps, so that a step can look at an open message box and close it.
class EntryRun : public testing::SteppedRun {
public:
    using SteppedRun::SteppedRun;

    // Queues the opening as a step. row is captured by value because the step runs later, within
    // Run. The step sends no click or key, so it pushes a wake for the event loop instead.
    void OpenEntry(int row) {
        Do([this, row] {
            auto* main = static_cast<AnalyzerWindow*>(app->MainWindow());
            auto* dateScreen = static_cast<AnalyzerWindow*>(OpenScreen(main, kEntryDateScreen));
            desktop.ProcessPending();
            SetUpEntry(row);
            OpenScreen(dateScreen, kDrawEntryScreen);
            host.PushWake();
        });
    }
    void Enter(std::initializer_list<int> numbers) {
        // One step per number. The front window and its origin are looked up when the step runs,
        // because the entry screen is not open yet when it is queued.
        for (int n : numbers)
            Do([this, n] {
                const Point o = desktop.FrontWindow()->ClientOrigin();
                const Point c = CellCentre(n);
                host.PushClick({o.x + c.x, o.y + c.y});
            });
    }
    // Checks the open box and closes it with Return, as a user pressing OK.
    void ExpectBox(const std::string& textStart, const std::string& textEnd) {
        // The texts are copied into the step, since the caller's strings may be temporaries that
        // are gone by the time it runs.
        Do([this, textStart, textEnd] {
            plat::Window* box = desktop.Modal();
            // ASSERT leaves this step and not the whole test, so the tests also count boxTexts
            // after Run.
            ASSERT_NE(box, nullptr) << "no message box";
            EXPECT_NE(dynamic_cast<MessageDialog*>(box), nullptr);
            EXPECT_EQ(box->Text(), "Sortaval");
            std::string text;
            plat::Window* ok = nullptr;
            for (const auto& c : box->Children()) {
                if (c->IsPushButton())
                    ok = c.get();
                else
                    text = c->Text();
            }
            boxTexts.push_back(text);
            // Only the start and the end of the message are compared, which leaves room for
            // varying text between them.
            EXPECT_EQ(text.rfind(textStart, 0), 0u) << text;
            // The length is checked first, as the subtraction would wrap around for a text shorter
            // than textEnd.
            EXPECT_TRUE(text.size() >= textEnd.size() &&
                        text.compare(text.size() - textEnd.size(), textEnd.size(), textEnd) == 0)
                << text;
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->Text(), "OK");
            EXPECT_EQ(ok->Id(), 1);
            EXPECT_TRUE(static_cast<plat::Button*>(ok)->IsDefault());
            const plat::Rect b = box->WindowRect();
            const plat::Rect p = box->Parent()->WindowRect();
            // left + right is twice the centre, so a difference of 1 allows half a pixel, which
            // cannot be avoided when one width is odd and the other even.
            EXPECT_LE(std::abs((b.left + b.right) - (p.left + p.right)), 1);
            EXPECT_LE(std::abs((b.top + b.bottom) - (p.top + p.bottom)), 1);
            // Return presses the default button, so the box is gone before the following steps
            // look at the entry screen.
            host.PushKey(plat::Key::Return);
        });
    }

    std::vector<std::string> boxTexts;
};

constexpr const char* kCannotSave = "The draw could not be saved: ";

TEST(DrawEntrySave, AFailedSaveKeepsTheNumbersAndChangesNothingAndCanBeRetried) {
    const std::filesystem::path store = testing::CopyOfImage();
    const std::filesystem::path dir = store.parent_path();
    const std::vector<std::uint8_t> delivered = FileBytes(store);
    EntryRun run(store);
    std::vector<std::uint8_t> imageBefore;
    run.OpenEntry(209);
    run.Enter({3, 14, 15, 9, 26, 35});
    run.Do([&] {
        // Copied before the directory goes, so it holds the history that a failed save must leave
        // in memory.
        imageBefore = History().Image();
        // The medium is gone: the store's directory can no longer be written.
        std::filesystem::rename(dir, dir.string() + ".away");
    });
    run.Press(1000);
    run.ExpectBox(kCannotSave, "No such file or directory");
    run.Do([&] {
        const AnalyzerState& s = State();
        EXPECT_EQ(s.currentScreen, kDrawEntryScreen);
        EXPECT_EQ(run.desktop.FrontWindow()->Text(), "Enter New Data");
        // The numbers stay chosen, in ascending order, so the second Press needs no new clicks.
        EXPECT_EQ(s.entryNumbers, (EntrySlots{3, 9, 14, 15, 26, 35}));
        EXPECT_EQ(s.entryInvalid, 0);
        EXPECT_EQ(s.drawCount, 699);
        EXPECT_EQ(s.latestSlot, 75);
        EXPECT_EQ(s.entryDrawCount, 699);
        EXPECT_EQ(s.selectedRow, 209);
        EXPECT_EQ(History().Image(), imageBefore);
        EXPECT_EQ(Recent().Row(209), DrawRecord{});
        // The directory has to return before its file can be compared and before the save is tried
        // again.
        std::filesystem::rename(dir.string() + ".away", dir);
        EXPECT_EQ(FileBytes(store), delivered);
    });
    run.Press(1000);
    run.Do([&] {
        const AnalyzerState& s = State();
        EXPECT_EQ(s.currentScreen, kEntryDateScreen);
        EXPECT_EQ(s.drawCount, 700);
        EXPECT_EQ(Recent().Row(208), (DrawRecord{3, 9, 14, 15, 26, 35}));
        std::string error;
        const std::optional<DrawHistory> reread = HistoryStore::Load(store, error);
        ASSERT_TRUE(reread) << error;
        EXPECT_EQ(reread->DrawCount(), 700);
    });
    run.Run();
    // The one box came from the first save; a second would mean the retry had failed too.
    EXPECT_EQ(run.boxTexts.size(), 1u);
    std::filesystem::remove_all(dir);
}

// A store the user made read-only stays as it is, root or not: the box says so and the
// entered numbers stay for a save once it may be written again.
TEST(DrawEntrySave, AReadOnlyStoreIsNotReplacedAndTheNumbersStay) {
    const std::filesystem::path store = testing::CopyOfImage();
    const std::vector<std::uint8_t> delivered = FileBytes(store);
    EntryRun run(store);
    run.OpenEntry(209);
    run.Enter({3, 14, 15, 9, 26, 35});
    // Write permission is taken away after the entry, just before the save, so the screen opens
    // and fills as usual.
    run.Do([&] { std::filesystem::permissions(store, std::filesystem::perms::owner_read); });
    run.Press(1000);
    run.ExpectBox(kCannotSave + store.string(), " is read-only; nothing was saved");
    run.Do([&] {
        const AnalyzerState& s = State();
        EXPECT_EQ(s.currentScreen, kDrawEntryScreen);
        EXPECT_EQ(s.entryNumbers, (EntrySlots{3, 9, 14, 15, 26, 35}));
        EXPECT_EQ(s.drawCount, 699);
        EXPECT_EQ(FileBytes(store), delivered);
        EXPECT_FALSE(std::filesystem::exists(store.string() + ".bak"));
        EXPECT_EQ(std::filesystem::status(store).permissions(), std::filesystem::perms::owner_read);
        // Makes the store writable again for the second save, which uses the numbers still on the
        // screen.
        std::filesystem::permissions(
            store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    });
    run.Press(1000);
    run.Do([&] { EXPECT_EQ(State().drawCount, 700); });
    run.Run();
    EXPECT_EQ(run.boxTexts.size(), 1u);
    std::filesystem::remove_all(store.parent_path());
}

TEST(DrawEntrySave, AFullStoreTakesNoNewDrawButStillTakesCorrections) {
    // A history at its limit of 32,767 draws.
    std::string error;
    const std::optional<DrawHistory> delivered =
        HistoryStore::Load(testing::DeliveredImage(), error);
    ASSERT_TRUE(delivered) << error;
    std::vector<DrawRecord> draws;
    // Repeats the 699 delivered draws up to the limit. size() is read before the new draw is
    // added, so draw i is a copy of draw i % 699.
    while (draws.size() < static_cast<std::size_t>(kMaxDrawCount))
        draws.push_back(delivered->Archive(static_cast<int>(draws.size() % 699)));
    const std::optional<DrawHistory> full = DrawHistory::FromDraws(draws, error);
    ASSERT_TRUE(full) << error;
    const std::filesystem::path store = testing::CopyOfImage();
    ASSERT_TRUE(HistoryStore::Save(store, *full, error)) << error;
    const std::vector<std::uint8_t> fileBefore = FileBytes(store);

    EntryRun run(store);
    // Row 209 gives index 32767, one past the last index 32766, so this is a new draw and needs
    // room the history does not have.
    run.OpenEntry(209);
    run.Enter({1, 2, 3, 4, 5, 6});
    run.Press(1000);
    run.ExpectBox(std::string(kCannotSave) + "The draw history is full",
                  "32767 draws, the most it can hold.");
    run.Do([&] {
        const AnalyzerState& s = State();
        EXPECT_EQ(s.currentScreen, kDrawEntryScreen);
        EXPECT_EQ(s.entryNumbers, (EntrySlots{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(s.drawCount, kMaxDrawCount);
        EXPECT_EQ(History().DrawCount(), kMaxDrawCount);
        EXPECT_EQ(FileBytes(store), fileBefore);
    });
    run.Press(1017);
    run.Do([&] { EXPECT_EQ(State().currentScreen, kEntryDateScreen); });
    run.Run();

    // The latest draw of the full store can still be corrected.
    EntryRun again(store);
    // Row 208 is index 32766, a draw that exists, so saving it does not raise the count.
    again.OpenEntry(208);
    DrawRecord latest = full->Archive(kMaxDrawCount - 1);
    int added = 1;
    while (std::find(latest.begin(), latest.end(), added) != latest.end()) ++added;
    // The first number is dropped before the other is added, as a full set of six takes no
    // seventh.
    again.Enter({latest[0], added});
    again.Press(1000);
    again.Do([&] { EXPECT_EQ(State().currentScreen, kEntryDateScreen); });
    again.Run();
    EXPECT_TRUE(again.boxTexts.empty());
    const std::optional<DrawHistory> reread = HistoryStore::Load(store, error);
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(reread->DrawCount(), kMaxDrawCount);
    // The expected record is built as the screen would build it: the dropped number replaced, then
    // all six put in order.
    latest[0] = static_cast<std::uint8_t>(added);
    std::sort(latest.begin(), latest.end());
    EXPECT_EQ(reread->Archive(kMaxDrawCount - 1), latest);
    std::filesystem::remove_all(store.parent_path());
}

}  // namespace
}  // namespace sortaval
