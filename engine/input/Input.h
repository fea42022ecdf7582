#pragma once
// Input: the raw input of the current frame, fed by a backend (SDL events,
// scripted input) or by a test, and read by the EventSystem and the game.
// One primary pointer (the mouse, or the first touch mapped onto it by the
// backend) in screen pixels, y up, origin bottom-left; and a small keyboard.
//
// Feeding order: BeginFrame() clears what lasts one frame, then the feeder
// sets this frame's state, then the scene runs its frame. A backend calls
// BeginFrame before pumping its events; the test harness calls it right
// after each frame, which amounts to the same.

#include <cstddef>
#include <functional>

#include "engine/core/Math.h"

namespace Engine {

// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Space, Enter, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    Control,  // either Ctrl key
    Count
};
// clang-format on

// "A", "Digit0", "Escape"...; "None" for anything out of range.
const char* KeyName(Key key);
// The letter key for 'a'..'z' or 'A'..'Z', the digit key for '0'..'9', else None.
Key KeyFromChar(char c);

// One thing fed into Input, as a recorder of a play session sees it.
struct InputFeed {
    enum class Kind { Position, Press, Release, Scroll, KeyDown };
    Kind kind = Kind::Position;
    Vec2 position{};      // the pointer's position after it (screen pixels, y up)
    Vec2 scroll{};        // Scroll
    Key key = Key::None;  // KeyDown
};

class Input {
public:
    // Pointer, as read by the game.
    static Vec2 PointerPosition();
    // The button (or the finger) is down now.
    static bool PointerHeld();
    // It went down / up during this frame. Both are true when a press and a
    // release fell within one frame; PointerHeld tells which came last.
    static bool PointerPressedThisFrame();
    static bool PointerReleasedThisFrame();
    // Where the pointer was when it went down (up) this frame, or where it
    // is: a slow frame can hold a whole flick, down, away and up.
    static Vec2 PointerPressPosition();
    static Vec2 PointerReleasePosition();
    // Wheel movement of this frame (y up is away from the user).
    static Vec2 ScrollDelta();

    // Keys, as read by the game.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();

    // Feeding.
    static void SetPointerPosition(Vec2 screenPixels);
    static void PressPointer();
    static void ReleasePointer();
    static void AddScroll(Vec2 delta);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);

    // Starts a new frame of input: the "this frame" flags and the scroll
    // are cleared; held buttons, held keys and the position stay.
    static void BeginFrame();
    // Everything back to nothing held, pointer at (0, 0) (between tests).
    static void Reset();

    // Hears every change fed from now on (a new press, not a held one);
    // nullptr to stop.
    static void SetFeedListener(std::function<void(const InputFeed&)> listener);
};

}  // namespace Engine
