// The keys the program reads, by their names in scripts and in SDL (host layer, the programs: on
// the app and every layer below).
#include "host/KeyNames.h"

#include <cctype>

namespace sortaval {

namespace {

// The casts to unsigned char matter: isalnum and tolower are undefined for negative values, which
// a plain char outside ASCII may hold.
std::optional<NamedKey> Character(std::string_view name) {
    if (name.size() != 1 || !std::isalnum(static_cast<unsigned char>(name[0]))) return std::nullopt;
    return NamedKey{plat::Key::Character,
                    static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])))};
}

}  // namespace

std::optional<NamedKey> ScriptKey(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (k.name == name) return NamedKey{k.key};
    return Character(name);
}

// Takes each modifier off the front at most once, in either order: "Alt+Shift+x" sets alt, then
// shift, and leaves "x". A repeated one stays in the word, so the key lookup fails. A bare "Alt"
// has no plus sign and is looked up as a key.
std::optional<plat::InputEvent> ScriptKeyPress(std::string_view word) {
    plat::InputEvent e{plat::InputEvent::Type::KeyDown};
    for (;;) {
        if (word.starts_with("Shift+") && !e.shift) {
            e.shift = true;
            word.remove_prefix(6);
        } else if (word.starts_with("Alt+") && !e.alt) {
            e.alt = true;
            word.remove_prefix(4);
        } else {
            break;
        }
    }
    const std::optional<NamedKey> key = ScriptKey(word);
    if (!key) return std::nullopt;
    e.key = key->key;
    e.ch = key->ch;
    return e;
}

std::optional<NamedKey> SdlKey(std::string_view sdlName) {
    // Without this check an empty name would match the table's Alt entry, whose SDL name is empty.
    if (sdlName.empty()) return std::nullopt;
    for (const KeyName& k : kKeyNames)
        if (k.sdlName == sdlName) return NamedKey{k.key};
    constexpr std::string_view keypad = "Keypad ";
    // "Keypad 7" passes with 7 + 1 characters; "Keypad Enter" was already found in the table.
    if (sdlName.starts_with(keypad) && sdlName.size() == keypad.size() + 1 &&
        std::isdigit(static_cast<unsigned char>(sdlName.back())))
        return NamedKey{plat::Key::Character, sdlName.back()};
    return Character(sdlName);
}

}  // namespace sortaval
