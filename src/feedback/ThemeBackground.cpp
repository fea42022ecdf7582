/*
 * When a conversation starts, takes the category of its alphabet as an index into the authored
 * pictures and hands the result to the background controller.
 */
#include "src/feedback/ThemeBackground.h"

#include <cstddef>

#include "src/content/LevelsData.h"
#include "src/effects/BackgroundControll.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"

namespace Feedback {

const Engine::Sprite* ThemeBackground::BackgroundOf(LevelCategories category) const {
    const auto index = static_cast<std::size_t>(category);
    // An index past the end falls back to entry 0, as does a negative value, which the cast turns
    // into a huge one.
    return backgrounds[index < backgrounds.size() ? index : 0];
}

std::vector<std::string> ThemeBackground::UnwiredParts() const {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        if (!backgrounds[i])
            parts.push_back(std::string("backgrounds[") + kLevelCategoriesNames[i] + "]");
    }
    return parts;
}

void ThemeBackground::Awake() {
    GameManager::LevelStarted.Subscribe(*this, [this](int) {
        const LevelsData* current = TAVU::PlayerStats::PlayerStatistics::CurLevels();
        // With no conversation or no alphabet the animals theme is shown.
        const AlphabetDictionary* alphabet = current ? current->LevelsDictinary() : nullptr;
        if (BackgroundControll* background = BackgroundControll::Instance())
            background->SetBG(
                BackgroundOf(alphabet ? alphabet->LevelCategory() : LevelCategories::animals));
    });
}

}  // namespace Feedback
