// The question whether assistive technologies are on, where the session bus cannot answer it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/AccessibilityStatus.h"

namespace sortaval::a11y {
namespace {

// Checks how bus addresses become socket names, where the session bus address comes from, and that
// a bus which gives no usable answer counts as off. ScopedVariable and ListeningSocket do their
// set-up in the constructor and undo it in the destructor, so the block a test puts them in
// decides how long a setting or a socket lasts. The environment belongs to the whole process,
// which is why each change has to be put back before the next test.
TEST(AccessibilityStatus, AddressesNameTheirUnixSockets) {
    // An abstract socket's name begins with a NUL byte. It is built as a string of length one
    // because a literal starting with NUL would convert to an empty string.
    const std::string abstractName = std::string(1, '\0') + "/tmp/dbus-Q";
    // Options after the path are cut off, an entry for another transport adds nothing, and %2c
    // decodes to a comma. A broken escape such as %zz or %4 yields no socket at all.
    const struct {
        const char* address;
        std::vector<std::string> sockets;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", {"/run/user/1000/bus"}},
        {"unix:path=/tmp/dbus-x,guid=0123", {"/tmp/dbus-x"}},
        {"unix:abstract=/tmp/dbus-Q,guid=9", {abstractName}},
        {"tcp:host=localhost,port=1;unix:path=/a%2cb", {"/a,b"}},
        {"unix:path=%zz", {}},
        {"unix:path=%4", {}},
        {"unix:tmpdir=/tmp", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(UnixSocketsOf(c.address), c.sockets) << c.address;
}

// Sets a variable of the environment for the test's scope, and puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // Copied at once, since the pointer getenv returns may no longer hold after setenv.
        if (const char* was = std::getenv(name)) was_ = was;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // An empty optional means the variable was unset, so a variable that was set but empty
        // comes back as empty.
        if (was_) {
            ::setenv(name_, was_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> was_;
};

// A socket in a directory of its own that listens; nothing is accepted unless a thread does.
class ListeningSocket {
public:
    ListeningSocket() {
        // The process id separates test programs running side by side, the counter the sockets
        // within one.
        dir_ = std::filesystem::temp_directory_path() /
               ("sortaval-bus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "bus").string();
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // copy() writes no terminator; the zeroed struct and the byte held back supply it.
        path_.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        // From here on the system completes connections by itself, which lets a client connect
        // although nobody calls accept.
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    ~ListeningSocket() {
        ::close(fd_);
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    std::string Address() const { return "unix:path=" + path_; }
    std::string Directory() const { return dir_.string(); }
    int Fd() const { return fd_; }

private:
    static inline int counter = 0;
    std::filesystem::path dir_;
    std::string path_;
    int fd_ = -1;
};

TEST(AccessibilityStatus, TheSessionBusIsTheVariablesOrTheRuntimeDirectorysSocket) {
    ListeningSocket bus;
    {
        ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", "unix:abstract=/tmp/dbus-Z");
        EXPECT_EQ(SessionBusAddress(), "unix:abstract=/tmp/dbus-Z");
    }
    // Stays unset to the end of the test, so that the blocks below reach the runtime directory.
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    {
        ScopedVariable runtime("XDG_RUNTIME_DIR", bus.Directory().c_str());
        EXPECT_EQ(SessionBusAddress(), bus.Address());
    }
    {
        // A directory without the socket, an empty variable, none: no session bus.
        const std::string empty = bus.Directory() + "/empty";
        std::filesystem::create_directories(empty);
        ScopedVariable runtime("XDG_RUNTIME_DIR", empty.c_str());
        EXPECT_EQ(SessionBusAddress(), std::nullopt);
    }
    for (const char* value : {"", static_cast<const char*>(nullptr)}) {
        ScopedVariable runtime("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(SessionBusAddress(), std::nullopt);
    }
}

TEST(AccessibilityStatus, NoAnswerMeansOff) {
    using std::chrono::milliseconds;
    // Nothing listens there.
    EXPECT_FALSE(AccessibilityOn("unix:path=/nonexistent/sortaval/bus", milliseconds(200)));
    // A bus that takes the connection and never answers: off once the time is up.
    {
        ListeningSocket silent;
        EXPECT_FALSE(AccessibilityOn(silent.Address(), milliseconds(100)));
    }
    // A bus that hangs up at once, and one that answers the authentication with nonsense.
    for (const char* answer : {"", "REJECTED\r\n", "OK 1234\r\nnot a message at all........\r\n"}) {
        ListeningSocket rude;
        std::thread server([&rude, answer] {
            const int client = ::accept(rude.Fd(), nullptr, nullptr);
            if (client < 0) return;
            char buffer[256];
            const std::string text = answer;
            // Waits for the client's first bytes before it answers or hangs up; the empty answer
            // goes straight to the close.
            if (::read(client, buffer, sizeof buffer) > 0 && !text.empty()) {
                EXPECT_EQ(::write(client, text.data(), text.size()),
                          static_cast<ssize_t>(text.size()));
            }
            ::close(client);
        });
        EXPECT_FALSE(AccessibilityOn(rude.Address(), std::chrono::seconds(5))) << answer;
        // The thread uses rude by reference, so it must end before the socket is destroyed.
        server.join();
    }
}

}  // namespace
}  // namespace sortaval::a11y
