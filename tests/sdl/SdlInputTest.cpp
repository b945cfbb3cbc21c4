// The SDL host's reading of keys and the mouse, from plain SDL events (no video system needed:
// SDL names keys from its own tables).
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "host/SdlInput.h"

namespace sortaval {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

std::optional<plat::InputEvent> Read(SdlInput& input, const SDL_Event& e,
                                     PictureLayout layout = {}) {
    plat::InputEvent out;
    if (!input.Translate(e, nullptr, layout, out)) return std::nullopt;
    return out;
}

// What a key gives the desktop: F4 is Alt+F4 (the close) only with Alt held, digits on the
// main keys and on the keypad are the digits typed into a number, Shift and Alt come along.
TEST(SdlInput, KeysBecomeTheDesktopsKeysWithAltAndShiftAsHeld) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        plat::Key want;
        char ch;
        bool alt, shift;
    } const cases[] = {
        {SDLK_F4, KMOD_NONE, plat::Key::F4, 0, false, false},
        {SDLK_F4, KMOD_LALT, plat::Key::F4, 0, true, false},
        {SDLK_F4, KMOD_RALT, plat::Key::F4, 0, true, false},
        {SDLK_F4, KMOD_NUM, plat::Key::F4, 0, false, false},  // Num Lock is no Alt
        {SDLK_1, KMOD_NONE, plat::Key::Character, '1', false, false},
        {SDLK_0, KMOD_NUM, plat::Key::Character, '0', false, false},
        {SDLK_9, KMOD_CAPS, plat::Key::Character, '9', false, false},
        {SDLK_KP_7, KMOD_NUM, plat::Key::Character, '7', false, false},
        {SDLK_KP_0, KMOD_NONE, plat::Key::Character, '0', false, false},
        {SDLK_a, KMOD_LSHIFT, plat::Key::Character, 'a', false, true},
        {SDLK_TAB, KMOD_RSHIFT, plat::Key::Tab, 0, false, true},
        {SDLK_RETURN, KMOD_NONE, plat::Key::Return, 0, false, false},
        {SDLK_KP_ENTER, KMOD_NONE, plat::Key::Return, 0, false, false},
        {SDLK_ESCAPE, KMOD_NONE, plat::Key::Escape, 0, false, false},
        {SDLK_F11, KMOD_NONE, plat::Key::F11, 0, false, false},
        {SDLK_F10, KMOD_NONE, plat::Key::F10, 0, false, false},
        {SDLK_BACKSPACE, KMOD_NONE, plat::Key::Backspace, 0, false, false},
        {SDLK_LEFT, KMOD_NONE, plat::Key::Left, 0, false, false},
    };
    for (const Case& c : cases) {
        SdlInput input;
        const std::optional<plat::InputEvent> got =
            Read(input, KeyEvent(SDL_KEYDOWN, c.key, c.mod));
        const char* name = SDL_GetKeyName(c.key);
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(got->type, plat::InputEvent::Type::KeyDown) << name;
        EXPECT_EQ(got->key, c.want) << name;
        EXPECT_EQ(got->ch, c.ch) << name;
        EXPECT_EQ(got->alt, c.alt) << name << " mod " << c.mod;
        EXPECT_EQ(got->shift, c.shift) << name << " mod " << c.mod;
    }
    // Keys the program has no use for give nothing.
    for (const SDL_Keycode key : {SDLK_F5, SDLK_KP_PLUS, SDLK_LCTRL, SDLK_MINUS}) {
        SdlInput input;
        EXPECT_FALSE(Read(input, KeyEvent(SDL_KEYDOWN, key))) << SDL_GetKeyName(key);
    }
}

// Alt pressed and released alone opens the menu bar; Alt held for another key (Alt+F4), held
// long (a repeat) or for a click does not.
TEST(SdlInput, AltAloneEntersTheMenuBarAndAltWithAnotherKeyDoesNot) {
    SdlInput input;
    EXPECT_FALSE(Read(input, KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT)));
    const std::optional<plat::InputEvent> alone = Read(input, KeyEvent(SDL_KEYUP, SDLK_LALT));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->key, plat::Key::Alt);
    EXPECT_FALSE(alone->alt);

    Read(input, KeyEvent(SDL_KEYDOWN, SDLK_RALT, KMOD_RALT));
    const std::optional<plat::InputEvent> f4 =
        Read(input, KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_RALT));
    ASSERT_TRUE(f4);
    EXPECT_TRUE(f4->alt);
    EXPECT_FALSE(Read(input, KeyEvent(SDL_KEYUP, SDLK_RALT))) << "after Alt+F4";

    Read(input, KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT));
    Read(input, KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT, 1));
    EXPECT_FALSE(Read(input, KeyEvent(SDL_KEYUP, SDLK_LALT))) << "after a held Alt";

    Read(input, KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT));
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    ASSERT_TRUE(Read(input, click));
    EXPECT_FALSE(Read(input, KeyEvent(SDL_KEYUP, SDLK_LALT))) << "after a click";
    EXPECT_FALSE(Read(input, KeyEvent(SDL_KEYUP, SDLK_LSHIFT)));
}

// The left button's presses and the moves, in window pixels, come to the desktop in its own,
// through the picture's scale and place; other buttons give nothing.
TEST(SdlInput, TheMouseIsReadThroughThePicturesScaleAndPlace) {
    SdlInput input;
    const PictureLayout layout{{320, 60}, 2};
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 320 + 2 * 145 + 1;
    down.button.y = 60 + 2 * 350 + 1;
    std::optional<plat::InputEvent> got = Read(input, down, layout);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, plat::InputEvent::Type::MouseDown);
    EXPECT_EQ(got->pos, (plat::Point{145, 350}));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 319;  // on the black left of the picture: its edge
    got = Read(input, up, layout);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, plat::InputEvent::Type::MouseUp);
    EXPECT_EQ(got->pos.x, 0);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 320 + 2 * 639 + 1;
    move.motion.y = 60 + 2 * 479 + 1;
    got = Read(input, move, layout);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->pos, (plat::Point{639, 479}));
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(Read(input, right, layout));
}

}  // namespace
}  // namespace sortaval
