#include "engine/backend/sdl/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/InputPump.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"

namespace Engine {

namespace {
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int) {
    gQuitSignal = 1;
}

// Installs our SIGINT/SIGTERM handlers for the loop's lifetime.
class SignalGuard {
public:
    SignalGuard() {
        gQuitSignal = 0;
        _int = std::signal(SIGINT, OnQuitSignal);
        _term = std::signal(SIGTERM, OnQuitSignal);
    }
    ~SignalGuard() {
        std::signal(SIGINT, _int == SIG_ERR ? SIG_DFL : _int);
        std::signal(SIGTERM, _term == SIG_ERR ? SIG_DFL : _term);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    void (*_int)(int);
    void (*_term)(int);
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

int Fail(const std::string& message, std::string* error) {
    if (error)
        *error = message;
    else
        Log::Error(message);
    return 1;
}

void Capture(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    if (!surface) return;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0 ||
        !SdlRuntime::EnsureImage(error) || IMG_SavePNG(surface, path.c_str()) != 0)
        Log::Warning("cannot capture the window to " + path);
    SDL_FreeSurface(surface);
}

// --- Sleeping while idle -------------------------------------------------
// Nothing moving and no input: the loop waits for the next event or the
// scene's next timed wake (at most kMaxSleep, a net under a missed wake-up)
// instead of drawing the same frame again.
constexpr double kMaxSleep = 1.0;

// Waits up to `seconds` for an event; true with it in `event`. `slept` gets
// the real time spent waiting.
bool SleepUntilEvent(double seconds, SDL_Event& event, double& slept) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const int ms = static_cast<int>(std::ceil(seconds * 1000));
    const bool got = SDL_WaitEventTimeout(&event, std::max(1, ms)) == 1;
    slept = static_cast<double>(SDL_GetPerformanceCounter() - start) /
            static_cast<double>(SDL_GetPerformanceFrequency());
    return got;
}

// The display's frame time, for pacing when there is no vsync.
double RefreshSeconds(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}
// -------------------------------------------------------------------------

void FollowDrawableSize(Scene& scene, SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w > 0 && h > 0) SetScreenSize(scene, w, h);
}
int RunLoop(Scene& scene, const WindowOptions& options, std::function<void()> onQuit,
            std::string* error) {
    std::string reason;
    if (!SdlRuntime::EnsureVideo(reason)) {
        SdlRuntime::QuitVideoAndAudio();
        return Fail("cannot open a window: no display available (" + reason +
                        "); to run without one, use `wordchat screenshot` or `wordchat autoplay`",
                    error);
    }
    if (!FontLibrary::EnsureShared(reason)) return Fail(reason, error);

    // Touches are handled as touches; no mouse events made up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags));
    // Smaller than this and the phone-shaped game gets too small to play.
    if (window) SDL_SetWindowMinimumSize(window.get(), 360, 640);
    if (!window) {
        return Fail(std::string("cannot open a window (") + SDL_GetError() +
                        "); to run without one, use `wordchat screenshot` or `wordchat autoplay`",
                    error);
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer)
        return Fail(std::string("cannot make a renderer for the window: ") + SDL_GetError(), error);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    const bool hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    if (options.sound) InstallSdlAudio();

    SignalGuard signals;
    SceneRenderer sceneRenderer(renderer.get(), FontLibrary::Shared(), AssetStore::Shared());
    InputPump pump(window.get(), renderer.get());
    FollowDrawableSize(scene, renderer.get());
    // A frame run only as the net under a missed wake-up, in which nothing
    // changed, draws and presents nothing.
    bool netFrame = false;
    bool drawn = true;
    scene.SetRenderStep([&] {
        drawn = !netFrame || scene.FrameChanged();
        if (drawn) sceneRenderer.Render(scene);
    });

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double refresh = RefreshSeconds(window.get());
    int frame = 0;
    double sleep = 0;  // how long to wait for an event before the next frame
    while (true) {
        SDL_Event event;
        double slept = 0;
        const bool woken = sleep > 0 && SleepUntilEvent(sleep, event, slept);
        netFrame = sleep >= kMaxSleep && !woken;
        Input::BeginFrame();
        bool input = woken && pump.Handle(event);
        while (SDL_PollEvent(&event)) input = pump.Handle(event) || input;
        if (input) netFrame = false;
        if (pump.TakeResize()) FollowDrawableSize(scene, renderer.get());
        if (pump.QuitRequested() || gQuitSignal) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        scene.Frame(static_cast<float>(elapsed), static_cast<float>(slept));
        AudioOutput::Pump();
        ++frame;
        if (frame == options.captureFrame && !options.capturePath.empty())
            Capture(renderer.get(), options.capturePath);
        if (drawn) SDL_RenderPresent(renderer.get());
        if (options.afterFrame) options.afterFrame(frame);
        if (options.maxFrames > 0 && frame >= options.maxFrames) break;
        if (gQuitSignal) break;
        // Input goes on (a finger held down, keys) or the scene moves: next frame.
        const bool busy = input || Input::PointerHeld() || options.maxFrames > 0;
        sleep = busy ? 0 : Time::SleepBeforeNextFrame(scene.SecondsUntilWake(), kMaxSleep);
        if (sleep == 0 && !hasVsync) {
            // No vsync to pace us: one frame per refresh of the display.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < refresh) SDL_Delay(static_cast<Uint32>((refresh - spent) * 1000));
        }
    }
    if (onQuit) onQuit();
    scene.SetRenderStep(nullptr);
    AudioOutput::SetDevice(nullptr);
    return 0;
}

}  // namespace

void RequestQuit() {
    gQuitSignal = 1;
}

int RunWindowed(Scene& scene, const WindowOptions& options, std::function<void()> onQuit,
                std::string* error) {
    // The window, renderer and audio device go before SDL itself.
    const int code = RunLoop(scene, options, std::move(onQuit), error);
    SdlRuntime::QuitVideoAndAudio();
    return code;
}

}  // namespace Engine
