/*
 * Searches the scene only for parts whose reference is empty, so calling it each frame stays cheap
 * once all four are found; hint is left to the caller.
 */
#include "src/bot/GameParts.h"

#include "engine/scene/Scene.h"
#include "src/board/LevelBuilder.h"
#include "src/game/LevelController.h"
#include "src/messenger/MessagerController.h"
#include "src/screens/WindowManager.h"

namespace Bot {

void GameParts::Refresh(const Engine::Scene& scene) {
    if (!builder) builder = scene.FindObjectOfType<LevelBuilder>();
    if (!controller) controller = scene.FindObjectOfType<LevelController>();
    if (!chat) chat = scene.FindObjectOfType<MessagerController>();
    if (!windows) windows = scene.FindObjectOfType<TAVU::WindowsManager::WindowManager>();
}

}  // namespace Bot
