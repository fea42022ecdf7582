#include "engine/backend/sdl/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/audio/AudioDevice.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/headless/SceneDump.h"
#include "engine/backend/sdl/BrowserPage.h"
#endif
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/InputPump.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/backend/sdl/SurfacePresenter.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"

namespace Engine {

namespace {
// RequestQuit's flag; SIGINT and SIGTERM come through the core's QuitSignal.
bool gQuitRequested = false;

bool QuitAsked() {
    return gQuitRequested || QuitSignal() != 0;
}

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
        !WritePng(*surface, path, error))
        Log::Warning(error.empty() ? "cannot capture the window to " + path
                                   : "cannot capture the window: " + error);
    SDL_FreeSurface(surface);
}

#ifndef __EMSCRIPTEN__
// --- Which path presents --------------------------------------------------
// A GL renderer whose GL is drawn by the CPU (no GPU, as on many virtual
// machines) costs several times what our own software path does: then the
// frame is drawn on the window's surface instead. WORDCHAT_PRESENT=surface
// or =renderer chooses either way.
bool IsSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // opengl, opengles2
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (text.find(soft) != std::string::npos) return true;
    }
    return false;
}

enum class Present { Surface, Renderer, Ask };

// Without a GPU device node, GL could only be drawn by the CPU: no GL
// renderer is made at all (its driver alone costs tens of MB and threads).
Present PresentChoice() {
    const char* choice = std::getenv("WORDCHAT_PRESENT");
    if (choice && std::strcmp(choice, "surface") == 0) return Present::Surface;
    if (choice && std::strcmp(choice, "renderer") == 0) return Present::Renderer;
#if defined(__linux__)
    std::error_code error;
    if (!std::filesystem::exists("/dev/dri", error)) return Present::Surface;
#endif
    return Present::Ask;
}
#endif

// --- Sleeping while idle -------------------------------------------------
// Nothing moving and no input: the desktop loop waits for the next event or
// the scene's next timed wake (at most kMaxSleep, a net under a missed
// wake-up) instead of drawing the same frame again.
constexpr double kMaxSleep = 1.0;

