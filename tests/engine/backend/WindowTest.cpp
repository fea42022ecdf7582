// The window loop, on SDL's dummy video driver (no display needed), and
// its failure without any display.

#include "engine/backend/sdl/Window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/device/Device.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"

using namespace Engine;

// libdbus keeps a cache that only dbus_shutdown frees, which this SDL never
// calls; the leak checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// SDL closes the libraries it opened (X11, D-Bus) when it shuts a driver
// down; the leak checker, which runs at exit, could then no longer name them
// (nor match the suppressions). SDL is linked into this program, so its
// calls come here.
extern "C" int dlclose(void*) {
    return 0;
}

namespace {

// Each test runs in its own process (ctest runs one test per process), so
// the video driver can be chosen per test.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        _canvas = _scene.CreateObject("Canvas").AddComponent<Canvas>();
        _canvas->SetScreenSize({1, 1});
    }
    Scene _scene;
    Canvas* _canvas = nullptr;
};

TEST_F(WindowTest, WithoutADisplayItFailsSuggestingHeadlessCommands) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":4242", 1);
    bool quit = false;
    std::string error;
    EXPECT_EQ(RunWindowed(
                  _scene, WindowOptions{}, [&] { quit = true; }, &error),
              1);
    EXPECT_FALSE(quit);
    EXPECT_NE(error.find("screenshot"), std::string::npos) << error;
    EXPECT_NE(error.find("autoplay"), std::string::npos) << error;
}

TEST_F(WindowTest, RunsFramesSizesTheCanvasAndQuitsThroughTheQuitPath) {
    struct Case {
        const char* what;
        int stopAt;
        bool bySignal;
    };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL driver to load
    for (const Case& c :
         {Case{"asked to quit", 3, false}, Case{"SIGTERM", 2, true}, Case{"SIGINT", 1, true}}) {
        SCOPED_TRACE(c.what);
        int quits = 0, frames = 0;
        WindowOptions options;
        options.sound = false;
        options.vsync = false;
        options.afterFrame = [&](int frame) {
            frames = frame;
            if (frame != c.stopAt) return;
            if (!c.bySignal)
                RequestQuit();
            else
                std::raise(std::string(c.what) == "SIGTERM" ? SIGTERM : SIGINT);
        };
        std::string error;
        const int code = RunWindowed(
            _scene, options, [&] { ++quits; }, &error);
        if (code != 0) GTEST_SKIP() << "no dummy video driver here: " << error;
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(frames, c.stopAt);
        EXPECT_EQ(_canvas->ScreenSize(), Vec2(540, 960));
        EXPECT_EQ(Device::ScreenSize(), Vec2(540, 960));
    }
}

}  // namespace
