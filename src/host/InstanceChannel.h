// The socket beside a store's lock through which a second start asks the running program to show
// its window (host layer, the programs: on the app and every layer below).
#pragma once
#include <sys/un.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace sortaval {

// The socket beside a store's lock through which a second start asks the running program to
// show its window: <store>.socket, a Unix stream socket. Only the holder of the store's lock
// listens, so a socket file found there by that holder is a stale one and is replaced.
std::filesystem::path SocketFileOf(const std::filesystem::path& store);

// The address of the socket file: its path when it fits sun_path with the terminating NUL;
// a longer one is reached through its directory's descriptor under /proc/self/fd, which the
// kernel resolves like any other path; dirFd is then set, and stays open while the address is
// used. False when there is no such address.
bool SocketAddress(const std::filesystem::path& file, sockaddr_un& addr, int& dirFd);

// The longest xdg-activation token handed on; compositors' tokens are far shorter.
constexpr std::size_t kMaxActivationToken = 1024;
// Whether a token may be handed on: 1 to kMaxActivationToken printable ASCII characters
// other than space (the line's separator).
bool ValidActivationToken(std::string_view token);

// The running program's end: a thread that answers each "raise" with onRaise(token) (called
// on that thread; the token empty when the second start sent none, or none that could be
// one) and "ok". Connections are served together, each for a short time, so that none can
// keep a second start from being answered. It stops and removes the socket file when
// destroyed.
class InstanceListener {
public:
    InstanceListener() = default;
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // What Listen does with a socket file already there: takes it for a stale one and
    // replaces it (as the lock's holder may), or leaves it, and fails.
    enum class Existing { Replaced, Left };
    // False when the socket cannot be made; the program then runs without it.
    bool Listen(const std::filesystem::path& store,
                std::function<void(const std::string& token)> onRaise,
                Existing existing = Existing::Replaced);
    // The same, for a program that raises its window without a token.
    bool Listen(const std::filesystem::path& store, std::function<void()> onRaise,
                Existing existing = Existing::Replaced);
    bool Listening() const { return listenFd_ >= 0; }

private:
    void Serve();
    bool Read(int fd, std::string& line);

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::filesystem::path file_;
    std::function<void(const std::string& token)> onRaise_;
    std::thread thread_;
};

// The second start's end: asks the program that holds store's lock to show its window,
// handing on the start's xdg-activation token where it has a valid one. True when it
// answered within the timeout.
constexpr int kRaiseTimeoutMs = 2000;
bool AskToRaise(const std::filesystem::path& store, int timeoutMs = kRaiseTimeoutMs,
                const std::string& activationToken = {});

// For a start that waits while another program holds the store: listens on the store's
// socket, so that the starts after it raise its window instead of waiting too, unless another
// waiting start listens there already. True when this start listens; false when the other
// one answered, which it has then raised (with this start's activation token).
bool ListenWhileWaiting(InstanceListener& listener, const std::filesystem::path& store,
                        const std::function<void(const std::string& token)>& onRaise,
                        const std::string& activationToken = {});

}  // namespace sortaval
