#pragma once
#include <sys/un.h>

#include <filesystem>
#include <functional>
#include <string>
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

// The running program's end: a thread that answers each "raise" with onRaise() (called on
// that thread) and "ok". Connections are served together, each for a short time, so that
// none can keep a second start from being answered. It stops and removes the socket file
// when destroyed.
class InstanceListener {
public:
    InstanceListener() = default;
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // False when the socket cannot be made; the program then runs without it. replace: a
    // socket file already there is taken for a stale one and replaced (as the lock's holder
    // may); otherwise it is left, and Listen fails.
    bool Listen(const std::filesystem::path& store, std::function<void()> onRaise,
                bool replace = true);
    bool Listening() const { return listenFd_ >= 0; }

private:
    void Serve();
    bool Read(int fd, std::string& line);

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::filesystem::path file_;
    std::function<void()> onRaise_;
    std::thread thread_;
};

// The second start's end: asks the program that holds store's lock to show its window.
// True when it answered within the timeout.
bool AskToRaise(const std::filesystem::path& store, int timeoutMs = 2000);

// For a start that waits while another program holds the store: listens on the store's
// socket, so that the starts after it raise its window instead of waiting too, unless another
// waiting start listens there already. True when this start listens; false when the other
// one answered, which it has then raised.
bool ListenWhileWaiting(InstanceListener& listener, const std::filesystem::path& store,
                        const std::function<void()>& onRaise);

}  // namespace sortaval
