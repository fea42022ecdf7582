/*
 * Passes show, hide and set-up requests to the wired screens whose `window` matches the
 * identifier, and records each screen's state just before calling it. Empty entries are skipped,
 * and if several screens share an identifier they all respond. Start opens gameplay additively, so
 * screens that are already up stay up.
 */
#include "src/screens/WindowManager.h"

#include "engine/scene/Authored.h"
#include "engine/scene/Scene.h"

namespace TAVU::WindowsManager {

WindowManager* WindowManager::WindowsManager() {
    // A failed search is repeated on the next call, and the result is null while there is no
    // active scene or no manager in it, so callers check it.
    if (!windowManager) {
        if (Engine::Scene* scene = Engine::Scene::Active())
            windowManager = scene->FindObjectOfType<WindowManager>();
    }
    return windowManager.Get();
}

void WindowManager::Start() {
    Show(Windows::Gameplay, true);
}

void WindowManager::SetUp(Windows window, const Engine::Sprite* image, const std::u16string& name) {
    for (auto& ref : _windows) {
        if (IWindow* w = ref.Get(); w && w->window == window) w->SetUp(image, name);
    }
}

void WindowManager::Show(Windows window, bool additive) {
    for (auto& ref : _windows) {
        IWindow* w = ref.Get();
        if (!w) continue;
        if (w->window == window) {
            w->state = WindowStates::enabled;
            w->Show();
        } else if (!additive) {
            w->state = WindowStates::disabled;
            w->Hide();
        }
    }
}

bool WindowManager::OverlayShown() const {
    for (const auto& ref : _windows) {
        const IWindow* w = ref.Get();
        if (!w || w->window == Windows::Gameplay) continue;
        // Asks the holder, not `state`: a Window_Menu closes itself by calling its own Hide, which
        // does not pass through the manager's Hide where `state` is written.
        if (const Engine::GameObject* holder = w->WindowHolder(); holder && holder->ActiveSelf())
            return true;
    }
    return false;
}

void WindowManager::Hide(Windows window) {
    for (auto& ref : _windows) {
        if (IWindow* w = ref.Get(); w && w->window == window) {
            w->state = WindowStates::disabled;
            w->Hide();
        }
    }
}

std::vector<std::string> WindowManager::UnwiredParts() const {
    return Engine::UnwiredEntries({}, "_windows", _windows);
}

}  // namespace TAVU::WindowsManager
