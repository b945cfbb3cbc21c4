// sortaval: the program in an SDL2 window (host/SdlHost.h).
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <iostream>
#include <string>

#include "app/AnalyzerApplication.h"
#include "app/StartupError.h"
#include "history/DeliveredHistory.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"
#include "history/StoreSession.h"
#include "host/Accessibility.h"
#include "host/InstanceChannel.h"
#include "host/ProgramOptions.h"
#include "host/SdlHost.h"
#include "host/Settings.h"
#include "host/StoreHolder.h"
#include "platform/file/ProgramStart.h"
#include "platform/file/WholeFile.h"
#include "shell/AnalyzerState.h"

namespace {

// A failure before the start screen: the message on standard error and in a box of ours.
int ShowError(sortaval::SdlHost& host, const std::string& message) {
    std::cerr << "sortaval: " << message << "\n";
    plat::Desktop desktop;
    sortaval::ShowStartupError(desktop, host, message);
    return 1;
}

// A display to open a window on: without one SDL picks a driver that shows nothing, and the
// program would wait for ever on a window no one sees.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The remembered window, with a scale given on the command line in place of the remembered
// one; a damaged settings file is passed over with one line on standard error.
sortaval::WindowSettings WindowToOpen(const std::filesystem::path& file, int scale) {
    sortaval::WindowSettings settings;
    if (!file.empty()) {
        std::string warning;
        settings = sortaval::ReadSettings(file, warning);
        if (!warning.empty()) std::cerr << "sortaval: " << warning << "\n";
    }
    if (scale > 0) settings.scale = scale;
    return settings;
}

// A scale that makes the window larger than the screen is refused: status 2 with the
// message, or nothing when it fits.
std::optional<int> RefuseTooLarge(const sortaval::SdlHost& host, int scale) {
    const int largest = host.LargestScale();
    if (scale == 0 || largest == 0 || scale <= largest) return std::nullopt;
    std::cerr << "sortaval: --scale " << scale << " makes the window larger than the screen; "
              << "the largest scale that fits is " << largest << "\n";
    return 2;
}

// Where the window was, for the next start.
void RememberWindow(const sortaval::SdlHost& host, const std::filesystem::path& file,
                    sortaval::WindowSettings settings) {
    if (file.empty() || !host.WindowMade()) return;
    settings.position = host.WindowPosition();
    std::string error;
    if (!sortaval::WriteSettings(file, settings, error)) std::cerr << "sortaval: " << error << "\n";
}

// Another program holds the store and no Sortaval answers through its socket: a box in the
// window says what holds it and that Sortaval opens when that ends. True once the store is
// free, false when the box was closed first.
bool WaitForStore(sortaval::SdlHost& host, const sortaval::WritableStore& store) {
    const std::filesystem::path lockFile = sortaval::LockFileOf(store.file);
    const std::string message =
        sortaval::StoreBusyMessage(store.shown, sortaval::LockHolder(lockFile));
    std::cerr << "sortaval: " << message << "\n";
    bool freed = false;
    {
        sortaval::LockWatcher watcher(lockFile, [&host] { host.RequestClose(); });
        plat::Desktop desktop;
        sortaval::ShowStartupError(desktop, host, message);
        freed = watcher.Freed();
    }
    host.ForgetCloseRequests();
    return freed;
}

}  // namespace

int main(int argc, char** argv) {
    plat::StartProgram("sortaval");
    // Blocks from 128 kB up, a window's surface (1.2 MB) above all, get mappings of their own,
    // which go back to the system when they are freed. Left to itself, glibc raises this
    // threshold to the size of the first such block freed, and the next surfaces then come
    // from the heap and stay with the process when a screen closes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    sortaval::ProgramOptions options;
    if (const auto status =
            sortaval::ParseProgramOptions(argc, argv, options, std::cout, std::cerr)) {
        // The help or the version lost on the way is a failure.
        return plat::FinishStandardOutput("sortaval", *status);
    }
    if (!DisplayNamed()) {
        std::cerr << "sortaval: no display to open a window on\n";
        return 1;
    }
    // The desktop's token for this start's window (xdg-activation, Wayland): a second start
    // hands it on to the running program, whose window it then brings to the front.
    const char* tokenGiven = std::getenv("XDG_ACTIVATION_TOKEN");
    const std::string activationToken = tokenGiven ? tokenGiven : "";
    sortaval::SdlHost host;
    if (!host.Init()) return 1;
    const std::filesystem::path settingsFile = sortaval::SettingsFile();
    const sortaval::WindowSettings settings = WindowToOpen(settingsFile, options.scale);
    host.Place(settings.scale.value_or(0), settings.position);
    if (const auto refused = RefuseTooLarge(host, options.scale)) return *refused;

    const std::filesystem::path programDir = sortaval::ProgramDirectory();
    sortaval::StoreSession session = sortaval::OpenUserStore(programDir);
    plat::Desktop desktop;
    // Whether a screen reader listens is asked while the start screen's window is made; the
    // bridge to it starts only then.
    sortaval::a11y::Accessibility accessibility(
        desktop, [&desktop](sortaval::a11y::Accessibility::Task task) {
            desktop.PostFromAnyThread(std::move(task));
        });
    host.SetBeforeWait([&host, &accessibility] {
        accessibility.Update(host.DesktopOnScreen(), host.DesktopInWindow(), host.ShownScale());
    });
    // While this program holds the store, or waits for it, a later start shows its window:
    // the start screen, or the box that says why the store cannot be used or what holds it.
    sortaval::InstanceListener listener;
    auto raise = [&host](const std::string& token) { host.RequestRaise(token); };
    while (session.InUse()) {
        // A running Sortaval shows its window, and this one ends at once; so does one that
        // waits for the store.
        if (sortaval::AskToRaise(session.store.file, sortaval::kRaiseTimeoutMs, activationToken) ||
            (!listener.Listening() &&
             !sortaval::ListenWhileWaiting(listener, session.store.file, raise, activationToken))) {
            sortaval::AnalyzerApplication second(desktop, host,
                                                 sortaval::AnalyzerApplication::Instance::Second);
            return second.Run();
        }
        if (!WaitForStore(host, session.store)) {
            RememberWindow(host, settingsFile, settings);
            return 1;
        }
        session = sortaval::OpenUserStore(programDir);
    }
    if (session.store.Ready() && !listener.Listening()) listener.Listen(session.store.file, raise);
    if (!session.Ready()) {
        const int status = ShowError(host, session.Error());
        RememberWindow(host, settingsFile, settings);
        return status;
    }
    const std::string notice =
        session.createdFromDelivered ? sortaval::DeliveredHistoryNotice(*session.history) : "";
    sortaval::InstallHistory(std::move(*session.history), session.store.file);
    accessibility.Start(sortaval::a11y::BridgeLibraries(programDir));
    sortaval::AnalyzerApplication app(desktop, host);
    app.SetStartNotice(notice);
    const int status = app.Run();
    RememberWindow(host, settingsFile, settings);
    return host.Failed() ? 1 : status;
}
