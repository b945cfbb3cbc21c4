#include "host/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace sortaval {

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kOk[] = "ok\n";

// An address for file. A path too long for sun_path is reached through the directory's
// descriptor under /proc/self/fd, which the kernel resolves like any other path; dirFd is
// then set and must stay open while the address is used.
bool AddressOf(const std::filesystem::path& file, sockaddr_un& addr, int& dirFd) {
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

std::filesystem::path SocketFileOf(const std::filesystem::path& store) {
    return store.string() + ".socket";
}

bool InstanceListener::Listen(const std::filesystem::path& store, std::function<void()> onRaise) {
    file_ = SocketFileOf(store);
    sockaddr_un addr{};
    int dirFd = -1;
    if (!AddressOf(file_, addr, dirFd)) {
        if (dirFd >= 0) ::close(dirFd);
        return false;
    }
    // Only a socket is removed: whatever else has that name is left alone.
    struct stat old {};
    if (::lstat(file_.c_str(), &old) == 0 && S_ISSOCK(old.st_mode)) ::unlink(file_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = listenFd_ >= 0;
    if (ok) {
        // Only the user may connect.
        const mode_t mask = ::umask(077);
        ok = ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::umask(mask);
    }
    if (dirFd >= 0) ::close(dirFd);
    ok = ok && ::listen(listenFd_, 4) == 0 && ::pipe2(stopPipe_, O_CLOEXEC) == 0;
    if (!ok) {
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    onRaise_ = std::move(onRaise);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void InstanceListener::Serve() {
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents != 0) return;
        if ((p[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (ReadLine(fd, sizeof kRaise, 1000) == kRaise) {
            onRaise_();
            WriteAll(fd, kOk);
        }
        ::close(fd);
    }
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

bool AskToRaise(const std::filesystem::path& store, int timeoutMs) {
    sockaddr_un addr{};
    int dirFd = -1;
    const bool addressed = AddressOf(SocketFileOf(store), addr, dirFd);
    const int fd = addressed ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    bool answered = false;
    if (fd >= 0) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
            WriteAll(fd, kRaise))
            answered = ReadLine(fd, sizeof kOk, timeoutMs) == kOk;
        ::close(fd);
    }
    if (dirFd >= 0) ::close(dirFd);
    return answered;
}

}  // namespace sortaval
