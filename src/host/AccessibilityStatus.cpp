// Whether assistive technologies are on, as the session's accessibility bus says (host layer, the
// programs: on the app and every layer below).
#include "host/AccessibilityStatus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sortaval::a11y {

namespace {

using Clock = std::chrono::steady_clock;

// Gives -1 for a character that is no hexadecimal digit, which Unescape takes as a broken escape.
// Both cases of letter are accepted.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An address value with its %XX escapes undone; nullopt when one is broken.
std::optional<std::string> Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        // Both digits must be inside the value: "%2f" passes with i + 2 = 2 and size 3, and "%2"
        // is refused.
        if (i + 2 >= value.size()) return std::nullopt;
        const int high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%2f" gives 2 * 16 + 15 = 47, the character '/'. The loop's own step then passes the '%'
        // and the line below passes the digits.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The socket, connected; -1 when it cannot be.
int Connect(const std::string& name) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too, which leaves room for the terminating NUL of a
    // path; the zeroed addr supplies that byte.
    if (name.empty() || name.size() >= sizeof(addr.sun_path)) return -1;
    std::memcpy(addr.sun_path, name.data(), name.size());
    // Not blocking even to connect: a bus whose backlog is full refuses at once.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // A path counts its final NUL, so "/a/bus" adds 7 to the offset. An abstract name starts with
    // a NUL and has no terminator: each byte within the length belongs to the name, and one more
    // would name another socket.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() +
                                               (name[0] == '\0' ? 0 : 1));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection with a deadline for everything sent and read on it.
class Connection {
public:
    // Takes ownership of fd and closes it when destroyed, so each way out of AskBus closes the
    // socket. Copying is deleted because two objects would close the same descriptor.
    Connection(int fd, Clock::time_point deadline) : fd_(fd), deadline_(deadline) {}
    ~Connection() { ::close(fd_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            // Without MSG_NOSIGNAL, sending to a bus that has closed the connection would raise
            // SIGPIPE, which by default ends the process.
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (!Again(n) || !Wait(POLLOUT)) return false;
        }
        return true;
    }

    // Reads until have holds at least count bytes.
    bool Fill(std::string& have, std::size_t count) {
        char buffer[4096];
        // A read may bring more than was asked for. The surplus stays in have, where the next Line
        // or TakeMessage finds it, so one buffer must serve the whole connection.
        while (have.size() < count) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                have.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // Nothing read: the bus closed the connection.
            if (!Again(n) || !Wait(POLLIN)) return false;
        }
        return true;
    }

    // A line of the authentication, without its "\r\n".
    bool Line(std::string& have, std::string& line) {
        for (;;) {
            const std::size_t end = have.find("\r\n");
            if (end != std::string::npos) {
                line = have.substr(0, end);
                have.erase(0, end + 2);
                return true;
            }
            // Asking for one byte more than there is waits for whatever comes next. The limit
            // stops a peer that sends on and on without ending its line.
            if (have.size() > 512 || !Fill(have, have.size() + 1)) return false;
        }
    }

private:
    // Reads errno, so it must directly follow the send or recv that gave n. An n of 0 is not a
    // reason to try again.
    static bool Again(ssize_t n) { return n < 0 && (errno == EAGAIN || errno == EINTR); }

    // The time left is worked out anew at each call, so many small waits together cannot outlast
    // the deadline. Less than a whole millisecond left rounds down to 0 and counts as over. An
    // interrupted poll returns true: the caller tries its send or recv again and, if need be,
    // comes back here with less time.
    bool Wait(short events) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        return n > 0 || (n < 0 && errno == EINTR);
    }

    int fd_;
    Clock::time_point deadline_;
};

// --- the messages, little-endian ------------------------------------------------------

void Pad(std::string& m, std::size_t to) {
    while (m.size() % to != 0) m += '\0';
}

