#pragma once
// InputPump: turns SDL events into Input (one primary pointer from the mouse
// or the first finger, keys, wheel) and reports resizes and quit requests.
// Window coordinates are y down in window units; Input wants drawable pixels,
// y up.

#include <cstdint>

#include "engine/core/Math.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class InputPump {
public:
    InputPump(SDL_Window* window, SDL_Renderer* renderer) : _window(window), _renderer(renderer) {}

    // Handles one event; false for nothing of ours.
    bool Handle(const SDL_Event& event);

    bool QuitRequested() const { return _quit; }
    // The drawable size changed since the last call.
    bool TakeResize();
    // The renderer drawing into the window now (it changes with its size on
    // some paths).
    void SetRenderer(SDL_Renderer* renderer) { _renderer = renderer; }
    // Window units to drawable pixels, y up.
    Vec2 ToScreen(float windowX, float windowY) const;

private:
    SDL_Window* _window;
    SDL_Renderer* _renderer;
    std::int64_t _finger = -1;  // the touch that acts as the pointer
    bool _fingerActive = false;
    bool _quit = false;
    bool _resized = false;
};

}  // namespace Engine
