#pragma once
// SdlRuntime: starts the parts of SDL the backend needs, once each, and only
// those: fonts need no display, the window and audio do.

#include <string>

namespace Engine {

class SdlRuntime {
public:
    // SDL_ttf (no display needed).
    static bool EnsureTtf(std::string& error);
    // The video subsystem: fails on a machine with no display.
    static bool EnsureVideo(std::string& error);
    // The audio subsystem; fails when there is no audio driver.
    static bool EnsureAudio(std::string& error);
    // Shuts SDL down (fonts live on: they need no SDL_Init).
    static void QuitVideoAndAudio();
};

}  // namespace Engine
