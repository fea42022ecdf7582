#pragma once
// ClckAnimHandler: touch feedback for a tap on its object. It plays a press
// animation at once and a second one a fixed pause later; taps in quick
// succession overlap, each playing both in turn. The pause is shared: a
// tapped tile waits just as long before it moves.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"

namespace TAVU::Animations {
class TweenAppendSequence;
}

class ClckAnimHandler : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // Authored.
    Engine::Ref<TAVU::Animations::TweenAppendSequence> _animator;
    int OnClickAnimIndex = 0;
    int OnAfterTpIndex = 0;

    // The pause between the two animations, in seconds of game time.
    static inline float _waitTime = 0.15f;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    Engine::Routine Wait();
    std::vector<std::string> UnwiredParts() const override;
};
