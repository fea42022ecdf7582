#pragma once
// EmojiControllable: one selectable emoji of the chain puzzle: a picture,
// whether it is its column's right one, and a background for the state.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace Engine

class EmojiControllable : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::Image> Background;
    const Engine::Sprite* Normal = nullptr;
    const Engine::Sprite* SelectedRight = nullptr;
    const Engine::Sprite* SelectedWrong = nullptr;

    bool IsRight() const { return _isRight; }
    void SetIsRight(bool right) { _isRight = right; }
    // The own node as a rect node; none on a plain node.
    Engine::RectTransform* RectNode() const;

    void Set(const Engine::Sprite* sprite, bool isRight);
    void SetSelected(bool selected);
    std::vector<std::string> UnwiredParts() const override;

private:
    bool _isRight = false;
};
