// Pictures of the screen (F12): where they go and what they are named (app layer, the composition
// root: on the screens and every layer below).
#include "app/Pictures.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace sortaval {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& p) {
    // The error_code form reports an unreadable path as no directory instead of throwing.
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/Path" or "/absolute/path",
// with \" and \\ escaped; empty when the file or the line is missing or has another form.
fs::path UserPicturesDir(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    std::string line;
    fs::path found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // A match is possible only at position 0, so indented and commented-out lines are passed
        // over.
        if (line.rfind(key, 0) != 0) continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = key.size(); i < line.size(); ++i) {
            // The character after a backslash is taken literally, so an escaped quote does not end
            // the value.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        // $HOME must be the whole value or be followed by a slash: "$HOME/Art" is expanded,
        // "$HOMES/Art" is ignored. A later usable line replaces an earlier one.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            found = home.string() + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    return found;
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

fs::path PicturesDirectoryIn(const fs::path& configHome, const fs::path& home,
                             const fs::path& dataDir) {
    if (!configHome.empty()) {
        fs::path configured = UserPicturesDir(configHome / "user-dirs.dirs", home);
        // A pictures directory that is the home directory itself means none was chosen.
        if (IsDirectory(configured) && configured != home) return configured;
    }
    if (!home.empty() && IsDirectory(home / "Pictures")) return home / "Pictures";
    return dataDir;
}

fs::path PicturesDirectory(const fs::path& dataDir) {
    const char* homeVar = std::getenv("HOME");
    // An unset, empty or relative HOME becomes an empty path, which the later steps treat as
    // having no home.
    const fs::path home = homeVar && *homeVar == '/' ? fs::path(homeVar) : fs::path();
    const char* configVar = std::getenv("XDG_CONFIG_HOME");
    fs::path config;
    if (configVar && *configVar == '/')
        config = configVar;
    else if (!home.empty())
        config = home / ".config";
    return PicturesDirectoryIn(config, home, dataDir);
}

std::string PictureFileName(const std::string& caption, std::time_t when) {
    std::string name = "sortaval-";
    bool gap = false;
    for (char c : caption) {
        // The cast matters because isalnum is undefined for negative char values, which bytes
        // outside ASCII can have.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // The dash is written only once a kept character follows, and not after another dash:
            // "'OVERDUE' Chart" gives "sortaval-OVERDUE-Chart-" before the stamp.
            if (gap && name.back() != '-') name += '-';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    if (name.back() != '-') name += '-';
    return name + Stamp(when) + ".png";
}

fs::path NewPicturePath(const fs::path& dir, const std::string& caption, std::time_t when) {
    const std::string name = PictureFileName(caption, when);
    const std::string stem = name.substr(0, name.size() - 4);
    fs::path path = dir / name;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name. A
    // status that cannot be read ends the search with the current path.
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n)
        path = dir / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace sortaval
