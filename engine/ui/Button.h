#pragma once
// Button: runs its click bindings when it is clicked while interactable (its
// own flag and every CanvasGroup above), and tints a target graphic for the
// normal, hovered, pressed and disabled looks.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"

namespace Engine {

class Graphic;

enum class ButtonTransition : std::uint8_t { None, ColorTint };

struct ButtonColors {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

using ButtonListener = EventToken;

class Button final : public Component,
                     public IPointerClickHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag, the CanvasGroups above, and the component being live.
    bool IsInteractable() const;

    // Bindings run in the order added; one may remove itself or others.
    ButtonListener AddListener(std::function<void()> listener);
    // Bound to owner's life: dropped once owner is destroyed (a screen or
    // controller binding a button it does not own).
    ButtonListener AddListener(const Object& owner, std::function<void()> listener);
    // False when the token is not bound (any more).
    bool RemoveListener(ButtonListener token);
    void RemoveAllListeners();
    std::size_t ListenerCount() const;
    // Runs the bindings as a click would, without asking IsInteractable.
    void InvokeClick();

    // The graphic that shows the state; none (the default) means the first
    // graphic on this node.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    ButtonTransition Transition() const { return _transition; }
    void SetTransition(ButtonTransition transition);
    const ButtonColors& Colors() const { return _colors; }
    void SetColors(const ButtonColors& colors);
    // The tint the current state asks for.
    Color StateColor() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void OnEnable() override { RefreshTint(); }
    // A CanvasGroup may change under us at any time.
    void Update() override { RefreshTint(); }
    void OnDisable() override;

private:
    void RefreshTint();

    Event<> _onClick;
    Ref<Graphic> _target;
    Ref<Graphic> _tinted;  // the graphic our tint was last put on
    ButtonColors _colors;
    ButtonTransition _transition = ButtonTransition::ColorTint;
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
};

}  // namespace Engine
