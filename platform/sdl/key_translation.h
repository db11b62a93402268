// SDL keyboard events as the messages a Windows keyboard produces:
// key-down (or system key-down), the character it types, key-up.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/key_messages.h"

namespace pinorama::platform {

// The kMod* bits of an SDL modifier state.
uint8_t ModifierBits(uint16_t sdlModifiers);

// The virtual-key code of a key, 0 when it has none.  Letters follow the
// keyboard layout; digits, punctuation and the keypad follow the key's
// position, as Windows numbers them.
uint8_t VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode, uint16_t sdlModifiers);

// The messages of one key event (SDL_KEYDOWN or SDL_KEYUP).  A key-down may
// be followed by the character of a key whose character SDL does not
// deliver as text: Enter, Backspace, Escape, Tab, Ctrl+letter, Ctrl+space.
std::vector<TranslatedMessage> TranslateKeyEvent(const SDL_KeyboardEvent& event);

// The character messages of typed text (SDL_TEXTINPUT), under the modifiers
// of the key event that produced it.  Characters with no Windows-1252 byte
// are dropped; so is text typed with Ctrl or Alt held, unless it comes
// through AltGr (right Alt), which is how the layout types its third-level
// characters.
std::vector<TranslatedMessage> TranslateTextInput(const char* utf8, uint16_t sdlModifiers);

}  // namespace pinorama::platform
