#pragma once
// Runs the program in-process on an off-screen desktop for tests: start-up as the real
// program does it, then input events, button presses and commands, each followed by the
// message processing and paints the desktop does before it waits for input again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/AnalyzerApplication.h"
#include "shell/AnalyzerState.h"
#include "history/HistoryStore.h"
#include "platform/user/Desktop.h"

namespace sortaval::testing {

inline std::filesystem::path DeliveredImage() {
    return std::filesystem::path(SORTAVAL_BUILD_DIR) / "history.dat";
}

// A private copy of an image in a fresh directory, so that saving never touches the original.
inline std::filesystem::path CopyOfImage(const std::filesystem::path& image = DeliveredImage()) {
    // The copies go when the test program ends.
    struct Cleanup {
        std::vector<std::filesystem::path> dirs;
        ~Cleanup() {
            std::error_code ec;
            for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
        }
    };
    static Cleanup cleanup;
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("sortaval-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    cleanup.dirs.push_back(dir);
    auto copy = dir / "history.dat";
    std::filesystem::copy_file(image, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

class NoInputHost : public plat::Host {
public:
    bool WaitInput(plat::InputEvent&) override { return false; }
    void Present(const plat::Surface&) override { ++presents; }
    int presents = 0;
};

class AppHarness {
public:
    explicit AppHarness(const std::filesystem::path& image = CopyOfImage(), std::uint64_t seed = 7) {
        std::string error;
        auto history = HistoryStore::Load(image, error);
        EXPECT_TRUE(history) << error;
        State() = AnalyzerState{};
        InstallHistory(std::move(*history), image);
        SetFixedSeed(seed);
        app = std::make_unique<AnalyzerApplication>(desktop, host);
        app->Run();  // start-up; returns at once because no input comes
        desktop.ProcessPending();
    }

    plat::Window* Front() { return desktop.FrontWindow(); }
    plat::Window* Main() { return app->MainWindow(); }

    // Presses the push button with that id in the front window, as a click on it would.
    bool Press(int id) {
        plat::Window* front = Front();
        for (const auto& c : front->Children()) {
            if (c->IsPushButton() && c->Id() == id) {
                plat::Rect r = c->WindowRect().Offset(front->ClientOrigin());
                Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                return true;
            }
        }
        return false;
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
    // Screen pixel as 0xBBGGRR.
    plat::Color Pixel(int x, int y) const { return desktop.Framebuffer().GetPixel(x, y); }
    // Client pixel of the front window.
    plat::Color ClientPixel(int x, int y) {
        plat::Point o = Front()->ClientOrigin();
        return Pixel(o.x + x, o.y + y);
    }

    plat::Desktop desktop;
    NoInputHost host;
    std::unique_ptr<AnalyzerApplication> app;
};

}  // namespace sortaval::testing
