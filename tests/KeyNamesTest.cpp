// The names of the program's keys (host/KeyNames.h), as the runner's scripts and SDL write
// them: every key, modifiers, letters, digits and the keypad.
#include "host/KeyNames.h"

#include <gtest/gtest.h>

#include <set>

namespace sortaval {
namespace {

using plat::Key;

// Takes each table row through both lookups and requires the same key back, then walks the enum to
// find a key that has no row.
TEST(KeyNames, EveryKeyOfTheProgramHasANameForScriptsAndForSdl) {
    std::set<Key> named;
    for (const KeyName& k : kKeyNames) {
        named.insert(k.key);
        EXPECT_EQ(ScriptKey(k.name), NamedKey{k.key}) << k.name;
        // An empty sdlName marks a key without a name for SDL. SdlKey("") finds nothing, so
        // looking it up would fail the check.
        if (!k.sdlName.empty()) {
            EXPECT_EQ(SdlKey(k.sdlName), NamedKey{k.key}) << k.sdlName;
        }
    }
    // Counts over the enum values strictly between None and Character, so a key added in that span
    // without a table row fails here. Character is left out because it also needs a ch to say
    // which letter or digit is meant.
    for (int i = static_cast<int>(Key::None) + 1; i < static_cast<int>(Key::Character); ++i)
        EXPECT_TRUE(named.count(static_cast<Key>(i))) << "key " << i << " has no name";
}

TEST(KeyNames, ScriptWordsWithModifiers) {
    struct Case {
        const char* word;
        std::optional<Key> key;  // nothing: not a key
        char ch;
        bool shift;
        bool alt;
    };
    // Letter case is no modifier: "Q" gives 'q' with shift false, and only a "Shift+" prefix sets
    // shift. A prefix without a key, a repeated prefix and an unknown one such as "Ctrl+" make the
    // whole word no key.
    const Case cases[] = {
        {"Tab", Key::Tab, 0, false, false},
        {"Shift+Tab", Key::Tab, 0, true, false},
        {"Alt+F4", Key::F4, 0, false, true},
        {"Alt+Shift+x", Key::Character, 'x', true, true},
        {"BackSpace", Key::Backspace, 0, false, false},
        {"space", Key::Space, 0, false, false},
        {"KP_Enter", Key::Return, 0, false, false},
        {"Q", Key::Character, 'q', false, false},
        {"7", Key::Character, '7', false, false},
        {"Backspace", std::nullopt, 0, false, false},  // SDL's name, not the script's
        {"Shift+", std::nullopt, 0, false, false},
        {"Shift+Shift+Tab", std::nullopt, 0, false, false},
        {"Ctrl+Tab", std::nullopt, 0, false, false},
        {"%", std::nullopt, 0, false, false},
        {"", std::nullopt, 0, false, false},
    };
    for (const Case& c : cases) {
        const std::optional<plat::InputEvent> e = ScriptKeyPress(c.word);
        // Stops at a mismatch, so past the next line both optionals hold a value and *c.key may be
        // read.
        ASSERT_EQ(e.has_value(), c.key.has_value()) << c.word;
        if (!e) continue;
        EXPECT_EQ(e->type, plat::InputEvent::Type::KeyDown) << c.word;
        EXPECT_EQ(e->key, *c.key) << c.word;
        EXPECT_EQ(e->ch, c.ch) << c.word;
        EXPECT_EQ(e->shift, c.shift) << c.word;
        EXPECT_EQ(e->alt, c.alt) << c.word;
    }
}

TEST(KeyNames, SdlNamesOfLettersDigitsAndTheKeypad) {
    struct Case {
        const char* sdlName;
        std::optional<NamedKey> key;
    };
    // SDL's capital letters come out as lower-case ch, and a keypad digit equals the same digit of
    // the main row. "Keypad 10" makes sure that just one digit is accepted after the prefix.
    const Case cases[] = {
        {"A", NamedKey{Key::Character, 'a'}},
        {"Z", NamedKey{Key::Character, 'z'}},
        {"0", NamedKey{Key::Character, '0'}},
        {"Keypad 0", NamedKey{Key::Character, '0'}},
        {"Keypad 9", NamedKey{Key::Character, '9'}},
        {"Keypad Enter", NamedKey{Key::Return}},
        {"Backspace", NamedKey{Key::Backspace}},
        {"Keypad +", std::nullopt},
        {"Keypad 10", std::nullopt},
        {"Left Alt", std::nullopt},
        {"F2", std::nullopt},
        {"BackSpace", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlKey(c.sdlName), c.key) << c.sdlName;
}

}  // namespace
}  // namespace sortaval
