#pragma once
// DragAndDropAnimControll: plays a tile's lift animation when a drag begins
// and its release animation when the drag ends, whatever the board lock says.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"

namespace TAVU::Animations {
class TweenAppendSequence;
}

class DragAndDropAnimControll : public Engine::Component,
                                public Engine::IBeginDragHandler,
                                public Engine::IEndDragHandler {
public:
    // Authored.
    Engine::Ref<TAVU::Animations::TweenAppendSequence> _animator;
    int _animOnStartDragIndex = 0;
    int _animOnEndDrag = 0;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    std::vector<std::string> UnwiredParts() const override;
};
