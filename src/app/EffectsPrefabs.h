#pragma once
// The authored sound, effects and analytics of the game scene: the sound
// manager with the game's clips and the moments they accompany, the mute
// control, the pooled particle effects and their templates, the result
// screen's confetti, the background of each conversation theme, and the
// analytics listeners. Built into the scene by BuildGameScene.

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "src/content/AlphabetDictionary.h"
#include "src/effects/VFXController.h"

namespace TAVU::WindowsManager {
class Window_Result;
}

namespace App {

// Adds everything above to a scene under construction: `game` is the node
// of the game's single-instance components, `canvas` the UI root (its
// "Background", "Gameplay/Header" and "Result" nodes exist already).
void BuildEffects(Engine::Scene& scene, Engine::GameObject& game, Engine::GameObject& canvas,
                  TAVU::WindowsManager::Window_Result& result);

// The effect templates, one per type.
std::vector<TAVU::Visual::VFXTemplate> EffectTemplates();
// The festive colours effects start with.
Engine::Gradient DefaultEffectGradient();
// The background picture of a conversation theme.
const Engine::Sprite* ThemeBackgroundSprite(LevelCategories category);

}  // namespace App
