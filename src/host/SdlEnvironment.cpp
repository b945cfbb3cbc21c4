// What the program sets in its environment before SDL opens the video system.
#include "host/SdlEnvironment.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace sortaval {

// The program reads keys, never composed text: the input methods of Xlib (X11) and of
// xkbcommon (Wayland) need not build the locale's table of compose sequences (half a megabyte
// for UTF-8 locales). Both read the file XCOMPOSEFILE names; one that holds only a comment is
// an empty table to both, where an empty file (/dev/null) cannot be mapped and xkbcommon says
// so on standard error at every start. The file is made in memory and stays open for the
// program's life, as a new keyboard layout reads it again.
void TurnOffComposeSequences() {
    const int fd = ::memfd_create("sortaval-compose", MFD_CLOEXEC);
    if (fd < 0) return;
    constexpr std::string_view kNoSequences = "# no compose sequences\n";
    if (::write(fd, kNoSequences.data(), kNoSequences.size()) !=
        static_cast<ssize_t>(kNoSequences.size())) {
        ::close(fd);
        return;
    }
    ::setenv("XCOMPOSEFILE", ("/proc/self/fd/" + std::to_string(fd)).c_str(), 1);
}

// SDL connects to the session's D-Bus at its start (for the screen saver and input methods).
// Where no bus is named, D-Bus starts one through dbus-launch on the X display and waits for
// it with no end: seen to hang for good where HOME does not exist, with no window shown.
// Where no bus is named and none runs at its usual place ($XDG_RUNTIME_DIR/bus, which D-Bus
// looks for first), none is started: an address of no transport fails at once, and SDL goes
// on without the bus, as where D-Bus is missing. A bus that is named or found is used.
void StartNoSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        struct stat bus {};
        const std::string path = std::string(runtime) + "/bus";
        if (::stat(path.c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode) && bus.st_uid == ::getuid())
            return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace sortaval
