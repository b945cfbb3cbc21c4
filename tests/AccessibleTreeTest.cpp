// The window tree a screen reader reads, and its presses, on the program itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "platform/user/Accessible.h"
#include "resources/Ids.h"

namespace sortaval::testing {
namespace {

using plat::AccessibleNode;
using plat::AccessibleRole;
using plat::AccessibleTree;

// The node of that role and name under parent (-1: a top-level window), or nullptr.
const AccessibleNode* Find(const AccessibleTree& tree, int parent, AccessibleRole role,
                           const std::string& name) {
    // Nodes refer to each other by index into tree.nodes. The search covers one level and takes
    // the first match; the pointer it returns lies inside the tree and holds as long as that tree
    // is neither destroyed nor assigned anew.
    const std::vector<int>& list =
        parent < 0 ? tree.topLevel : tree.nodes[static_cast<std::size_t>(parent)].children;
    for (int i : list) {
        const AccessibleNode& n = tree.nodes[static_cast<std::size_t>(i)];
        if (n.role == role && n.name == name) return &n;
    }
    return nullptr;
}

int IndexOf(const AccessibleTree& tree, const AccessibleNode* node) {
    // Pointer distance from the first node, so the node must come from this very tree and not be
    // nullptr; hence the ASSERT_NE before most uses.
    return static_cast<int>(node - tree.nodes.data());
}

std::vector<std::string> NamesOf(const AccessibleTree& tree, int parent, AccessibleRole role) {
    // The children's order is kept, so the lists the tests compare with fix the order of the
    // controls as well as their names.
    std::vector<std::string> names;
    for (int i : tree.nodes[static_cast<std::size_t>(parent)].children)
        if (tree.nodes[static_cast<std::size_t>(i)].role == role)
            names.push_back(tree.nodes[static_cast<std::size_t>(i)].name);
    return names;
}

TEST(AccessibleTree, StartScreenHasItsButtonsAndMenus) {
    AppHarness h;
    // The tree is a snapshot: what changes on the desktop afterwards shows up in a new reading,
    // not in this one.
    const AccessibleTree tree = plat::ReadAccessibleTree(h.desktop);
    const AccessibleNode* start = Find(tree, -1, AccessibleRole::Frame, "Sortaval");
    ASSERT_NE(start, nullptr);
    const int s = IndexOf(tree, start);
    EXPECT_EQ(
        NamesOf(tree, s, AccessibleRole::PushButton),
        (std::vector<std::string>{
            "Frequency Analyses", "Regression Analyses", "Conjunction Analyses", "'OVERDUE' Chart",
            "Frequency Chart", "Patterns", "Skipping Habit Table", "Archives and Trend Analyses",
            "Enter New or Change Old Data", "Random Generator", "Exit Program"}));
    EXPECT_EQ(start->rect, (plat::Rect{0, 0, 640, 480}));
    EXPECT_TRUE(start->states & plat::kAccActive);
    // The focus is on a node of the tree, and only that node says so.
    ASSERT_GE(tree.focus, 0);
    int focused = 0;
    // The comparison adds 1 for a focused node and 0 for another, so two nodes claiming the focus
    // would give 2 and fail.
    for (const AccessibleNode& n : tree.nodes) focused += (n.states & plat::kAccFocused) != 0;
    EXPECT_EQ(focused, 1);
    // Looked up by role alone, as the test relies on no name for the bar; Find would need one.
    const AccessibleNode* bar = nullptr;
    for (int i : start->children)
        if (tree.nodes[static_cast<std::size_t>(i)].role == AccessibleRole::MenuBar)
            bar = &tree.nodes[static_cast<std::size_t>(i)];
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(NamesOf(tree, IndexOf(tree, bar), AccessibleRole::Menu),
              (std::vector<std::string>{"About", "Help"}));
    const AccessibleNode* help = Find(tree, IndexOf(tree, bar), AccessibleRole::Menu, "Help");
    ASSERT_NE(help, nullptr);
    EXPECT_GE(help->children.size(), 10u);
    const AccessibleNode* about = Find(tree, IndexOf(tree, bar), AccessibleRole::Menu, "About");
    ASSERT_NE(about, nullptr);
    EXPECT_NE(Find(tree, IndexOf(tree, about), AccessibleRole::MenuItem, "About Sortaval"),
              nullptr);
    // A closed menu's items are not shown and have no place.
    const AccessibleNode& first = tree.nodes[static_cast<std::size_t>(help->children[0])];
    EXPECT_EQ(first.name, "Frequency Analyzer Help");
    EXPECT_FALSE(first.states & plat::kAccShowing);
    EXPECT_TRUE(first.rect.Empty());
}

TEST(AccessibleTree, PressOpensTheScreenAsAClickDoes) {
    // The click has to be finished before the second harness is made. Constructing a harness
    // resets the shared State(), so from then on State() speaks for the second program, while the
    // first keeps its picture in its own desktop's framebuffer.
    AppHarness clicked;
    ASSERT_TRUE(clicked.Press(idRegressionAnalyses));
    AppHarness pressed;
    const AccessibleTree tree = plat::ReadAccessibleTree(pressed.desktop);
    const AccessibleNode* start = Find(tree, -1, AccessibleRole::Frame, "Sortaval");
    const AccessibleNode* button =
        Find(tree, IndexOf(tree, start), AccessibleRole::PushButton, "Regression Analyses");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(plat::PressAccessible(pressed.desktop, button->key));
    // AppHarness::Press handles pending messages itself; a press through the accessible tree
    // bypasses it, so the messages and paints are run here before the state and the pixels are
    // read.
    pressed.desktop.ProcessPending();
    EXPECT_EQ(State().currentScreen, kRegressionScreen);
    const plat::Surface& a = clicked.desktop.Framebuffer();
    const plat::Surface& b = pressed.desktop.Framebuffer();
    int differ = 0;
    // Compares the full 640 by 480 screen, so a button left looking pressed or a focus mark in
    // another place would count as a difference.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) differ += a.GetPixel(x, y) != b.GetPixel(x, y);
    EXPECT_EQ(differ, 0);

    // The earlier tree still describes the start screen, so the new screen needs a reading of its
    // own.
    const AccessibleTree after = plat::ReadAccessibleTree(pressed.desktop);
    const AccessibleNode* screen = Find(after, -1, AccessibleRole::Frame, "Regression Analyzer");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(NamesOf(after, IndexOf(after, screen), AccessibleRole::PushButton),
              (std::vector<std::string>{"Number DOWN", "Number UP", "Exit"}));
    // The start screen's opening items are greyed now; a press of one is refused.
    const AccessibleNode* about = nullptr;
    // Goes through the whole node list because the item belongs to the start screen's menu, not to
    // the children of the Regression Analyzer frame.
    for (const AccessibleNode& n : after.nodes)
        if (n.name == "About Sortaval") about = &n;
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->states & plat::kAccEnabled);
    EXPECT_FALSE(plat::PressAccessible(pressed.desktop, about->key));
    // A chart has no press.
    const AccessibleNode* chart = nullptr;
    for (int i : screen->children)
        if (after.nodes[static_cast<std::size_t>(i)].role == AccessibleRole::Chart)
            chart = &after.nodes[static_cast<std::size_t>(i)];
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->pressable);
    EXPECT_FALSE(plat::PressAccessible(pressed.desktop, chart->key));
    // A key of a window that went is refused too.
    EXPECT_FALSE(plat::PressAccessible(pressed.desktop, "w999999.c1"));
    EXPECT_FALSE(plat::FocusAccessible(pressed.desktop, "nonsense"));
}

