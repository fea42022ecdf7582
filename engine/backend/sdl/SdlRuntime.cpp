#include "engine/backend/sdl/SdlRuntime.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace Engine {

bool SdlRuntime::EnsureTtf(std::string& error) {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    return true;
}

bool SdlRuntime::EnsureVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    // We catch SIGINT and SIGTERM ourselves (the window loop's quit path).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without XDG_RUNTIME_DIR there is no Wayland session, and probing for
    // one makes libwayland print its own complaint to stderr: go to X11
    // directly (or say at once that there is no display).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* x11 = std::getenv("DISPLAY");
    if (!chosen && !(runtime && *runtime)) {
        if (!(x11 && *x11)) {
            error = "neither DISPLAY nor a Wayland session (XDG_RUNTIME_DIR) is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // With no display SDL falls back to a driver that shows nothing; that is
    // no window for a player (unless asked for by SDL_VIDEODRIVER, as tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !chosen &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "SDL found only its \"" + std::string(driver) + "\" video driver";
        return false;
    }
    return true;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}
#endif

// ALSA prints its own complaints ("cannot find card '0'", ...) to stderr
// while SDL probes it; what matters reaches our log through SDL's error.
// SDL loads libasound itself, so the handler is set on the same library.
static void SilenceAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept for the run, like SDL's
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
#endif
}

bool SdlRuntime::EnsureAudio(std::string& error) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void SdlRuntime::QuitVideoAndAudio() {
    // Nobody else in the game talks to D-Bus, so SDL may close it too.
    SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    SDL_Quit();
}

}  // namespace Engine
