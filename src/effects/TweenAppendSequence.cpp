#include "src/effects/TweenAppendSequence.h"

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace TAVU::Animations {

namespace {
bool IsZero(Engine::Vec3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

void TweenAppendSequence::Awake() {
    _rectTransform = GetRectTransform();
    _transform = &GetTransform();
    _Seq = Engine::TweenManager::Default().CreateSequence();
    if (first) {
        _isTransform = !_rectTransform;
        first = false;
        if (IsZero(_stdPos)) {
            _stdPos = _isTransform ? _transform->LocalPosition()
                                   : Engine::Vec3(_rectTransform->AnchoredPosition());
        }
        if (IsZero(_stdScale)) _stdScale = _transform->LocalScale();
    }
}

void TweenAppendSequence::OnEnable() {
    if (controlableByScript) return;
    TakeNodeAndKill();
    // The whole standard pose, whatever hasScale and hasMovement say.
    if (_isTransform || !_rectTransform) {
        _transform->SetLocalScale(_stdScale);
        _transform->SetLocalPosition(_stdPos);
    } else {
        _rectTransform->SetAnchoredPosition(_stdPos.XY());
        _rectTransform->SetLocalScale(_stdScale);
    }
    StartRoutine(WaitFrame());
}

void TweenAppendSequence::OnDisable() {
    // Only what the sequence still holds jumps to its end; tweens built
    // after its first update play on.
    _Seq.Complete();
}

Engine::Routine TweenAppendSequence::WaitFrame() {
    co_await Engine::NextFrame{};
    // Routines run before tweens, so a component made outside a frame (the
    // authored scene at start-up) would get here before its empty sequence
    // had its first update, and the join would still be taken. One more
    // frame keeps the rule that what the enable path builds plays on its own.
    if (_Seq.IsActive()) co_await Engine::NextFrame{};
    SetUpAnimationSequence();
}

void TweenAppendSequence::PlayAnim() {
    if (!controlableByScript) return;
    ResetNode();
    SetUpAnimationSequence();
}

void TweenAppendSequence::PlayAnim(int n) {
    if (!controlableByScript) return;
    ResetNode();
    SetUpAnimationSequence(n);
}

void TweenAppendSequence::StopAnim() {
    if (!controlableByScript) return;
    ResetNode();
}

void TweenAppendSequence::TakeNodeAndKill() {
    // The rect facet and the plain facet are the same transform component.
    _transform = &GetTransform();
    _rectTransform = GetRectTransform();
    // Colour tweens target the image, so they survive this.
    Engine::TweenManager::Default().Kill(_transform.Get());
}

void TweenAppendSequence::ResetNode() {
    TakeNodeAndKill();
    RestorePose();
}

void TweenAppendSequence::RestorePose() {
    if (_isTransform || !_rectTransform) {
        if (hasScale) _transform->SetLocalScale(_stdScale);
        if (hasMovement) _transform->SetLocalPosition(_stdPos);
    } else {
        if (hasMovement) _rectTransform->SetAnchoredPosition(_stdPos.XY());
        if (hasScale) _rectTransform->SetLocalScale(_stdScale);
    }
}

void TweenAppendSequence::SetUpAnimationSequence() {
    for (const AnimationsSimultanious& group : _animationsSequence) BuildGroup(group);
}

void TweenAppendSequence::SetUpAnimationSequence(int n) {
    if (!ValidIndex(n)) return;
    const AnimationsSimultanious& group = _animationsSequence[static_cast<std::size_t>(n)];
    if (!IsZero(group.startScale) && _transform) _transform->SetLocalScale(group.startScale);
    BuildGroup(group);
}

bool TweenAppendSequence::ValidIndex(int n) const {
    if (n >= 0 && static_cast<std::size_t>(n) < _animationsSequence.size()) return true;
    Engine::Log::Error("TweenAppendSequence on " + GetGameObject().Name() +
                           ": no animation group " + std::to_string(n) + " (it has " +
                           std::to_string(_animationsSequence.size()) + ")",
                       this);
    return false;
}

void TweenAppendSequence::BuildGroup(const AnimationsSimultanious& group) {
    for (const Animations& anim : group.animationsSimultanious) BuildOne(anim);
}

void TweenAppendSequence::BuildOne(const Animations& anim) {
    Engine::TweenHandle tween;
    switch (anim.animType) {
        case AnimTypes::scale:
            tween = ScaleTween(anim);
            break;
        case AnimTypes::movement:
            tween = TransformTween(anim);
            break;
        case AnimTypes::color:
            if (_isTransform) return;
            if (!_image) _image = GetComponent<Engine::Image>();
            tween = ColorTween(anim);
            break;
        default:
            return;
    }
    // Joined, never appended: every tween of one set-up starts together.
    // Once _Seq has had its first update it takes nothing, and the tween
    // simply plays on its own.
    _Seq.Join(tween);
}

namespace {
Engine::TweenHandle& Configure(Engine::TweenHandle& tween,
                               const TweenAppendSequence::Animations& anim) {
    return tween.SetEase(anim.Ease).SetDelay(anim.delay).SetLoops(anim.loopsAmoungt, anim.loopType);
}
}  // namespace

Engine::TweenHandle TweenAppendSequence::ScaleTween(const Animations& anim) {
    Engine::Transform* node = _transform.Get();
    if (!node) return {};
    Engine::TweenHandle tween = Engine::TweenManager::Default().To(
        node, std::function<Engine::Vec3()>([node] { return node->LocalScale(); }),
        std::function<void(Engine::Vec3)>([node](Engine::Vec3 v) { node->SetLocalScale(v); }),
        anim.changeVector, anim.duration);
    return Configure(tween, anim);
}

Engine::TweenHandle TweenAppendSequence::TransformTween(const Animations& anim) {
    Engine::TweenHandle tween;
    if (_isTransform || !_rectTransform) {
        Engine::Transform* node = _transform.Get();
        if (!node) return {};
        tween = Engine::TweenManager::Default().To(
            node, std::function<Engine::Vec3()>([node] { return node->LocalPosition(); }),
            std::function<void(Engine::Vec3)>(
                [node](Engine::Vec3 v) { node->SetLocalPosition(v); }),
            anim.changeVector, anim.duration);
    } else {
        Engine::RectTransform* node = _rectTransform.Get();
        tween = Engine::TweenManager::Default().To(
            node, std::function<Engine::Vec2()>([node] { return node->AnchoredPosition(); }),
            std::function<void(Engine::Vec2)>(
                [node](Engine::Vec2 v) { node->SetAnchoredPosition(v); }),
            anim.changeVector.XY(), anim.duration);
    }
    tween.SetSnapping(false);
    return Configure(tween, anim);
}

Engine::TweenHandle TweenAppendSequence::ColorTween(const Animations& anim) {
    Engine::Image* image = _image.Get();
    if (!image) {
        Engine::Log::Warning(
            "TweenAppendSequence on " + GetGameObject().Name() + ": colour tween without an image",
            this);
        return {};
    }
    // Set at once, before any delay.
    image->SetColor(anim.startColor);
    Engine::TweenHandle tween = Engine::TweenManager::Default().To(
        image, std::function<Engine::Color()>([image] { return image->GetColor(); }),
        std::function<void(Engine::Color)>([image](Engine::Color c) { image->SetColor(c); }),
        anim.endColor, anim.duration);
    return Configure(tween, anim);
}

}  // namespace TAVU::Animations