// Pads to a multiple of 4 counted from the start of m, so a string built apart must later be
// placed at an offset that keeps this alignment; MethodCall sees to that.
void PutU32(std::string& m, std::uint32_t v) {
    Pad(m, 4);
    for (int i = 0; i < 4; ++i) m += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The length leaves out the closing NUL: "Get" is written as 3, the three letters and the NUL, 8
// bytes in all.
void PutString(std::string& m, std::string_view s) {
    PutU32(m, static_cast<std::uint32_t>(s.size()));
    m += s;
    m += '\0';
}

// A header field: its code and a variant of one string-like type.
void PutField(std::string& m, char code, char type, std::string_view value) {
    Pad(m, 8);
    m += code;
    m += '\1';
    m += type;
    m += '\0';
    // A signature carries its length in a single byte without padding, unlike the other string
    // types, whose length is an aligned 32-bit number.
    if (type == 'g') {
        m += static_cast<char>(value.size());
        m += value;
        m += '\0';
    } else {
        PutString(m, value);
    }
}

// Holds views only, so the text they refer to must outlive the call to MethodCall. AskBus passes
// string literals.
struct Call {
    std::string_view destination, path, interface, member;
    std::vector<std::string_view> strings;  // the arguments, all strings
};

// The D-Bus flag that keeps the bus from starting a service to answer: asking whether
// accessibility is on must not start it.
constexpr char kNoAutoStart = 0x2;

std::string MethodCall(const Call& call, std::uint32_t serial) {
    std::string body;
    for (std::string_view s : call.strings) PutString(body, s);
    // The fixed start of a D-Bus message: little-endian, a method call, the flags, protocol
    // version 1.
    std::string m = {'l', '\1', kNoAutoStart, '\1'};
    PutU32(m, static_cast<std::uint32_t>(body.size()));
    PutU32(m, serial);
    // Built apart because its length goes before it. It lands at offset 16 (4 bytes, then three
    // 32-bit numbers), a multiple of 8, so the padding made inside it stays right.
    std::string fields;
    PutField(fields, 1, 'o', call.path);
    PutField(fields, 2, 's', call.interface);
    PutField(fields, 3, 's', call.member);
    PutField(fields, 6, 's', call.destination);
    // One 's' for each argument, so two arguments give "ss". A call without arguments has an empty
    // body and leaves the field out.
    if (!call.strings.empty()) PutField(fields, 8, 'g', std::string(call.strings.size(), 's'));
    PutU32(m, static_cast<std::uint32_t>(fields.size()));
    m += fields;
    // The body starts at a multiple of 8. This padding is counted neither in the fields' length
    // nor in the body's.
    Pad(m, 8);
    return m + body;
}

// Reads the message's numbers in its own byte order.
class Reader {
public:
    Reader(std::string_view bytes, bool little) : bytes_(bytes), little_(little) {}
    bool U32(std::size_t& at, std::uint32_t& v) const {
        // Rounds up to the next multiple of 4 from the start of bytes_: 5 becomes 8, and 8 stays.
        // The view must therefore begin where the message's own alignment does.
        at = (at + 3) / 4 * 4;
        if (at + 4 > bytes_.size()) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = static_cast<std::uint8_t>(bytes_[at + static_cast<std::size_t>(i)]);
            // The byte at i = 0 is the lowest in little-endian order (shift 0) and the highest in
            // big-endian order (shift 24).
            v |= static_cast<std::uint32_t>(b) << (8 * (little_ ? i : 3 - i));
        }
        at += 4;
        return true;
    }

private:
    std::string_view bytes_;
    bool little_;
};

struct Reply {
    int type = 0;  // 2: a return, 3: an error
    std::uint32_t replyTo = 0;
    bool value = false;  // a return's boolean in a variant, where it has one
};

// Bounds the fields and the body separately, so a wrong length cannot make AskBus gather bytes
// without end, and the sums in TakeMessage stay small.
constexpr std::uint32_t kMaxMessage = 1u << 16;

// Takes the first message off have; false when more must be read first (need says how many
// bytes in all) or when it is broken (need is 0 then).
bool TakeMessage(std::string& have, Reply& reply, std::size_t& need) {
    need = 16;
    if (have.size() < 16) return false;
    const bool little = have[0] == 'l';
    need = 0;
    if (!little && have[0] != 'B') return false;
    const Reader r(have, little);
    std::size_t at = 4;
    std::uint32_t bodyLength = 0, serial = 0, fieldsLength = 0;
    // The results need no check: the 16 bytes tested above hold all three numbers.
    r.U32(at, bodyLength);
    r.U32(at, serial);
    r.U32(at, fieldsLength);
    if (bodyLength > kMaxMessage || fieldsLength > kMaxMessage) return false;
    // The fields start at 16 and the body at the next multiple of 8: with 61 bytes of fields, (16
    // + 61 + 7) / 8 * 8 = 80.
    const std::size_t bodyAt = (16 + fieldsLength + 7) / 8 * 8;
    need = bodyAt + bodyLength;
    if (have.size() < need) return false;
    reply = {};
    reply.type = static_cast<std::uint8_t>(have[1]);
    // The fields: (code, variant); only the reply serial (code 5, "u") is read.
    at = 16;
    while (at < 16 + fieldsLength) {
        at = (at + 7) / 8 * 8;
        if (at + 3 > 16 + fieldsLength) break;
        const char code = have[at];
        const std::size_t sigLength = static_cast<std::uint8_t>(have[at + 1]);
        const std::string_view sig(have.data() + at + 2, std::min(sigLength, have.size() - at - 2));
        // Passes the code, the signature's length byte, the signature and its NUL, which leaves at
        // on the value.
        at += 2 + sigLength + 1;
        std::uint32_t v = 0;
        if (sig == "u" || sig == "y") {
            if (sig == "y") {
                ++at;
            } else if (!r.U32(at, v)) {
                break;
            }
            if (code == 5) reply.replyTo = v;
        } else if (sig == "s" || sig == "o") {
            if (!r.U32(at, v)) break;
            at += v + 1;
        } else if (sig == "g") {
            if (at >= have.size()) break;
            // The length byte, the text and its NUL: the length plus 2.
            at += static_cast<std::uint8_t>(have[at]) + 2;
        } else {
            // The size of a value of another type is not known here, so the fields after it cannot
            // be found and are not read. The message is still taken off whole, since need comes
            // from the header.
            break;
        }
    }
    // A return of Properties.Get: a variant "b" holding a 32-bit boolean.
    const std::string_view body(have.data() + bodyAt, bodyLength);
    // The variant begins with a signature length of 1, 'b' and a NUL; one byte of padding puts the
    // value at offset 4, hence at least 8 bytes. The length 3 is given because the literal
    // contains a NUL.
    if (reply.type == 2 && body.size() >= 8 && body.substr(0, 3) == std::string_view("\1b\0", 3)) {
        std::size_t b = 4;
        std::uint32_t v = 0;
        if (Reader(body, little).U32(b, v)) reply.value = v != 0;
    }
    // Must come last: r, sig and body are views into have.
    have.erase(0, need);
    return true;
}

