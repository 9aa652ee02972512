/*
 * Translates an SDL key code into the engine's own key by value alone, keeping no state.
 * Contiguous runs of keys are tried first and converted by arithmetic; whatever is left goes
 * through a switch that pairs keys one by one.
 */
#include "engine/backend/sdl/SdlKeyMap.h"

namespace engine {

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
  // Letters, digits and most punctuation share their ASCII values.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key);
  // The cast keeps the number as it is: SDLK_7 is 55, the ASCII code of '7', and becomes the
  // KeyCode with value 55.
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
  // Only the offset from F1 carries over, so both enums must list F1 to F12 consecutively: SDLK_F5
  // is 4 past SDLK_F1 and gives KeyCode::F1 + 4.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  // Keypad 0 is left to the switch because SDL numbers it after keypad 9, so it would not fit an
  // offset counted from 1.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  }
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    // Shares its result with the Escape key, so callers cannot tell the two apart.
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the back key
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    // Also reached by function keys past F12, which the range test above excludes.
    default:
      return KeyCode::None;
  }
}

}  // namespace engine
