/*
 * When a conversation starts, turns its alphabet's category into an index and gives that gradient
 * to the particle systems. The event's number is ignored: the theme comes from the player
 * statistics, which must already name the new conversation.
 */
#include "src/feedback/ThemeConfetti.h"

#include <cstddef>

#include "engine/scene/GameObject.h"
#include "engine/ui/ParticleSystem.h"
#include "src/content/LevelsData.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"

namespace Feedback {

void ThemeConfetti::Awake() {
    GameManager::LevelStarted.Subscribe(*this, [this](int) {
        const LevelsData* current = TAVU::PlayerStats::PlayerStatistics::CurLevels();
        const AlphabetDictionary* alphabet = current ? current->LevelsDictinary() : nullptr;
        const auto theme = static_cast<std::size_t>(alphabet ? alphabet->LevelCategory()
                                                             : LevelCategories::animals);
        // A theme index outside the array uses the first gradient.
        const Engine::Gradient& wanted = colours[theme < colours.size() ? theme : 0];
        for (Engine::ParticleSystem* p :
             GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(true))
            p->SetStartColorRandom(wanted);
    });
}

}  // namespace Feedback
