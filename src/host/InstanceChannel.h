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

    // False when the socket cannot be made; the program then runs without it.
    bool Listen(const std::filesystem::path& store, std::function<void()> onRaise);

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

}  // namespace sortaval
