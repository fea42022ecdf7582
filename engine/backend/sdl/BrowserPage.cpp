#include "engine/backend/sdl/BrowserPage.h"

#include <emscripten.h>

#include <utility>

#include "engine/storage/Json.h"

namespace Engine::BrowserPage {

namespace {
std::function<std::string()>& SceneDump() {
    static std::function<std::string()> dump;
    return dump;
}

// The page's state for the test: Module.wordchat.
void EnsurePageState() {
    // clang-format off
    EM_ASM({
        if (Module.wordchat) return;
        // (No commas outside brackets: the preprocessor would split the code.)
        var state = {};
        state.frames = 0;
        state.firstFrameMs = -1;
        state.syncing = false;
        state.again = false;
        state.syncs = 0;
        state.syncErrors = 0;
        Module.wordchat = state;
        Module.wordchat.sceneJson = function() { return UTF8ToString(_wordchat_scene_json()); };
    });
    // clang-format on
}
}  // namespace

void RunFrames(void (*step)()) {
    EnsurePageState();
    PersistReplacedFiles();
    // Whatever was written before the loop started (a first device id).
    EM_ASM({ Module.wordchat.sync(); });
    emscripten_set_main_loop(step, 0, 0);
}

void StopFrames() {
    emscripten_cancel_main_loop();
}

void FramePresented(int frame) {
    EM_ASM(
        {
            Module.wordchat.frames = $0;
            if (Module.wordchat.firstFrameMs < 0) Module.wordchat.firstFrameMs = performance.now();
        },
        frame);
}

void PersistReplacedFiles() {
    EnsurePageState();
    // One FS.syncfs at a time (IDBFS wants that); writes that land meanwhile
    // are taken by one more sync when it ends. Each sync is one IndexedDB
    // transaction, so the stored folder holds the old or the new file.
    // clang-format off
    EM_ASM({
        var state = Module.wordchat;
        state.sync = function() {
            if (state.syncing) { state.again = true; return; }
            state.syncing = true;
            FS.syncfs(false, function(error) {
                state.syncing = false;
                state.syncs++;
                if (error) { state.syncErrors++; err('wordchat: cannot save to IndexedDB: ' + error); }
                if (state.again) { state.again = false; state.sync(); }
            });
        };
    });
    // clang-format on
    SetFileReplacedListener([](const std::string&) { EM_ASM({ Module.wordchat.sync(); }); });
}

void PublishScene(std::function<std::string()> dump) {
    EnsurePageState();
    SceneDump() = std::move(dump);
}

}  // namespace Engine::BrowserPage

extern "C" EMSCRIPTEN_KEEPALIVE const char* wordchat_scene_json() {
    static std::string text;
    text =
        Engine::BrowserPage::SceneDump() ? Engine::BrowserPage::SceneDump()() : std::string("{}");
    return text.c_str();
}