// The display's frame time, for pacing when there is no vsync.
double DisplayRefreshSeconds(SDL_Window* window) {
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
// One window and its frame loop: each Step polls the events, runs and
// presents a frame. Who calls Step (a loop here, the page's animation frames
// in the browser) is up to RunWindowed.
class WindowLoop {
public:
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 640;

    WindowLoop(Scene& scene, const WindowOptions& options, std::function<void()> onQuit)
        : _scene(scene), _options(options), _onQuit(std::move(onQuit)) {}
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Makes the window and renderer; false with the reason when it cannot.
    bool Open(std::string& error) {
        std::string reason;
        if (!SdlRuntime::EnsureVideo(reason)) {
            SdlRuntime::QuitVideoAndAudio();
            error = "cannot open a window: no display available (" + reason +
                    "); to run without one, use `wordchat screenshot` or `wordchat autoplay`";
            return false;
        }
        if (!FontLibrary::EnsureShared(reason)) {
            error = reason;
            return false;
        }

        // Touches are handled as touches; no mouse events made up from them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (_options.resizable ? SDL_WINDOW_RESIZABLE : 0);
        _window.reset(SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, _options.width, _options.height,
                                       flags));
        // Smaller than this and the phone-shaped game gets too small to play.
        if (_window) SDL_SetWindowMinimumSize(_window.get(), kMinWidth, kMinHeight);
        if (!_window) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "); to run without one, use `wordchat screenshot` or `wordchat autoplay`";
            return false;
        }
        const Uint32 vsync = _options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
#ifdef __EMSCRIPTEN__
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
#else
        const Present choice = PresentChoice();
        if (choice != Present::Surface)
            _renderer.reset(
                SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
        if (choice == Present::Surface ||
            (choice == Present::Ask && _renderer && IsSoftwareGl(_renderer.get()))) {
            _renderer.reset();
            _presenter = SurfacePresenter::Create(_window.get());
            if (_presenter) {
                Log::Info("window: drawn by the software renderer on the window surface");
            } else {
                Log::Info(std::string("window: no window surface (") + SDL_GetError() +
                          "); drawing through SDL's renderer");
                _renderer.reset(
                    SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
            }
        }
#endif
        if (!_renderer && !_presenter)
            _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!Target()) {
            error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(Target(), &info);
        // SDL's software renderer says it has vsync, but drawing into memory
        // never waits for the display: then the loop paces itself.
        _hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) == 0;

        if (_options.sound) InstallSdlAudio();

        MakeSceneRenderer();
        _pump = std::make_unique<InputPump>(_window.get(), Target());
        FollowDrawableSize(_scene, Target());
        // A frame run only as the net under a missed wake-up, in which
        // nothing changed, draws and presents nothing.
        _scene.SetRenderStep([this] {
            _drawn = !_netFrame || _scene.FrameChanged();
            if (_drawn) _sceneRenderer->Render(_scene);
        });
        _refresh = DisplayRefreshSeconds(_window.get());
        _last = SDL_GetPerformanceCounter();
        return true;
    }

    // Runs one frame; false when the loop should end (before or after it).
    bool Step() {
        Input::BeginFrame();
        SDL_Event event;
        bool input = false;
        while (SDL_PollEvent(&event)) input = _pump->Handle(event) || input;
        if (input) _netFrame = false;
        if (_pump->TakeResize()) {
            KeepMinimumSize();
            if (_presenter) Resurface();
            FollowDrawableSize(_scene, Target());
        }
        if (_pump->QuitRequested() || QuitAsked()) return false;
        if (_options.beforeFrame && _options.beforeFrame()) input = true;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsed = static_cast<double>(now - _last) / frequency;
        _last = now;
        // A long gap counts as at most a quarter second, what was slept in full.
        _scene.Frame(static_cast<float>(elapsed), static_cast<float>(_slept));
        _slept = 0;
        _netFrame = false;
        AudioOutput::Pump();
        ++_frame;
        if (_frame == _options.captureFrame && !_options.capturePath.empty())
            Capture(Target(), _options.capturePath);
        if (_drawn && _presenter)
            _presenter->Present();
        else if (_drawn)
            SDL_RenderPresent(_renderer.get());
        if (_options.afterFrame) _options.afterFrame(_frame);
        if (_options.maxFrames > 0 && _frame >= _options.maxFrames) return false;
        // Input goes on (a finger held down, keys): the next frame at once.
        _busy = input || Input::PointerHeld() || _options.maxFrames > 0;
        return !QuitAsked();
    }

    // The window manager keeps the minimum size, if there is one: without
    // one (a bare X server, a kiosk) a smaller window is sized back here.
    void KeepMinimumSize() {
#ifndef __EMSCRIPTEN__
        int w = 0, h = 0;
        SDL_GetWindowSize(_window.get(), &w, &h);
        if (w >= kMinWidth && h >= kMinHeight) return;
        SDL_SetWindowSize(_window.get(), std::max(w, kMinWidth), std::max(h, kMinHeight));
#endif
    }

    // Real seconds the loop may sleep before the next Step (0: none).
    double IdleSeconds() const {
        return _busy ? 0 : Time::SleepBeforeNextFrame(_scene.SecondsUntilWake(), kMaxSleep);
    }
    // Waits up to `seconds` for an event, which stays queued for Step; the
    // time slept counts in full in the next frame's game time.
    void Sleep(double seconds) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const int ms = static_cast<int>(std::ceil(seconds * 1000));
        const bool woken = SDL_WaitEventTimeout(nullptr, std::max(1, ms)) == 1;
        _slept = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                 static_cast<double>(SDL_GetPerformanceFrequency());
        _netFrame = seconds >= kMaxSleep && !woken;
    }
    double RefreshSeconds() const {
        return _refresh;
    }

    // Ends the loop: onQuit, then the scene lets go of the renderer.
    void Close() {
        if (_onQuit) _onQuit();
        _scene.SetRenderStep(nullptr);
        AudioOutput::SetDevice(nullptr);
    }

    bool HasVsync() const {
        return _hasVsync;
    }
    int Frames() const {
        return _frame;
    }
    Scene& GetScene() {
        return _scene;
    }
    SDL_Renderer* Renderer() {
        return Target();
    }

