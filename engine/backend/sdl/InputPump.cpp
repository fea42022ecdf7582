/*
 * Turns one SDL event at a time into calls on Input, and keeps resizes and quit requests as flags
 * for the caller to collect afterwards. Mouse and touch feed the same single pointer: from the
 * first finger's down to its up, mouse motion and buttons are refused, as are other fingers.
 * Pointer positions pass through ToScreen before they reach Input, and keys through KeyOf.
 * Handle's result says whether the event was taken, which is also true of window events that
 * change nothing here.
 */
#include "engine/backend/sdl/InputPump.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace Engine {

namespace {
// Letters and digits are mapped by offset, so Key must keep A to Z and Digit0 to Digit9
// consecutive and in order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Left and right Control
// share one Key, as do Return and keypad Enter.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        default:
            return Key::None;
    }
}
}  // namespace

Vec2 InputPump::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    // Without an output size the scale falls back to 1, window units counting as pixels.
    if (SDL_GetRendererOutputSize(_renderer, &dw, &dh) != 0) {
        dw = ww;
        dh = wh;
    }
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
    // With an 800x600 window and 1600x1200 output, (100, 50) becomes (200, 1200 - 100) = (200,
    // 1100).
    return {windowX * sx, static_cast<float>(dh) - windowY * sy};
}

// Reading clears the flag, so several size events between two calls count as one resize.
bool InputPump::TakeResize() {
    const bool resized = _resized;
    _resized = false;
    return resized;
}

bool InputPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                _resized = true;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _quit = true;
            return true;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events under this id; taking them would move
            // the pointer twice for one finger.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerActive) return false;
            Input::SetPointerPosition(
                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || _fingerActive ||
                event.button.button != SDL_BUTTON_LEFT)
                return false;
            // The position goes first, so that the press or release happens where the button event
            // was.
            Input::SetPointerPosition(
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Input::PressPointer();
            else
                Input::ReleasePointer();
            return true;
        case SDL_MOUSEWHEEL:
            Input::AddScroll({event.wheel.preciseX, event.wheel.preciseY});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN && !_fingerActive) {
                _fingerActive = true;
                // The id is only compared while _fingerActive is set, so it may go stale after the
                // finger lifts.
                _finger = id;
            } else if (!_fingerActive || id != _finger) {
                return false;  // a second finger: only the first one points
            }
            int ww = 1, wh = 1;
            SDL_GetWindowSize(_window, &ww, &wh);
            // SDL gives touch positions as fractions of the window, while ToScreen wants window
            // units: 0.5 across an 800 wide window is 400.
            Input::SetPointerPosition(ToScreen(event.tfinger.x * static_cast<float>(ww),
                                               event.tfinger.y * static_cast<float>(wh)));
            if (event.type == SDL_FINGERDOWN) Input::PressPointer();
            if (event.type == SDL_FINGERUP) {
                Input::ReleasePointer();
                _fingerActive = false;
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyOf(event.key.keysym.sym);
            if (key == Key::None) return false;
            if (event.type == SDL_KEYDOWN) {
                // A held key is pressed once; its repeats are taken but not passed on.
                if (!event.key.repeat) Input::PressKey(key);
            } else {
                Input::ReleaseKey(key);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace Engine
