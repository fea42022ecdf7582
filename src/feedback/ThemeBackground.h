#pragma once
// Shows the background picture of the current conversation's theme
// whenever play of a conversation starts.

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "src/content/AlphabetDictionary.h"

namespace Engine {
struct Sprite;
}

namespace Feedback {

class ThemeBackground : public Engine::Component {
public:
    // Authored: the picture of each theme, by LevelCategories.
    std::array<const Engine::Sprite*, kLevelCategoriesNames.size()> backgrounds{};

    // The picture of a theme.
    const Engine::Sprite* BackgroundOf(LevelCategories category) const;
    // A theme without a picture, as backgrounds[THEME].
    std::vector<std::string> UnwiredParts() const override;

protected:
    void Awake() override;
};

}  // namespace Feedback