TEST(AccessibleTree, EntryNumbersToggleAndFocusMoves) {
    AppHarness h;
    // A new draw, after the latest: its slots are empty.
    ASSERT_TRUE(h.Press(idEnterOrChangeData));
    ASSERT_TRUE(h.Press(idOneDrawAhead));
    // Confirms the step past the latest draw before the tool is opened; on a stored draw the grid
    // would start with numbers already checked.
    ASSERT_EQ(State().selectedRow, kNewDrawRow);
    ASSERT_TRUE(h.Press(idOpenTool));
    ASSERT_EQ(State().currentScreen, kDrawEntryScreen);
    for (int n : {3, 11, 17, 26, 35, 44}) {
        // Read again for each number, so that the unchecked test below sees the effect of the
        // presses before it: pressing 3 must not have checked 11.
        const AccessibleTree tree = plat::ReadAccessibleTree(h.desktop);
        const AccessibleNode* entry = Find(tree, -1, AccessibleRole::Frame, "Enter New Data");
        ASSERT_NE(entry, nullptr);
        const AccessibleNode* cell =
            Find(tree, IndexOf(tree, entry), AccessibleRole::ToggleButton, std::to_string(n));
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->states & plat::kAccChecked);
        ASSERT_TRUE(plat::PressAccessible(h.desktop, cell->key)) << n;
        h.desktop.ProcessPending();
    }
    // One more reading after the loop, since the last one inside it was made before 44 was
    // pressed.
    const AccessibleTree tree = plat::ReadAccessibleTree(h.desktop);
    const AccessibleNode* entry = Find(tree, -1, AccessibleRole::Frame, "Enter New Data");
    std::vector<std::string> checked;
    for (int i : entry->children) {
        const AccessibleNode& n = tree.nodes[static_cast<std::size_t>(i)];
        if (n.role == AccessibleRole::ToggleButton && (n.states & plat::kAccChecked))
            checked.push_back(n.name);
    }
    // The whole list is compared, so a seventh checked number fails the test as surely as a
    // missing one.
    EXPECT_EQ(checked, (std::vector<std::string>{"3", "11", "17", "26", "35", "44"}));
    // Find matches the exact name, so this one lookup checks both the numbers read out and the
    // verdict that they can be saved.
    EXPECT_NE(Find(tree, IndexOf(tree, entry), AccessibleRole::Label,
                   "Numbers: 3 11 17 26 35 44. Data is VALID and CAN be Saved"),
              nullptr);

    const AccessibleNode* exit =
        Find(tree, IndexOf(tree, entry), AccessibleRole::PushButton, "Exit without Saving");
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(plat::FocusAccessible(h.desktop, exit->key));
    h.desktop.ProcessPending();
    const AccessibleTree focused = plat::ReadAccessibleTree(h.desktop);
    ASSERT_GE(focused.focus, 0);
    // Compared by key, because the two nodes come from different readings and an index means
    // something within its own tree only.
    EXPECT_EQ(focused.nodes[static_cast<std::size_t>(focused.focus)].key, exit->key);
}

