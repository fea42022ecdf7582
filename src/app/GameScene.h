#pragma once
// The authored game scene: the canvas with the gameplay screen (header, chat,
// reply line and board), the result screen and the tutorial overlays, and
// the game's single-instance components, wired together.

#include <memory>

#include "engine/scene/Scene.h"

class ContentSet;
class GameManager;

namespace App {

struct GameScene {
    std::unique_ptr<Engine::Scene> scene;
    GameManager* manager = nullptr;
    bool quit = false;  // QuitGame ran
};

// Builds the scene for loaded content; Awake runs once everything is set up,
// the first frame starts play.
GameScene BuildGameScene(const ContentSet& content);

// The application is quitting cleanly (window closed, SIGINT or SIGTERM,
// the end of a headless run): the game's quit work, such as the session
// report. Runs once; later calls do nothing.
void QuitGame(GameScene& game);

}  // namespace App
