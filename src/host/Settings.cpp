// What the program remembers of its window between runs (host layer, the programs: on the app and
// every layer below).
#include "host/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "history/StoreGuard.h"
#include "history/StoreLocation.h"
#include "host/ProgramOptions.h"
#include "platform/file/WholeFile.h"

namespace fs = std::filesystem;

namespace sortaval {

namespace {

// Far larger than any file this program writes; a larger one is not its settings.
constexpr std::size_t kMaxSize = 4096;
// Window positions beyond this are not of any screen.
constexpr int kMaxCoordinate = 100000;

// from_chars takes no leading space or plus sign and reports overflow through ec; requiring stop
// to reach the end refuses trailing characters. With limits 1 to 16, "12" gives 12, while "12px"
// and "17" give nothing.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string Trim(std::string_view s) {
    // The carriage return is in the set so that lines ending in CR LF read like the others.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// One NAME=VALUE line into settings; false with the problem when it is not one this program
// reads. Names it does not know are left for the program that wrote them.
bool ParseLine(const std::string& line, WindowSettings& settings, std::string& problem) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        problem = "it is not NAME=VALUE";
        return false;
    }
    const std::string name = Trim(std::string_view(line).substr(0, eq));
    const std::string value = Trim(std::string_view(line).substr(eq + 1));
    if (name == "scale") {
        // A repeated name overwrites the earlier value, so the last line wins.
        settings.scale = WholeNumber(value, 1, kMaxScale);
        if (!settings.scale) problem = "the scale is not a whole number from 1 to 16";
        return settings.scale.has_value();
    }
    if (name == "position") {
        const std::size_t comma = value.find(',');
        // Without a comma x stays empty, which leaves y empty too, so the one test of y covers
        // both. "10,-20" gives 10 and -20; in "1,2,3" the second part is "2,3", which is not a
        // whole number.
        const auto x = comma == std::string::npos ? std::nullopt
                                                  : WholeNumber(Trim(value.substr(0, comma)),
                                                                -kMaxCoordinate, kMaxCoordinate);
        const auto y =
            x ? WholeNumber(Trim(value.substr(comma + 1)), -kMaxCoordinate, kMaxCoordinate)
              : std::nullopt;
        if (!y) {
            problem = "the position is not X,Y in whole pixels";
            return false;
        }
        settings.position = WindowSettings::Position{*x, *y};
        return true;
    }
    if (name.empty()) {
        problem = "it has no name before the =";
        return false;
    }
    return true;
}

// The whole file, at most limit bytes; nothing with the reason when it cannot be read.
std::optional<std::string> ReadSmallFile(const fs::path& file, std::size_t limit,
                                         std::string& error, bool& missing) {
    // Not blocked by a named pipe: only a regular file is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT counts as missing; ReadSettings stays silent about that and warns of other
        // failures.
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    // Checked on the open descriptor, so the file tested is the very one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
    } else {
        char buffer[1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // Tested after each block, so text never grows past limit plus 1024 bytes; a file of
            // exactly limit bytes passes.
            if (text.size() > limit) {
                error = "it is larger than " + std::to_string(limit) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    // error doubles as the mark of failure, so the caller must pass it in empty.
    if (!error.empty()) return std::nullopt;
    return text;
}

}  // namespace

fs::path SettingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return fs::path(config) / "sortaval" / "settings";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".config" / "sortaval" / "settings";
    return {};
}

// The first line starts with #, which ParseSettings skips, and an unset field writes no line, so
// the text reads back as the same settings while the values lie within ParseLine's limits.
std::string SettingsText(const WindowSettings& settings) {
    std::ostringstream o;
    o << "# Sortaval's window, written when the program ends.\n";
    if (settings.scale) o << "scale=" << *settings.scale << "\n";
    if (settings.position)
        o << "position=" << settings.position->x << "," << settings.position->y << "\n";
    return o.str();
}

std::optional<WindowSettings> ParseSettings(const std::string& text, std::string& problem) {
    // Looked for first, because getline would carry a zero byte into a line like any other
    // character.
    if (text.find('\0') != std::string::npos) {
        problem = "it is not text";
        return std::nullopt;
    }
    WindowSettings settings;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in problem matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::string why;
        if (!ParseLine(trimmed, settings, why)) {
            problem = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
    }
    return settings;
}

WindowSettings ReadSettings(const fs::path& file, std::string& warning) {
    warning.clear();
    std::string error;
    bool missing = false;
    const std::optional<std::string> text = ReadSmallFile(file, kMaxSize, error, missing);
    if (!text) {
        if (!missing) warning = "ignoring the settings in " + file.string() + ": " + error;
        return {};
    }
    std::optional<WindowSettings> settings = ParseSettings(*text, error);
    if (!settings) {
        warning = "ignoring the settings in " + file.string() + ": " + error;
        return {};
    }
    return *settings;
}

bool WriteSettings(const fs::path& file, const WindowSettings& settings, std::string& error) {
    const std::string text = SettingsText(settings);
    std::string unused;
    bool missing = false;
    if (ReadSmallFile(file, kMaxSize, unused, missing) == text) return true;
    // Never through a link onto a store, its backup or its lock, and never into a named pipe
    // or a device, which could hold the program's exit for good.
    error = RefuseStoreTarget(file, "the settings are not written");
    if (!error.empty()) return false;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "cannot write " + file.string() + ": it is not a regular file";
        return false;
    }
    // A new directory lasts only once its parent is flushed, as for a store's. Where it
    // cannot be made, the write below says why.
    std::string notMade;
    const bool made = MakeStoreDirectory(file, notMade);
    // A settings file that is a link (kept with the user's other configuration) stays one.
    if (!plat::WriteWholeFile(
            file.string(),
            [&text](std::FILE* out) {
                return std::fwrite(text.data(), 1, text.size(), out) == text.size();
            },
            error))
        return false;
    error = notMade;
    return made;
}

}  // namespace sortaval
