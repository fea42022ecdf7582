#include "src/interaction/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/game/LevelController.h"
#include "src/interaction/ChainController.h"
#include "src/interaction/ClckAnimHandler.h"

using Engine::GameObject;
using Engine::Input;
using Engine::Key;
using Engine::Vec2;

namespace App {

namespace {
// Slack after the tap animation's pause before a keyboard tap counts as done.
constexpr double kPendingSlack = 0.1;
// Canvas units between the item and the ring.
constexpr float kRingGap = 10;

Vec2 CentreOf(const GameObject& object) {
    const Engine::RectTransform* rect = object.GetRectTransform();
    if (!rect) return {};
    const Engine::Rect r = rect->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool Shown(const GameObject& object) {
    return object.ActiveInHierarchy() && Engine::CanvasGroup::AlphaOf(object) > 0;
}
}  // namespace

std::vector<GameObject*> KeyboardFocus::Focusables() const {
    std::vector<GameObject*> items;
    GameObject* pending = Engine::Time::GameTime() < _pendingUntil ? _pending.Get() : nullptr;
    for (ControlableLetter* letter : GetScene().FindObjectsOfType<ControlableLetter>()) {
        GameObject& tile = letter->GetGameObject();
        if (!letter->Cell && &tile != pending && Shown(tile)) items.push_back(&tile);
    }
    if (ChainController* chain = ChainController::Instance()) {
        for (const ChainController::EmojiData& e : chain->currentEmojies) {
            if (EmojiControllable* emoji = e.Emoji.Get(); emoji && Shown(emoji->GetGameObject()))
                items.push_back(&emoji->GetGameObject());
        }
    }
    return items;
}

bool KeyboardFocus::OverlayShown() const {
    return std::any_of(overlays.begin(), overlays.end(), [](const Engine::Ref<GameObject>& o) {
        return o && o->ActiveInHierarchy();
    });
}

// A focus that is gone (a new board, a tile placed) moves to the first item.
void KeyboardFocus::Keep(const std::vector<GameObject*>& items) {
    if (std::find(items.begin(), items.end(), _focus.Get()) == items.end())
        _focus = items.empty() ? nullptr : items.front();
}

void KeyboardFocus::Update() {
    TrackPlaced();
    // The ring is for keyboard players: it shows once a key is used and
    // goes with the next press of the pointer.
    if (Input::PointerPressedThisFrame()) _keyUsed = false;
    for (Key key : {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Backspace,
                    Key::Enter}) {
        if (Input::GetKeyDown(key)) _keyUsed = true;
    }
    if (resultScreen && resultScreen->ActiveInHierarchy()) {
        if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Enter) ||
            Input::GetKeyDown(Key::Space)) {
            Engine::Button* close = resultClose.Get();
            Engine::EventSystem* events = Engine::EventSystem::Current();
            if (close && events) events->Submit(close->GetGameObject());
        }
        return;
    }
    if (OverlayShown()) return;
    const std::vector<GameObject*> items = Focusables();
    Keep(items);
    if (Input::GetKeyDown(Key::Tab) && !items.empty()) {
        auto at = std::find(items.begin(), items.end(), _focus.Get());
        _focus = (at == items.end() || at + 1 == items.end()) ? items.front() : *(at + 1);
    }
    if (Input::GetKeyDown(Key::Left)) Move(items, {-1, 0});
    if (Input::GetKeyDown(Key::Right)) Move(items, {1, 0});
    if (Input::GetKeyDown(Key::Up)) Move(items, {0, 1});
    if (Input::GetKeyDown(Key::Down)) Move(items, {0, -1});
    if (Input::GetKeyDown(Key::Space)) Press(items);
    if (Input::GetKeyDown(Key::Backspace)) TakeBack();
    if (Input::GetKeyDown(Key::Enter)) {
        if (LevelController* level = LevelController::Instance(); level && level->SendEnabled()) {
            if (Engine::EventSystem* events = Engine::EventSystem::Current())
                events->Submit(level->_sentButton->GetGameObject());
        }
    }
}

// To the nearest item whose centre lies that way, favouring the straight line.
void KeyboardFocus::Move(const std::vector<GameObject*>& items, Vec2 direction) {
    GameObject* from = _focus.Get();
    if (!from) return;
    const Vec2 origin = CentreOf(*from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* item : items) {
        if (item == from) continue;
        const Vec2 d = CentreOf(*item) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 0.5f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    if (best) _focus = best;
}

void KeyboardFocus::Press(const std::vector<GameObject*>& items) {
    GameObject* focus = _focus.Get();
    if (!focus) return;
    if (focus->GetComponent<EmojiControllable>()) {
        PressEmoji(*focus);
        return;
    }
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events || !LevelController::canChangeLetters || !events->Submit(*focus)) return;
    // The tile moves once the tap animation's pause is over; the ring goes on
    // to the next tile at once.
    _pending = focus;
    _pendingUntil = Engine::Time::GameTime() + ClckAnimHandler::_waitTime + kPendingSlack;
    for (GameObject* item : items) {
        if (item != focus && !item->GetComponent<EmojiControllable>()) {
            _focus = item;
            return;
        }
    }
    _focus = nullptr;
}

