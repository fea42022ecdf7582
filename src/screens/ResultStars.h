#pragma once
// ResultStars: the stars of the conversation just finished on the result
// card, filling one by one with a sound, and a title that says how it went.
// StarTotal: the header's star total, which counts each star as it fills.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class ResultStars : public Engine::Component {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::Image>> _stars;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _note;
    Engine::Color emptyColor = Engine::Color(0.5f, 0.5f, 0.5f, 0.35f);
    Engine::Color filledColor = Engine::Color::White();
    float firstDelay = 0.45f;  // the card settles first
    float perStar = 0.35f;

    // One star of the result filled.
    static inline Engine::Event<> StarFilled;

    int Filled() const { return _filled; }
    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Fill(int stars);
    void Pop(int index);

    int _filled = 0;
    Engine::RoutineHandle _filling;
};

class StarTotal : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::Transform> _icon;  // pops when the total grows

    std::vector<std::string> UnwiredParts() const override;

protected:
    void Update() override;

private:
    int _shown = -1;
};