// The D-Bus handshake, which must end before the first message. EXTERNAL names the user by the
// decimal user id with each character in hexadecimal, so 1000 is sent as 31303030, and a single
// NUL byte goes ahead of it all. BEGIN gets no answer, so messages may follow at once.
bool Authenticate(Connection& c, std::string& have) {
    std::string uid = std::to_string(::getuid()), hex;
    static const char digits[] = "0123456789abcdef";
    for (const char ch : uid) {
        hex += digits[(static_cast<unsigned char>(ch) >> 4) & 0xF];
        hex += digits[static_cast<unsigned char>(ch) & 0xF];
    }
    std::string line;
    if (!c.Send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n") || !c.Line(have, line) ||
        !line.starts_with("OK "))
        return false;
    return c.Send("BEGIN\r\n");
}

// Sends everything in one go and then sorts the answers by serial, which saves waiting for each in
// turn. Hello has to be the first call on a bus connection. Its reply, and signals the bus sends
// by itself, are taken off and ignored because they answer neither question.
bool AskBus(int fd, Clock::time_point deadline) {
    Connection c(fd, deadline);
    std::string have;
    if (!Authenticate(c, have)) return false;
    const Call hello{
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}};
    const auto get = [](std::string_view property) {
        return Call{"org.a11y.Bus",
                    "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties",
                    "Get",
                    {"org.a11y.Status", property}};
    };
    constexpr std::uint32_t kEnabled = 2, kScreenReader = 3;
    if (!c.Send(MethodCall(hello, 1) + MethodCall(get("IsEnabled"), kEnabled) +
                MethodCall(get("ScreenReaderEnabled"), kScreenReader)))
        return false;
    int answers = 0;
    bool on = false;
    while (answers < 2) {
        Reply reply;
        std::size_t need = 0;
        while (!TakeMessage(have, reply, need)) {
            // A broken message, a closed connection or a passed deadline ends the wait with what
            // is known so far: a yes to one question stands even if the other is never answered.
            if (need == 0 || !c.Fill(have, need)) return on;
        }
        if ((reply.type == 2 || reply.type == 3) &&
            (reply.replyTo == kEnabled || reply.replyTo == kScreenReader)) {
            // An error counts as an answer of no, so a missing service ends the loop without
            // waiting for the deadline.
            ++answers;
            on = on || (reply.type == 2 && reply.value);
        }
    }
    return on;
}

}  // namespace

// Keeps the order of the address and passes over what is not a Unix socket:
// "unix:path=/run/b,guid=ab;tcp:host=x" gives just "/run/b". A pair without '=', or whose value is
// empty or has a broken escape, is skipped alone.
std::vector<std::string> UnixSocketsOf(std::string_view address) {
    std::vector<std::string> sockets;
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        std::string_view one = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view{} : address.substr(end + 1);
        if (!one.starts_with("unix:")) continue;
        one.remove_prefix(5);
        while (!one.empty()) {
            const std::size_t comma = one.find(',');
            const std::string_view pair = one.substr(0, comma);
            one = comma == std::string_view::npos ? std::string_view{} : one.substr(comma + 1);
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos) continue;
            const std::string_view key = pair.substr(0, eq);
            const auto value = Unescape(pair.substr(eq + 1));
            if (!value || value->empty()) continue;
            if (key == "path") sockets.push_back(*value);
            // The leading NUL marks an abstract name for Connect, which works out the address
            // length from it.
            if (key == "abstract") sockets.push_back(std::string(1, '\0') + *value);
        }
    }
    return sockets;
}

std::optional<std::string> SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return std::string(address);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    const std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    // The guess counts only when a socket is really there; otherwise the caller learns that there
    // is no session bus.
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
    return "unix:path=" + path;
}

bool AccessibilityOn(const std::string& address, std::chrono::milliseconds timeout) {
    // Fixed once, before connecting, so that the handshake and both answers share the one timeout.
    const Clock::time_point deadline = Clock::now() + timeout;
    for (const std::string& socket : UnixSocketsOf(address)) {
        const int fd = Connect(socket);
        // The first socket that connects decides: its answer is final, even a no, and later ones
        // are tried only when connecting fails. AskBus takes over fd and closes it.
        if (fd >= 0) return AskBus(fd, deadline);
    }
    return false;
}

}  // namespace sortaval::a11y