// The chain from the keyboard, through the chain's own pointer handlers:
// an emoji of the first column (or where the chain ends) is pressed, one of
// the next column is dragged over. The ring goes on to the next column.
void KeyboardFocus::PressEmoji(GameObject& emoji) {
    ChainController* chain = ChainController::Instance();
    if (!chain) return;
    int column = -1;
    for (const ChainController::EmojiData& e : chain->currentEmojies) {
        if (e.Emoji.Get() && &e.Emoji->GetGameObject() == &emoji) column = e.Column;
    }
    if (column < 0) return;
    Engine::PointerEventData data;
    data.position = data.pressPosition = CentreOf(emoji);
    for (GameObject* o = &emoji; o; o = o->Parent()) data.hovered.emplace_back(o);
    const bool chainEnd = !chain->selected.empty() && chain->selected.back().Emoji.Get() &&
                          &chain->selected.back().Emoji->GetGameObject() == &emoji;
    if (chain->current && column == chain->current->Column + 1)
        chain->OnDrag(data);
    else if (column == 0 || (chainEnd && !chain->current))
        chain->OnPointerDown(data);  // starts over, or resumes where a drag let go
    else
        return;  // a press elsewhere would only drop the chain's open end
    if (!chain->current || chain->current->Column != column) return;
    for (const ChainController::EmojiData& e : chain->currentEmojies) {
        if (e.Column == column + 1 && e.Emoji.Get()) {
            _focus = &e.Emoji->GetGameObject();
            return;
        }
    }
}

void KeyboardFocus::TakeBack() {
    if (ChainController* chain = ChainController::Instance(); chain && !chain->selected.empty()) {
        chain->ClearAll();
        // Started over: the first column is the one to link, from the emoji
        // nearest to where the ring was.
        GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const ChainController::EmojiData& e : chain->currentEmojies) {
            EmojiControllable* emoji = e.Emoji.Get();
            if (e.Column != 0 || !emoji || !Shown(emoji->GetGameObject())) continue;
            const float d =
                _focus ? (CentreOf(emoji->GetGameObject()) - CentreOf(*_focus)).Length() : 0;
            if (!best || d < bestDistance) {
                bestDistance = d;
                best = &emoji->GetGameObject();
            }
        }
        if (best) _focus = best;
        return;
    }
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events || !LevelController::canChangeLetters) return;
    for (auto it = _placed.rbegin(); it != _placed.rend(); ++it) {
        ControlableLetter* letter = it->Get();
        if (!letter || !letter->Cell || !Shown(letter->GetGameObject())) continue;
        events->Submit(letter->GetGameObject());
        return;
    }
}

void KeyboardFocus::TrackPlaced() {
    std::erase_if(_placed, [](const Engine::Ref<ControlableLetter>& l) { return !l || !l->Cell; });
    for (ControlableLetter* letter : GetScene().FindObjectsOfType<ControlableLetter>()) {
        if (!letter->Cell) continue;
        if (std::none_of(
                _placed.begin(), _placed.end(),
                [letter](const Engine::Ref<ControlableLetter>& l) { return l.Get() == letter; }))
            _placed.emplace_back(letter);
    }
}

void KeyboardFocus::LateUpdate() {
    Engine::RectTransform* frame = ring.Get();
    if (!frame) return;
    GameObject* focus = _focus.Get();
    const bool show = _keyUsed && focus && Shown(*focus) && !OverlayShown() &&
                      !(resultScreen && resultScreen->ActiveInHierarchy());
    if (frame->GetGameObject().ActiveSelf() != show) frame->GetGameObject().SetActive(show);
    if (!show) return;
    const Engine::RectTransform* target = focus->GetRectTransform();
    const Engine::Transform* parent = frame->Parent();
    if (!target || !parent) return;
    const Engine::Vec3 scale = parent->LossyScale();
    if (scale.x == 0 || scale.y == 0) return;
    // Around the item, kept inside the screen (an item at its edge gets a
    // ring drawn tighter on that side).
    Engine::Rect r = target->WorldRect();
    r = {r.x - kRingGap * scale.x, r.y - kRingGap * scale.y, r.width + 2 * kRingGap * scale.x,
         r.height + 2 * kRingGap * scale.y};
    if (const Engine::RectTransform* screen = parent->GetGameObject().GetRectTransform())
        r = r.Intersect(screen->WorldRect());
    const Vec2 local =
        parent->InverseTransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0}).XY();
    const Vec2 size{r.width / scale.x, r.height / scale.y};
    if (frame->AnchoredPosition() != local) frame->SetAnchoredPosition(local);
    if (frame->SizeDelta() != size) frame->SetSizeDelta(size);
}

std::vector<std::string> KeyboardFocus::UnwiredParts() const {
    return Engine::Unwired(
        {{"ring", ring}, {"resultScreen", resultScreen}, {"resultClose", resultClose}});
}

}  // namespace App
