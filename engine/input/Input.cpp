/*
 * One static state holds the pointer, its button, the scroll and the keys; feeding calls change it
 * and the getters read it back. Held flags and the position persist, while the pressed, released,
 * down and up flags last until BeginFrame clears them. Pointer, scroll and key-down input is also
 * passed to an optional listener once the state is updated; key releases are not.
 */
#include "engine/input/Input.h"

#include <array>

namespace Engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// A tap within one frame leaves down and up both true with held false, so readers must not treat
// them as exclusive.
struct KeyState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

struct InputState {
    Vec2 pointer;
    // Meaningful only while pressed or released is set; BeginFrame leaves the old values in place.
    Vec2 pressedAt, releasedAt;  // where the pointer was at this frame's press, release
    bool held = false;
    bool pressed = false;
    bool released = false;
    Vec2 scroll;
    std::array<KeyState, kKeyCount> keys{};
    bool anyKeyDown = false;
};

InputState& State() {
    static InputState state;
    return state;
}

KeyState* Slot(Key key) {
    auto i = static_cast<std::size_t>(key);
    // None, Count and anything beyond have no slot, so reading them gives false and feeding them
    // does nothing.
    if (key == Key::None || i >= kKeyCount) return nullptr;
    return &State().keys[i];
}

// clang-format off
constexpr const char* kNames[kKeyCount] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Escape", "Space", "Enter", "Backspace", "Tab", "Delete",
    "Left", "Right", "Up", "Down",
    "Control",
};
// clang-format on

}  // namespace

const char* KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyCount ? kNames[i] : "None";
}

Key KeyFromChar(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Relies on the letters being consecutive in Key: 'c' becomes 'C', then Key::A + 2, which is
    // Key::C.
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    return Key::None;
}

Vec2 Input::PointerPosition() {
    return State().pointer;
}
bool Input::PointerHeld() {
    return State().held;
}
bool Input::PointerPressedThisFrame() {
    return State().pressed;
}
bool Input::PointerReleasedThisFrame() {
    return State().released;
}
Vec2 Input::PointerPressPosition() {
    return State().pressed ? State().pressedAt : State().pointer;
}
Vec2 Input::PointerReleasePosition() {
    return State().released ? State().releasedAt : State().pointer;
}
Vec2 Input::ScrollDelta() {
    return State().scroll;
}

bool Input::GetKey(Key key) {
    const KeyState* k = Slot(key);
    return k && k->held;
}
bool Input::GetKeyDown(Key key) {
    const KeyState* k = Slot(key);
    return k && k->down;
}
bool Input::GetKeyUp(Key key) {
    const KeyState* k = Slot(key);
    return k && k->up;
}
bool Input::AnyKeyDown() {
    return State().anyKeyDown;
}

namespace {

std::function<void(const InputFeed&)>& FeedListener() {
    static std::function<void(const InputFeed&)> listener;
    return listener;
}

void Tell(InputFeed::Kind kind, Vec2 scroll = {}, Key key = Key::None) {
    if (const auto& listener = FeedListener()) listener({kind, State().pointer, scroll, key});
}

}  // namespace

void Input::SetFeedListener(std::function<void(const InputFeed&)> listener) {
    FeedListener() = std::move(listener);
}

void Input::SetPointerPosition(Vec2 screenPixels) {
    // An unchanged position is not reported, so the listener hears real moves only.
    if (State().pointer == screenPixels) return;
    State().pointer = screenPixels;
    Tell(InputFeed::Kind::Position);
}

void Input::PressPointer() {
    InputState& s = State();
    if (s.held) return;  // a repeated press without a release is one press
    s.held = true;
    s.pressed = true;
    // With press, release and press again in one frame, the later press position wins.
    s.pressedAt = s.pointer;
    Tell(InputFeed::Kind::Press);
}

void Input::ReleasePointer() {
    InputState& s = State();
    // After a Reset during a press, the late release lands here and raises no released flag.
    if (!s.held) return;
    s.held = false;
    s.released = true;
    s.releasedAt = s.pointer;
    Tell(InputFeed::Kind::Release);
}

void Input::AddScroll(Vec2 delta) {
    // Scrolls within a frame add up: (0, 1) and (0, 2) read as (0, 3), though the listener gets
    // each separately.
    State().scroll += delta;
    Tell(InputFeed::Kind::Scroll, delta);
}

void Input::PressKey(Key key) {
    KeyState* k = Slot(key);
    if (!k || k->held) return;  // auto-repeat is not a new press
    k->held = true;
    k->down = true;
    State().anyKeyDown = true;
    Tell(InputFeed::Kind::KeyDown, {}, key);
}

void Input::ReleaseKey(Key key) {
    KeyState* k = Slot(key);
    if (!k || !k->held) return;
    k->held = false;
    // The down flag stays set, so a key tapped within one frame is still seen by GetKeyDown.
    k->up = true;
}

void Input::BeginFrame() {
    InputState& s = State();
    s.pressed = false;
    s.released = false;
    s.scroll = {};
    s.anyKeyDown = false;
    for (KeyState& k : s.keys) k.down = k.up = false;
}

void Input::Reset() {
    // The feed listener is stored outside this state, so it stays installed and is not told.
    State() = InputState{};
}

}  // namespace Engine
