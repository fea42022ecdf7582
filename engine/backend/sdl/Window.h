#pragma once
// The windowed game: a phone-shaped SDL window, its event pump feeding Input
// and the canvases, and the frame loop that runs, renders and presents the
// scene with vsync until the window closes or SIGINT/SIGTERM arrives. In the
// browser the window is the page's canvas and the page's animation frames
// run the loop.

#include <functional>
#include <string>

namespace Engine {

class Scene;

struct WindowOptions {
    std::string title = "wordchat";
    int width = 540;  // logical size; the drawable may be larger on high DPI
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool sound = true;
    // Stop after this many frames (0: run until closed); for scripted checks.
    int maxFrames = 0;
    // Called before each frame, after the window's own input: feeds scripted
    // input. True while it has more to feed, which keeps frames coming.
    std::function<bool()> beforeFrame;
    // Called after each presented frame, counted from 1 (scripted checks).
    std::function<void(int frame)> afterFrame;
    // Writes what the window shows after this frame as PNG (0: never).
    int captureFrame = 0;
    std::string capturePath;
};

// Runs the scene in a window until it is closed. onQuit runs once on every
// clean way out (window closed, SIGINT, SIGTERM, maxFrames). Returns the exit
// code: 0, or 1 when no window can be made (no display), with the reason in
// error (if given, else logged), which suggests running headless instead.
// In the browser it returns 0 as soon as the page runs the frames: the scene
// and what onQuit uses must then live on (a page is closed, never quit, so
// onQuit runs only on maxFrames or RequestQuit).
int RunWindowed(Scene& scene, const WindowOptions& options, std::function<void()> onQuit,
                std::string* error = nullptr);

// Asks a running RunWindowed to stop after its current frame (what the
// signal handlers do).
void RequestQuit();

// Tells a player who started the windowed game why it cannot run, in a
// dialog box they close (stays for them when nobody reads standard error).
// False when no dialog could be shown (no display); nothing in the browser.
bool ShowStartError(const std::string& title, const std::string& message);

}  // namespace Engine
