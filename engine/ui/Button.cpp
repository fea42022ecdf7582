/*
 * Pointer events set two flags, pointer down and pointer inside, and RefreshTint turns those and
 * the interactable state into a color on the target graphic. Every change of state or settings
 * ends in RefreshTint, and Update repeats it each frame. Clicks take a separate path:
 * OnPointerClick checks IsInteractable, then raises the event that holds the listeners.
 */
#include "engine/ui/Button.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Button::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    // Otherwise a button switched off and on during a press would look pressed again.
    if (!interactable) _pointerDown = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetGameObject());
}

ButtonListener Button::AddListener(std::function<void()> listener) {
    return _onClick.Subscribe(std::move(listener));
}

ButtonListener Button::AddListener(const Object& owner, std::function<void()> listener) {
    return _onClick.Subscribe(owner, std::move(listener));
}

bool Button::RemoveListener(ButtonListener token) {
    // Comparing the counts tells whether the token was still bound.
    const std::size_t before = _onClick.HandlerCount();
    _onClick.Unsubscribe(token);
    return _onClick.HandlerCount() != before;
}

void Button::RemoveAllListeners() {
    _onClick.Clear();
}

// The event keeps a do-nothing handler of its own.
std::size_t Button::ListenerCount() const {
    return _onClick.HandlerCount() - 1;
}

void Button::InvokeClick() {
    _onClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) InvokeClick();
}

void Button::OnPointerDown(PointerEventData&) {
    // A press begun while not interactable is ignored for good, even if the button becomes
    // interactable before release.
    if (!IsInteractable()) return;
    _pointerDown = true;
    _pointerInside = true;  // the press landed on us
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshTint();
}

void Button::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshTint();
}

// The down flag stays set, so sliding off a held button drops the pressed look and sliding back
// restores it.
void Button::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshTint();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = _target.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    _target = graphic;
    RefreshTint();
}

void Button::SetTransition(ButtonTransition transition) {
    _transition = transition;
    RefreshTint();
}

void Button::SetColors(const ButtonColors& colors) {
    _colors = colors;
    RefreshTint();
}

Color Button::StateColor() const {
    // The order is the priority: disabled hides pressed, and pressed hides highlighted.
    if (!IsInteractable()) return _colors.disabled;
    if (IsPressed()) return _colors.pressed;
    if (_pointerInside) return _colors.highlighted;
    return _colors.normal;
}

void Button::RefreshTint() {
    Graphic* target = _transition == ButtonTransition::ColorTint && IsActiveAndEnabled()
                          ? TargetGraphic()
                          : nullptr;
    Graphic* previous = _tinted.Get();
    // When the target changes or tinting ends, the old graphic goes back to white, or it would
    // keep the last state's color.
    if (previous && previous != target) previous->SetTint(Color::White());
    _tinted = target;
    if (target) target->SetTint(StateColor());
}

void Button::OnDisable() {
    // Cleared so that the button is neither pressed nor hovered when enabled again.
    _pointerDown = false;
    _pointerInside = false;
    RefreshTint();  // takes our tint off
}

}  // namespace Engine
