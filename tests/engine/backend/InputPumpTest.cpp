// SDL events into Input: the mouse and the first finger point; a second
// finger never moves, presses or releases the pointer the first one holds.
// On SDL's dummy video driver (no display needed).

#include "engine/backend/sdl/InputPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"

using namespace Engine;

namespace {

class InputPumpTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("pump", 0, 0, 200, 400, SDL_WINDOW_HIDDEN);
        if (!window) GTEST_SKIP() << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        Input::Reset();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Input::Reset();
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(InputPumpTest, TheFirstFingerPointsAndASecondOneIsIgnored) {
    InputPump pump(window, renderer);
    // Positions come out in pixels, y up: (0.25, 0.25) of 200 x 400 is (50, 300).
    EXPECT_TRUE(pump.Handle(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f)));
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 300));

    Input::BeginFrame();
    EXPECT_FALSE(pump.Handle(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f)));
    EXPECT_FALSE(pump.Handle(Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f)));
    EXPECT_FALSE(pump.Handle(Finger(SDL_FINGERUP, 2, 0.5f, 0.5f)));
    // Nor does the mouse SDL may make up meanwhile.
    EXPECT_FALSE(pump.Handle(Mouse(SDL_MOUSEMOTION, 190, 10)));
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 300));

    EXPECT_TRUE(pump.Handle(Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f)));
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
    EXPECT_TRUE(pump.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)));
    EXPECT_FALSE(Input::PointerHeld());

    // Once it is up, the next finger (or the mouse) points.
    Input::BeginFrame();
    EXPECT_TRUE(pump.Handle(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f)));
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 300));
    EXPECT_TRUE(pump.Handle(Finger(SDL_FINGERUP, 2, 0.5f, 0.25f)));
    EXPECT_TRUE(pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 20, 40)));
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 360));
}

}  // namespace
