#pragma once
// GameParts: the game's single-instance components the bot reads, found
// once in the scene (a scene search each frame would cost more than the
// frame itself).

#include "engine/core/Ref.h"

namespace Engine {
class Scene;
}
namespace TAVU::WindowsManager {
class WindowManager;
}
class LevelBuilder;
class LevelController;
class MessagerController;
class HintControl;

namespace Bot {

struct GameParts {
    Engine::Ref<LevelBuilder> builder;
    Engine::Ref<LevelController> controller;
    Engine::Ref<MessagerController> chat;
    Engine::Ref<TAVU::WindowsManager::WindowManager> windows;
    // Looked for only by a bot that buys hints.
    Engine::Ref<HintControl> hint;

    // Looks again for any part that is gone.
    void Refresh(const Engine::Scene& scene);
};

}  // namespace Bot
