// The keys the program reads, by their names in scripts and in SDL (host layer, the programs: on
// the app and every layer below).
#pragma once
#include <optional>
#include <string_view>

#include "platform/user/Input.h"

namespace sortaval {

// The keys the program reads, by name: as scripts write them (X's key names: "BackSpace",
// "space") and as SDL names them ("Backspace", "Space"). An empty SDL name marks a key the
// SDL host makes itself (Alt pressed and released alone).
struct KeyName {
    std::string_view name;
    std::string_view sdlName;
    plat::Key key;
};

inline constexpr KeyName kKeyNames[] = {
    {"Tab", "Tab", plat::Key::Tab},
    {"Return", "Return", plat::Key::Return},
    {"KP_Enter", "Keypad Enter", plat::Key::Return},
    {"space", "Space", plat::Key::Space},
    {"Escape", "Escape", plat::Key::Escape},
    {"BackSpace", "Backspace", plat::Key::Backspace},
    {"Left", "Left", plat::Key::Left},
    {"Right", "Right", plat::Key::Right},
    {"Up", "Up", plat::Key::Up},
    {"Down", "Down", plat::Key::Down},
    {"Alt", "", plat::Key::Alt},
    {"F1", "F1", plat::Key::F1},
    {"F4", "F4", plat::Key::F4},
    {"F10", "F10", plat::Key::F10},
    {"F11", "F11", plat::Key::F11},
    {"F12", "F12", plat::Key::F12},
};

// A key press without its modifiers.
struct NamedKey {
    plat::Key key = plat::Key::None;
    char ch = 0;  // for Key::Character: the lower-case letter or digit
    bool operator==(const NamedKey&) const = default;
};

// A script's key: a name of the table or one letter or digit; nothing for any other word.
std::optional<NamedKey> ScriptKey(std::string_view name);
// A script's key word with its modifiers: "Tab", "Shift+Tab", "Alt+F4", "Alt+Shift+x".
std::optional<plat::InputEvent> ScriptKeyPress(std::string_view word);
// The key SDL names so (SDL_GetKeyName): a name of the table, a letter or digit ("A", "7"),
// or a digit of the keypad ("Keypad 7"); nothing for the keys the program does not read.
std::optional<NamedKey> SdlKey(std::string_view sdlName);

}  // namespace sortaval
