// What the program remembers of its window between runs (host layer, the programs: on the app and
// every layer below).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace sortaval {

// What the program remembers of its window between runs.
struct WindowSettings {
    std::optional<int> scale;  // the whole scale last asked for with --scale
    struct Position {
        int x = 0;
        int y = 0;
        bool operator==(const Position&) const = default;
    };
    std::optional<Position> position;  // the window's top-left corner on the desktop
    bool operator==(const WindowSettings&) const = default;
};

// $XDG_CONFIG_HOME/sortaval/settings, else ~/.config/sortaval/settings; empty when neither
// an absolute XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path SettingsFile();

// The settings in file. A missing file holds none; a damaged or unreadable one is taken as
// holding none, and warning then says why in one line (else it is left empty).
WindowSettings ReadSettings(const std::filesystem::path& file, std::string& warning);

// The file's text: one NAME=VALUE a line.
std::string SettingsText(const WindowSettings& settings);
// Reads settings from text; nothing when a line is damaged, with the reason in problem.
std::optional<WindowSettings> ParseSettings(const std::string& text, std::string& problem);

// Writes file whole or not at all (plat::WriteWholeFile), making its directory; false with the
// reason when it cannot. A file that already holds these settings is left alone.
bool WriteSettings(const std::filesystem::path& file, const WindowSettings& settings,
                   std::string& error);

}  // namespace sortaval
