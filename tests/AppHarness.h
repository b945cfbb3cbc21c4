// Runs the program in-process for tests, on an off-screen desktop and the scripted host:
// started and idle (AppHarness), or run on steps (SteppedRun).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/AnalyzerApplication.h"
#include "shell/AnalyzerState.h"
#include "history/HistoryStore.h"
#include "HistoryFixtures.h"
#include "ScreenProbe.h"
#include "ScriptedHost.h"
#include "platform/user/Desktop.h"

namespace sortaval::testing {

// A private copy of an image in a fresh directory, so that saving never touches the original.
inline std::filesystem::path CopyOfImage(const std::filesystem::path& image = DeliveredImage()) {
    // The copies go when the test program ends.
    auto copy = FreshTestDirectory("sortaval-test") / "history.dat";
    std::filesystem::copy_file(image, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// The program with a history installed and a fixed random seed, on an off-screen desktop fed
// by the scripted host; not started yet.
class TestProgram {
public:
    explicit TestProgram(const std::filesystem::path& image = CopyOfImage(),
                         std::uint64_t seed = 7) {
        std::string error;
        auto history = HistoryStore::Load(image, error);
        EXPECT_TRUE(history) << error;
        State() = AnalyzerState{};
        if (history) InstallHistory(std::move(*history), image);
        SetFixedSeed(seed);
        app = std::make_unique<AnalyzerApplication>(desktop, host);
    }
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    plat::Window* Front() const { return desktop.FrontWindow(); }
    plat::Window* Main() const { return app->MainWindow(); }

    plat::Desktop desktop;
    ScriptedHost host;
    std::unique_ptr<AnalyzerApplication> app;
};

inline plat::Point Centre(plat::Rect r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The screen point at the middle of the push button with that id in the front window.
inline std::optional<plat::Point> ButtonCentre(const plat::Desktop& desktop, int id) {
    plat::Window* front = desktop.FrontWindow();
    if (!front) return std::nullopt;
    for (const auto& c : front->Children())
        if (c->IsPushButton() && c->Id() == id)
            return Centre(c->WindowRect().Offset(front->ClientOrigin()));
    return std::nullopt;
}

// The program started and idle: input events, button presses and commands are handed to the
// desktop at once, each followed by the message processing and paints the desktop does before
// it waits for input again.
class AppHarness : public TestProgram {
public:
    explicit AppHarness(const std::filesystem::path& image = CopyOfImage(), std::uint64_t seed = 7)
        : TestProgram(image, seed) {
        app->Run();  // start-up; returns at once because the host has no input
        desktop.ProcessPending();
    }

    // Presses the push button with that id in the front window, as a click on it would.
    bool Press(int id) {
        const std::optional<plat::Point> p = ButtonCentre(desktop, id);
        if (p) Click(*p);
        return p.has_value();
    }
    // A command without a source posted to the front window, as its menu would.
    void Command(int command) {
        desktop.PostCommand(Front(), command);
        desktop.ProcessPending();
    }
    void Input(const plat::InputEvent& e) {
        desktop.HandleInput(e);
        desktop.ProcessPending();
    }
    void Click(plat::Point p) {
        Input({plat::InputEvent::Type::MouseDown, p});
        Input({plat::InputEvent::Type::MouseUp, p});
    }
    void Key(plat::Key key, bool shift = false, bool alt = false) {
        plat::InputEvent e{plat::InputEvent::Type::KeyDown};
        e.key = key;
        e.shift = shift;
        e.alt = alt;
        Input(e);
    }
    // The front window painted whole again, as after a change it was not told of.
    void Repaint() {
        Front()->InvalidateAll();
        desktop.ProcessPending();
    }
    // Screen pixel as 0xBBGGRR.
    plat::Color Pixel(int x, int y) const { return desktop.Framebuffer().GetPixel(x, y); }
    // Client pixel of the front window.
    plat::Color ClientPixel(int x, int y) const {
        plat::Point o = Front()->ClientOrigin();
        return Pixel(o.x + x, o.y + y);
    }
};

// The client pixels of the harness's front window, for the probes of ScreenProbe.h.
inline ClientPixels ClientOf(const AppHarness& h) {
    return [&h](int x, int y) { return h.ClientPixel(x, y); };
}

// Six numbers the record does not hold, in order: as a correction of that draw, every count
// it touches changes.
inline DrawRecord NumbersNotIn(const DrawRecord& record) {
    DrawRecord other{};
    for (int k = 0, n = 1; k < 6; ++n)
        if (std::find(record.begin(), record.end(), n) == record.end())
            other[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(n);
    return other;
}

// The program's history with draw `index` corrected to `record`, installed as a saved entry
// would install it.
inline ::testing::AssertionResult InstallCorrection(int index, const DrawRecord& record) {
    std::string error;
    std::optional<DrawHistory> corrected = History().WithCorrection(index, record, error);
    if (!corrected) return ::testing::AssertionFailure() << error;
    InstallHistory(std::move(*corrected), Data().storePath);
    return ::testing::AssertionSuccess();
}

// Whether the front window's client pixels in `area` are those of `expected`; with `before`,
// `changed` counts the pixels there that differ from it.
inline ::testing::AssertionResult ClientShows(const AppHarness& h, const plat::Surface& expected,
                                              plat::Rect area,
                                              const plat::Surface* before = nullptr,
                                              int* changed = nullptr) {
    if (changed) *changed = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (h.ClientPixel(x, y) != expected.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << "client pixel " << x << ", " << y << " is " << Hex(h.ClientPixel(x, y))
                       << ", not " << Hex(expected.GetPixel(x, y));
            if (before && changed) *changed += before->GetPixel(x, y) != expected.GetPixel(x, y);
        }
    return ::testing::AssertionSuccess();
}

// The program run on a list of steps, for what happens while the program itself waits for
// input, inside a modal box or a message box: queue the steps, then Run() starts the program
// and returns when the steps are done. Each step runs when the program waits for input and
// the input of the steps before it has been handled.
class SteppedRun : public TestProgram {
public:
    using TestProgram::TestProgram;

    // Runs the program until it has ended, or waits for input with no step left; stepsLeft
    // steps are expected not to have run (a step after the program ended, say).
    void Run(std::size_t stepsLeft = 0) {
        app->Run();
        EXPECT_EQ(host.steps.size(), stepsLeft) << "steps that did not run";
    }

    void Do(std::function<void()> step) { host.Then(std::move(step)); }
    void Click(plat::Point p) {
        Do([this, p] { host.PushClick(p); });
    }
    void Key(plat::Key key, bool shift = false, bool alt = false) {
        Do([this, key, shift, alt] { host.PushKey(key, shift, alt); });
    }
    // A click on the push button with that id in the front window.
    void Press(int id) {
        Do([this, id] {
            const std::optional<plat::Point> p = ButtonCentre(desktop, id);
            ASSERT_TRUE(p) << "no button " << id;
            host.PushClick(*p);
        });
    }
    // The notification a button of the front window sends, for buttons a stand-in lacks.
    void Notify(int id) {
        Do([this, id] {
            desktop.PostChildNotify(desktop.FrontWindow(), id);
            host.PushWake();
        });
    }
    // A command posted to the front window, as its menu would post it.
    void Command(int command) {
        Do([this, command] {
            desktop.PostCommand(desktop.FrontWindow(), command);
            host.PushWake();
        });
    }
    // Opens the front window's menu bar item and chooses the item, by clicks.
    void Menu(std::string bar, std::string item) {
        Do([this, bar] {
            plat::Window* front = desktop.FrontWindow();
            ASSERT_TRUE(front->GetMenu()) << front->Text();
            const auto& items = front->GetMenu()->Bar();
            for (int i = 0; i < static_cast<int>(items.size()); ++i)
                if (items[i].text == bar)
                    return host.PushClick(Centre(desktop.MenuBarItemRect(front, i)));
            ADD_FAILURE() << "no menu " << bar;
        });
        Do([this, item] {
            const auto* items = desktop.OpenPopupItems();
            ASSERT_TRUE(items) << "no open menu for " << item;
            for (int i = 0; i < static_cast<int>(items->size()); ++i)
                if ((*items)[i].text == item)
                    return host.PushClick(Centre(desktop.OpenPopupItemRect(i)));
            ADD_FAILURE() << "no menu item " << item;
        });
    }
};

}  // namespace sortaval::testing
