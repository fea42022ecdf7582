#pragma once
// CoinCounter: the header's coin balance. Coins earned (MoneyUpdated) fly
// from where they were won to the counter's icon, with the "+1" effect where
// they rose, and the number counts up as each lands; coins spent count
// down at once.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace Engine

class CoinCounter : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::RectTransform> _icon;  // where the coins land
    Engine::Ref<Engine::Transform> _flights;   // the layer the coins fly on
    const Engine::Sprite* coinSprite = nullptr;
    float coinSize = 72;
    float flightSeconds = 0.7f;
    float stagger = 0.08f;
    int maxCoins = 6;  // flying at once for one gain; each carries a share

    // A flying coin reached the counter.
    static inline Engine::Event<> CoinLanded;

    // The number shown now.
    int Shown() const { return _shown; }
    // Coins on their way.
    int InFlight() const { return _inFlight; }
    std::vector<std::string> UnwiredParts() const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMoney(int amount, Engine::Vec3 from);
    void Land(int share);
    void Show(int value);

    Engine::EventToken _token = 0;
    int _shown = 0;
    int _inFlight = 0;
    int _owed = 0;  // the shares still in the air
};
