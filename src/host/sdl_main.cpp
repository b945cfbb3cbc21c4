// sortaval: the program in an SDL2 window (host/SdlHost.h).
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/AnalyzerApplication.h"
#include "app/StartupError.h"
#include "history/DeliveredHistory.h"
#include "history/StoreLocation.h"
#include "history/StoreSession.h"
#include "host/InstanceChannel.h"
#include "host/ProgramOptions.h"
#include "host/SdlHost.h"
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

}  // namespace

int main(int argc, char** argv) {
    // Blocks from 128 kB up, a window's surface (1.2 MB) above all, get mappings of their own,
    // which go back to the system when they are freed. Left to itself, glibc raises this
    // threshold to the size of the first such block freed, and the next surfaces then come
    // from the heap and stay with the process when a screen closes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    sortaval::ProgramOptions options;
    if (const auto status =
            sortaval::ParseProgramOptions(argc, argv, options, std::cout, std::cerr))
        return *status;
    if (!DisplayNamed()) {
        std::cerr << "sortaval: no display to open a window on\n";
        return 1;
    }
    sortaval::SdlHost host(options.scale);
    if (!host.Init()) return 1;

    sortaval::StoreSession session = sortaval::OpenUserStore(sortaval::ProgramDirectory());
    plat::Desktop desktop;
    if (session.InUse()) {
        // The running program shows its window; this one ends at once.
        if (!sortaval::AskToRaise(session.store.file)) std::cerr << "sortaval: already running\n";
        sortaval::AnalyzerApplication second(desktop, host, true);
        return second.Run();
    }
    // While this program holds the store, a second start shows its window: the start screen,
    // or the box that says why the store cannot be used.
    sortaval::InstanceListener listener;
    if (session.store.Ready())
        listener.Listen(session.store.file, [&host] { host.RequestRaise(); });
    if (!session.Ready()) return ShowError(host, session.Error());
    const std::string notice =
        session.createdFromDelivered ? sortaval::DeliveredHistoryNotice(*session.history) : "";
    sortaval::InstallHistory(std::move(*session.history), session.store.file);
    sortaval::AnalyzerApplication app(desktop, host);
    app.SetStartNotice(notice);
    const int status = app.Run();
    return host.Failed() ? 1 : status;
}