TEST(AccessibleTree, TicketGridTogglesAndItsFiguresAreRead) {
    AppHarness h;
    h.Command(cmIsItChance);
    ASSERT_TRUE(h.Press(idCheckTicketView));
    // Fills the caller's tree instead of a local one: the node returned points into it and would
    // dangle if the tree ended with the lambda.
    const auto frame = [&h](AccessibleTree& tree) {
        tree = plat::ReadAccessibleTree(h.desktop);
        return Find(tree, -1, AccessibleRole::Frame, "Is It Chance?");
    };
    AccessibleTree tree;
    for (int n : {3, 11, 17, 26, 35, 44}) {
        // Each call overwrites the one shared tree and so invalidates the nodes found in the turn
        // before; screen and cell are therefore looked up afresh.
        const AccessibleNode* screen = frame(tree);
        ASSERT_NE(screen, nullptr);
        const AccessibleNode* cell =
            Find(tree, IndexOf(tree, screen), AccessibleRole::ToggleButton, std::to_string(n));
        ASSERT_NE(cell, nullptr) << n;
        ASSERT_TRUE(plat::PressAccessible(h.desktop, cell->key));
        h.desktop.ProcessPending();
    }
    const AccessibleNode* screen = frame(tree);
    ASSERT_NE(screen, nullptr);
    int checked = 0;
    const AccessibleNode* chart = nullptr;
    for (int i : screen->children) {
        const AccessibleNode& n = tree.nodes[static_cast<std::size_t>(i)];
        // Adds 1 when both conditions hold. Buttons of other roles on this screen do not disturb
        // the count of six.
        checked += n.role == AccessibleRole::ToggleButton && (n.states & plat::kAccChecked);
        if (n.role == AccessibleRole::Chart) chart = &n;
    }
    EXPECT_EQ(checked, 6);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->name, "Is It Chance? - Check a Ticket");
    // A substring is enough here, as the description may hold further figures; the ticket's
    // numbers must stand in it ascending, with single spaces between them.
    EXPECT_NE(chart->description.find("3 11 17 26 35 44"), std::string::npos) << chart->description;
}

// A single ampersand marks the shortcut letter and is dropped, while a doubled one stands for a
// real ampersand and leaves one. Blanks at either end go, and a run inside shrinks to one, so
// padding meant for the eye is not read out.
TEST(AccessibleTree, MenuTextsReadWithoutMarkersOrRunsOfBlanks) {
    EXPECT_EQ(plat::ReadableMenuText("&File"), "File");
    EXPECT_EQ(plat::ReadableMenuText("Save && Exit"), "Save & Exit");
    EXPECT_EQ(plat::ReadableMenuText("   8    9  10  "), "8 9 10");
    EXPECT_EQ(plat::ReadableMenuText("  100 Draws"), "100 Draws");
}

}  // namespace
}  // namespace sortaval::testing