private:
    SDL_Renderer* Target() const {
        return _presenter ? _presenter->Renderer() : _renderer.get();
    }
    void MakeSceneRenderer() {
        _sceneRenderer =
            std::make_unique<SceneRenderer>(Target(), FontLibrary::Shared(), AssetStore::Shared());
        if (_presenter) _sceneRenderer->SetDirectTarget(_presenter->DirectSurface());
    }
    // A new size, a new window surface: what draws on it is made again.
    void Resurface() {
        _sceneRenderer.reset();
        _presenter.reset();
        _presenter = SurfacePresenter::Create(_window.get());
        if (!_presenter)
            _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
        MakeSceneRenderer();
        _pump->SetRenderer(Target());
    }

    Scene& _scene;
    WindowOptions _options;
    std::function<void()> _onQuit;
    // Declared before what draws with them so they go last.
    std::unique_ptr<SDL_Window, WindowDeleter> _window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> _renderer;
    std::unique_ptr<SurfacePresenter> _presenter;  // instead of _renderer
    std::unique_ptr<SceneRenderer> _sceneRenderer;
    std::unique_ptr<InputPump> _pump;
    Uint64 _last = 0;
    int _frame = 0;
    bool _hasVsync = false;
    // Sleeping while idle (desktop): see Sleep and the render step.
    double _refresh = 1.0 / 60;
    double _slept = 0;
    bool _busy = true;
    bool _netFrame = false;
    bool _drawn = true;
};

#ifdef __EMSCRIPTEN__
// The page's loop: it outlives RunWindowed, which returns as soon as the
// browser has it.
std::unique_ptr<WindowLoop>& PageLoop() {
    static std::unique_ptr<WindowLoop> loop;
    return loop;
}

void StepPage() {
    WindowLoop& loop = *PageLoop();
    if (loop.Step()) {
        BrowserPage::FramePresented(loop.Frames());
        return;
    }
    BrowserPage::StopFrames();
    loop.Close();
    PageLoop().reset();
    SdlRuntime::QuitVideoAndAudio();
}

int RunLoop(Scene& scene, const WindowOptions& options, std::function<void()> onQuit,
            std::string* error) {
    auto loop = std::make_unique<WindowLoop>(scene, options, std::move(onQuit));
    std::string reason;
    if (!loop->Open(reason)) return Fail(reason, error);
    BrowserPage::PublishScene([&loop = *loop] {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(loop.Renderer(), &w, &h);
        return DumpSceneJson(loop.GetScene(), w, h);
    });
    PageLoop() = std::move(loop);
    BrowserPage::RunFrames(StepPage);
    return 0;
}
#else
int RunLoop(Scene& scene, const WindowOptions& options, std::function<void()> onQuit,
            std::string* error) {
    WindowLoop loop(scene, options, std::move(onQuit));
    std::string reason;
    if (!loop.Open(reason)) return Fail(reason, error);
    QuitSignalGuard signals;
    gQuitRequested = false;
    while (true) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!loop.Step()) break;
        // Nothing moves: sleep until input or the scene's next timed event.
        if (const double idle = loop.IdleSeconds(); idle > 0) {
            loop.Sleep(idle);
        } else if (!loop.HasVsync()) {
            // No vsync to pace us: one frame per refresh of the display.
            const double refresh = loop.RefreshSeconds();
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            if (spent < refresh) SDL_Delay(static_cast<Uint32>((refresh - spent) * 1000));
        }
    }
    loop.Close();
    return 0;
}
#endif

}  // namespace

void RequestQuit() {
    gQuitRequested = true;
}

int RunWindowed(Scene& scene, const WindowOptions& options, std::function<void()> onQuit,
                std::string* error) {
    const int code = RunLoop(scene, options, std::move(onQuit), error);
#ifdef __EMSCRIPTEN__
    // The page's frames go on after this returns.
    if (code == 0) return 0;
#endif
    // The window, renderer and audio device go before SDL itself.
    SdlRuntime::QuitVideoAndAudio();
    return code;
}

bool ShowStartError(const std::string& title, const std::string& message) {
#ifdef __EMSCRIPTEN__
    (void)title;
    (void)message;
    return false;
#else
    // The same video driver the window would use; without a display, none.
    std::string error;
    if (!SdlRuntime::EnsureVideo(error)) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
#endif
}

}  // namespace Engine
