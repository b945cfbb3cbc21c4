// Whether assistive technologies are on: the session bus's org.a11y.Status says so in
// IsEnabled (the desktop's switch, which GSettings' toolkit-accessibility key backs) and
// ScreenReaderEnabled. Asked over the bus's socket directly, with a deadline, so that a program
// that finds them off has loaded no library for it and waited for nothing.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sortaval::a11y {

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus where that
// socket exists; none when there is no session bus.
std::optional<std::string> SessionBusAddress();

// The sockets an address names, in its order: "unix:path=..." and "unix:abstract=..." (an
// abstract name begins with '\0'); others are passed over.
std::vector<std::string> UnixSocketsOf(std::string_view address);

// Asks the bus at address; false when it does not answer within timeout, when nothing on it
// keeps the status (the status service is not started for the question), or when both are
// off.
bool AccessibilityOn(const std::string& address, std::chrono::milliseconds timeout);

}  // namespace sortaval::a11y
