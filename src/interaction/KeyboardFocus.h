#pragma once
// KeyboardFocus: the board from the keyboard. The arrow keys move a focus
// ring to the nearest pool tile or chain emoji that way, Tab to the next one;
// Space taps the focused tile (through the EventSystem, as a tap would) or
// links the focused emoji into the chain (the first column starts one, the
// next column links); Backspace takes the last placed tile back (or starts a
// chain over); Enter presses send, or CONTINUE on the result screen; Escape
// closes the result screen (a tutorial card closes on any key itself).
// The ring shows only after a key is used, until the next pointer press.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace Engine
class ControlableLetter;

namespace App {

class KeyboardFocus final : public Engine::Component {
public:
    // Authored: the ring around the focused item (a child of the canvas,
    // anchored at its centre), the overlays that take the keys while shown,
    // and the result screen's close control.
    Engine::Ref<Engine::RectTransform> ring;
    std::vector<Engine::Ref<Engine::GameObject>> overlays;
    Engine::Ref<Engine::GameObject> resultScreen;
    Engine::Ref<Engine::Button> resultClose;

    // The focused pool tile or chain emoji; none when there is none.
    Engine::GameObject* Focused() const { return _focus.Get(); }
    std::vector<std::string> UnwiredParts() const override;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // What the keys can reach now, pool tiles first, in order.
    std::vector<Engine::GameObject*> Focusables() const;
    void Keep(const std::vector<Engine::GameObject*>& items);
    void Move(const std::vector<Engine::GameObject*>& items, Engine::Vec2 direction);
    void Press(const std::vector<Engine::GameObject*>& items);
    void PressEmoji(Engine::GameObject& emoji);
    void TakeBack();
    void TrackPlaced();
    bool OverlayShown() const;

    Engine::Ref<Engine::GameObject> _focus;
    // A key was used since the last pointer press: the ring shows.
    bool _keyUsed = false;
    // A tile tapped by the keyboard waits out the tap animation before it
    // moves; it is not focused (nor tapped again) meanwhile.
    Engine::Ref<Engine::GameObject> _pending;
    double _pendingUntil = 0;
    // Tiles in cells, in the order they went in.
    std::vector<Engine::Ref<ControlableLetter>> _placed;
};

}  // namespace App
