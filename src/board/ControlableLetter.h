#pragma once
// ControlableLetter: the answer tile. It carries one letter, shows it (or a
// picture on emoji tiles), shows a green or red outline when a cell judges
// it, and moves between the answer pool and the cells.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace Engine

namespace TAVU::Animations {
class TweenAppendSequence;
}

class Cell;

class ControlableLetter : public Engine::Component {
public:
    enum class OutLineState : std::int32_t { None = 0, Green = 1, Red = 2 };

    // Authored.
    Engine::Ref<Engine::Text> _letterHolder;  // the letter; empty on an emoji tile
    Engine::Ref<Engine::GameObject> _redOutline;
    Engine::Ref<Engine::GameObject> _greenOutline;
    Engine::Ref<Engine::Image> _emojiHolder;  // active only on an emoji tile
    Engine::Ref<TAVU::Animations::TweenAppendSequence> _animator;
    int _onRed = 0;  // animation played when judged wrong

    // The cell the tile sits in; none in the pool.
    Engine::Ref<::Cell> Cell;

    char16_t CorrespondingLetter() const { return _correspondingLetter; }
    void SetCorrespondingLetter(char16_t letter) { _correspondingLetter = letter; }
    // The picture of the emoji holder.
    const Engine::Sprite* CurrentEmoji() const;

    // Clones the template under parent, sets it up and makes (parent,
    // ancoredPos) its drag return place.
    static ControlableLetter* InstantiateLetter(
        const Engine::Template<ControlableLetter>& letterTemplate, char16_t letter,
        Engine::Transform* parent, ::Cell* cell = nullptr, Engine::Vec3 ancoredPos = {},
        const Engine::Sprite* reverseEmoji = nullptr);
    void SetUpLetter(char16_t letter, ::Cell* cell, Engine::Vec3 ancoredPos,
                     const Engine::Sprite* reverseEmoji);
    void ChangeBackgroundColor(bool finishGame, bool isHolding, bool isHoldingRight = false);
    void ChangeOutLineState(OutLineState state);
    // Under parent (anchored at its centre, last child) at that position.
    void Drop(Engine::Transform* parent, Engine::Vec3 ancoredPosition);
    void DropToPool(Engine::Transform* parent);
    void DestroyCell();
    std::vector<std::string> UnwiredParts() const override;

private:
    Engine::Ref<Engine::RectTransform> _rectNode;
    char16_t _correspondingLetter = 0;
};
