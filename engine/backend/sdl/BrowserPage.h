#pragma once
// What the game needs from the web page it runs in (browser build only): the
// page's animation frames as the frame loop, files written through to
// IndexedDB, and a few read-only hooks the browser test uses
// (Module.wordchat: frames shown, time of the first one, pending writes, the
// scene as JSON).

#include <functional>
#include <string>

namespace Engine::BrowserPage {

// Calls step once per animation frame of the page, from now on. Returns at
// once; what step uses must live on.
void RunFrames(void (*step)());
void StopFrames();

// After each frame shown, counted from 1.
void FramePresented(int frame);

// The page's persistent folder (IndexedDB) follows every file replaced
// through WriteTextFileAtomic, one sync at a time.
void PersistReplacedFiles();

// Module.wordchat.sceneJson() returns what dump gives at the time.
void PublishScene(std::function<std::string()> dump);

}  // namespace Engine::BrowserPage
