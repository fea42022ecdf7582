/*
 * Shows the coin balance with a lag, so that the number rises as coins arrive. OnMoney splits a
 * gain into flying coins and adds their shares to _owed; Land takes each share off again and
 * raises the number. While coins fly, the label aims at the balance less _owed. Update brings
 * label and balance back together once nothing is in the air.
 */
#include "src/screens/CoinCounter.h"

#include <algorithm>

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/effects/VFXController.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace {
constexpr float kLandPop = 1.35f;
constexpr float kPopSeconds = 0.25f;
}  // namespace

void CoinCounter::Awake() {
    _token = PlayerStatistics::MoneyUpdated().Subscribe(
        *this, [this](int amount, Engine::Vec3 from) { OnMoney(amount, from); });
    Show(PlayerStatistics::Money());
}

// The subscribed callback captures this, so it must not outlive the component.
void CoinCounter::OnDestroy() {
    PlayerStatistics::MoneyUpdated().Unsubscribe(_token);
}

// The value is recorded even without a label, because Land and Update calculate from _shown.
void CoinCounter::Show(int value) {
    _shown = value;
    if (Engine::Text* label = _label.Get()) label->SetText(std::to_string(value));
}

// Flying coins are children of the flight layer, so an empty layer with _inFlight above 0 means
// they will not land. Both counters are cleared together, and the second test then corrects the
// number in the same frame.
void CoinCounter::Update() {
    // Coins whose flight was cut short (their tweens killed) land at once.
    if (_inFlight > 0 && (!_flights || _flights->ChildCount() == 0)) _inFlight = _owed = 0;
    // Nothing in the air: the number is the balance (also after a reset).
    if (_inFlight == 0 && _shown != PlayerStatistics::Money()) Show(PlayerStatistics::Money());
}

void CoinCounter::OnMoney(int amount, Engine::Vec3 from) {
    // Spending shows at once but still leaves out coins in the air: a balance of 50 with 3 owed
    // reads 47.
    if (amount <= 0) {
        Show(PlayerStatistics::Money() - _owed);
        return;
    }
    if (auto* effects = GetScene().FindObjectOfType<TAVU::Visual::VFXController>())
        effects->SetVFX(from, TAVU::Visual::VFXtypes::VFXTypes::plusOne);
    Engine::Transform* layer = _flights.Get();
    Engine::RectTransform* icon = _icon.Get();
    if (!layer || !icon) {
        Show(PlayerStatistics::Money() - _owed);
        return;
    }
    const Engine::Rect box = icon->WorldRect();
    const Engine::Vec3 to(box.x + box.width / 2, box.y + box.height / 2, 0);
    // maxCoins must be at least 1, since std::clamp needs its low bound not above its high one.
    const int coins = std::clamp(amount, 1, maxCoins);
    for (int i = 0; i < coins; ++i) {
        // The first coins take the remainder, so the shares add up to the amount: 8 over 6 coins
        // gives 2, 2, 1, 1, 1, 1.
        const int share = amount / coins + (i < amount % coins ? 1 : 0);
        Engine::GameObject& node = GetScene().CreateObject("FlyingCoin", &layer->GetGameObject());
        Engine::RectTransform* rect = node.GetRectTransform();
        rect->Place({0.5f, 0.5f}, {coinSize, coinSize});
        Engine::Image* image = node.AddComponent<Engine::Image>();
        image->SetSprite(coinSprite);
        image->SetRaycastTarget(false);
        // A little spread where they rise, so several read as several.
        const float dx =
            (static_cast<float>(i) - static_cast<float>(coins - 1) / 2) * coinSize * 0.5f;
        // The offsets are centred on the starting point: three coins of size 72 start at -36, 0
        // and 36.
        rect->SetPosition(from + Engine::Vec3(dx, 0, 0));
        ++_inFlight;
        _owed += share;
        Engine::Ref<Engine::GameObject> coin(&node);
        Engine::Ref<CoinCounter> self(this);
        // Up first and across late: a curve, as if tossed to the counter.
        Engine::TweenManager& tweens = Engine::TweenManager::Default();
        const float delay = stagger * static_cast<float>(i);
        tweens
            .To(
                rect, [rect] { return rect->Position().x; },
                [rect](float x) {
                    // Only x is replaced, because the other tween moves y of the same position at
                    // the same time.
                    Engine::Vec3 p = rect->Position();
                    p.x = x;
                    rect->SetPosition(p);
                },
                to.x, flightSeconds)
            .SetDelay(delay)
            .SetEase(Engine::Ease::InQuad);
        // Delay and length match the x tween, so the two end together. Only this one has a
        // completion, so a coin lands once.
        tweens
            .To(
                rect, [rect] { return rect->Position().y; },
                [rect](float y) {
                    Engine::Vec3 p = rect->Position();
                    p.y = y;
                    rect->SetPosition(p);
                },
                to.y, flightSeconds)
            .SetDelay(delay)
            .SetEase(Engine::Ease::OutQuad)
            .OnComplete([self, coin, share] {
                CoinCounter* counter = self.Get();
                if (!counter) return;
                if (Engine::GameObject* done = coin.Get()) counter->GetScene().Destroy(done);
                counter->Land(share);
            });
    }
}

void CoinCounter::Land(int share) {
    --_inFlight;
    _owed -= share;
    // The smaller value wins, so a landing never lifts the number past the balance less what is
    // still in the air.
    Show(std::min(_shown + share, PlayerStatistics::Money() - _owed));
    CoinLanded.Raise();
    if (Engine::RectTransform* icon = _icon.Get()) {
        Engine::TweenManager& tweens = Engine::TweenManager::Default();
        // Coins can land 0.08 s apart while a pop lasts 0.25 s, so the running pop is ended before
        // the next one drives the same scale.
        tweens.Kill(icon);
        icon->SetLocalScale({kLandPop, kLandPop, 1});
        tweens.To(
            icon, [icon] { return icon->LocalScale(); },
            [icon](Engine::Vec3 s) { icon->SetLocalScale(s); }, Engine::Vec3(1, 1, 1), kPopSeconds);
    }
}

std::vector<std::string> CoinCounter::UnwiredParts() const {
    return Engine::Unwired({{"_label", _label}, {"_icon", _icon}, {"_flights", _flights}});
}
