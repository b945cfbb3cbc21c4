// The socket beside a store's lock through which a second start asks the running program to show
// its window (host layer, the programs: on the app and every layer below).
#include "host/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sortaval {

namespace {

// "raise", or "raise TOKEN" with the asking start's xdg-activation token, then a newline.
constexpr std::string_view kRaise = "raise";
constexpr char kOk[] = "ok\n";
// The longest line a second start sends.
constexpr std::size_t kMaxLine = kRaise.size() + 1 + kMaxActivationToken + 1;
// A second start says "raise" at once: a connection that has not said it by then is dropped.
constexpr int kClientTimeMs = 500;
// Connections served at once; a client is a local program of the same user.
constexpr std::size_t kMaxClients = 32;

}  // namespace

bool SocketAddress(const std::filesystem::path& file, sockaddr_un& addr, int& dirFd) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string path = file.string();
    if (path.size() >= sizeof addr.sun_path) {
        dirFd = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) return false;
        path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + file.filename().string();
        if (path.size() >= sizeof addr.sun_path) return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

namespace {

// Waits until fd is ready for events or the time is up.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && (p.revents & events) != 0;
    }
}

// Reads up to the first newline (at most size bytes) within the timeout.
std::string ReadLine(int fd, std::size_t size, int timeoutMs) {
    std::string line;
    char c = 0;
    while (line.size() < size && WaitFor(fd, POLLIN, timeoutMs)) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) break;
        line += c;
        if (c == '\n') break;
    }
    return line;
}

bool WriteAll(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::send(fd, text, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ValidActivationToken(std::string_view token) {
    return !token.empty() && token.size() <= kMaxActivationToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~'; });
}

std::filesystem::path SocketFileOf(const std::filesystem::path& store) {
    return store.string() + ".socket";
}

bool InstanceListener::Listen(const std::filesystem::path& store, std::function<void()> onRaise,
                              Existing existing) {
    return Listen(
        store, [onRaise = std::move(onRaise)](const std::string&) { onRaise(); }, existing);
}

bool InstanceListener::Listen(const std::filesystem::path& store,
                              std::function<void(const std::string& token)> onRaise,
                              Existing existing) {
    file_ = SocketFileOf(store);
    sockaddr_un addr{};
    int dirFd = -1;
    if (!SocketAddress(file_, addr, dirFd)) {
        if (dirFd >= 0) ::close(dirFd);
        return false;
    }
    // Only a socket is removed: whatever else has that name is left alone.
    struct stat old {};
    if (existing == Existing::Replaced && ::lstat(file_.c_str(), &old) == 0 &&
        S_ISSOCK(old.st_mode))
        ::unlink(file_.c_str());
    // Not blocking: the serving thread takes every waiting connection, then polls again.
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool ok = listenFd_ >= 0;
    if (ok) {
        // Only the user may connect.
        const mode_t mask = ::umask(077);
        ok = ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::umask(mask);
    }
    if (dirFd >= 0) ::close(dirFd);
    ok = ok && ::listen(listenFd_, SOMAXCONN) == 0 && ::pipe2(stopPipe_, O_CLOEXEC) == 0;
    if (!ok) {
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    onRaise_ = std::move(onRaise);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

// One connection at a time would let a client that connects and says nothing keep every
// other one waiting: each is read as its bytes come, and dropped when its time is up.
void InstanceListener::Serve() {
    using Clock = std::chrono::steady_clock;
    struct Client {
        int fd;
        Clock::time_point deadline;
        std::string line;
    };
    std::vector<Client> clients;
    const auto drop = [&clients](std::size_t i) {
        ::close(clients[i].fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        std::vector<pollfd> p = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        for (const Client& c : clients) p.push_back({c.fd, POLLIN, 0});
        int timeoutMs = -1;
        if (!clients.empty()) {
            const auto next =
                std::min_element(clients.begin(), clients.end(), [](auto& a, auto& b) {
                    return a.deadline < b.deadline;
                })->deadline;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        if (::poll(p.data(), p.size(), timeoutMs) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (p[1].revents != 0) break;
        // Newest last: the clients are read from the back, so that dropping one leaves the
        // indices of those still to read as they were.
        for (std::size_t i = clients.size(); i-- > 0;) {
            if (p[i + 2].revents == 0) continue;
            if (Read(clients[i].fd, clients[i].line)) drop(i);
        }
        const Clock::time_point now = Clock::now();
        for (std::size_t i = clients.size(); i-- > 0;)
            if (clients[i].deadline <= now) drop(i);
        if ((p[0].revents & POLLIN) == 0) continue;
        for (;;) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) break;
            // The oldest waiting connection makes room for the new one.
            if (clients.size() >= kMaxClients) drop(0);
            clients.push_back({fd, Clock::now() + std::chrono::milliseconds(kClientTimeMs), {}});
        }
    }
    for (const Client& c : clients) ::close(c.fd);
}

// Reads what has come of a client's line; true when the client is done with (answered, or
// not asking to raise). A token that is no token raises the window without one.
bool InstanceListener::Read(int fd, std::string& line) {
    char buffer[kMaxLine];
    const ssize_t n = ::recv(fd, buffer, kMaxLine - line.size(), 0);
    if (n < 0) return errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK;
    if (n == 0) return true;
    line.append(buffer, static_cast<std::size_t>(n));
    const std::string_view said(line);
    if (said.substr(0, kRaise.size()) != kRaise.substr(0, said.size())) return true;
    if (said.size() > kRaise.size() && said[kRaise.size()] != ' ' && said[kRaise.size()] != '\n')
        return true;
    const std::size_t end = said.find('\n');
    if (end == std::string_view::npos) return line.size() >= kMaxLine;
    const std::string_view token =
        end > kRaise.size() ? said.substr(kRaise.size() + 1, end - kRaise.size() - 1) : "";
    onRaise_(ValidActivationToken(token) ? std::string(token) : std::string());
    WriteAll(fd, kOk);
    return true;
}

InstanceListener::~InstanceListener() {
    if (listenFd_ < 0) return;
    const char stop = 1;
    while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    ::unlink(file_.c_str());
}

bool AskToRaise(const std::filesystem::path& store, int timeoutMs,
                const std::string& activationToken) {
    std::string line(kRaise);
    if (ValidActivationToken(activationToken)) line += " " + activationToken;
    line += "\n";
    sockaddr_un addr{};
    int dirFd = -1;
    const bool addressed = SocketAddress(SocketFileOf(store), addr, dirFd);
    const int fd = addressed ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    bool answered = false;
    if (fd >= 0) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
            WriteAll(fd, line.c_str()))
            answered = ReadLine(fd, sizeof kOk, timeoutMs) == kOk;
        ::close(fd);
    }
    if (dirFd >= 0) ::close(dirFd);
    return answered;
}

bool ListenWhileWaiting(InstanceListener& listener, const std::filesystem::path& store,
                        const std::function<void(const std::string& token)>& onRaise,
                        const std::string& activationToken) {
    // Making the socket file is the one step two starts cannot both take: the one that
    // finds it made asks the other, which may not listen yet, for a moment; a file that
    // answers nothing all that time is stale, and is replaced.
    constexpr int kTries = 10;
    for (int i = 0; i < kTries; ++i) {
        if (listener.Listen(store, onRaise, InstanceListener::Existing::Left)) return true;
        if (AskToRaise(store, 500, activationToken)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return listener.Listen(store, onRaise, InstanceListener::Existing::Replaced);
}

}  // namespace sortaval
