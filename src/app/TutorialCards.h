#pragma once
// The tutorial overlays: one card per kind of board a tutorial explains
// (letters with hints, without hints, Reverse, picking an emoji, the
// chain, the final emoji), each with a title, a one-line instruction and a
// small animated demo of the gesture. The card sits over the board it
// explains, never over the chat, which stays in view with the reply line;
// a tap anywhere closes it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class RectTransform;
class UILineRenderer;
}  // namespace Engine

namespace TAVU::WindowsManager {
class WindowManager;
}

namespace App {

// Builds the overlays under the canvas and adds them to the manager's
// screens. boardHeight: the height of the board from the bottom of the
// screen, where the cards go.
void BuildTutorialOverlays(Engine::GameObject& canvas, TAVU::WindowsManager::WindowManager& windows,
                           float boardHeight);

}  // namespace App
