#pragma once
// Paints the particle systems below it in the colours of each conversation's
// theme as the conversation starts (the closing sticker's confetti).

#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/Gradient.h"
#include "src/content/AlphabetDictionary.h"

namespace Feedback {

class ThemeConfetti final : public Engine::Component {
public:
    // Authored: the colours of each theme, by LevelCategories.
    std::array<Engine::Gradient, kLevelCategoriesNames.size()> colours{};

protected:
    void Awake() override;
};

}  // namespace Feedback
