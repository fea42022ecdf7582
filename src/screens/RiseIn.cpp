/*
 * Restarts two tweens on every enable, one sliding the card up to its rest position and a slower
 * one darkening the dim behind it.
 */
#include "src/screens/RiseIn.h"

#include "engine/scene/Authored.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

void RiseIn::OnEnable() {
    using Engine::Color;
    using Engine::Vec2;
    constexpr float kRise = 0.45f;
    constexpr float kRiseFrom = 240;
    constexpr float kDimTime = 0.9f;
    Engine::TweenManager& tweens = Engine::TweenManager::Default();
    if (Engine::RectTransform* c = Engine::Authored(card, *this, "card")) {
        // A tween left from an earlier enable would pull against the new one.
        tweens.Kill(c);
        // From a little below (not from off screen): its controls work at once.
        c->SetAnchoredPosition(rest - Vec2(0, kRiseFrom));
        tweens
            .To(
                c, [c] { return c->AnchoredPosition(); },
                [c](Vec2 v) { c->SetAnchoredPosition(v); }, rest, kRise)
            .SetEase(Engine::Ease::OutCubic);
    }
    if (Engine::Image* d = Engine::Authored(dim, *this, "dim")) {
        tweens.Kill(d);
        d->SetColor(Color(0, 0, 0, 0));
        // InQuad starts slowly: when the card arrives at 0.45 s, half of the dim's time, the alpha
        // is only a quarter of the way, about 0.09 of 0.35.
        tweens
            .To(
                d, [d] { return d->GetColor().a; },
                [d](float a) { d->SetColor(Color(0, 0, 0, a)); }, dimAlpha, kDimTime)
            .SetEase(Engine::Ease::InQuad);
    }
}

std::vector<std::string> RiseIn::UnwiredParts() const {
    return Engine::Unwired({{"card", card}, {"dim", dim}});
}
