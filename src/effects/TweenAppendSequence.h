#pragma once
// TweenAppendSequence: plays authored groups of scale, move and colour tweens
// on its own node. Self-playing ones replay every group from the standard
// pose each time they are enabled; script-driven ones play when told.

#include <cstdint>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
class Transform;
}  // namespace Engine

namespace TAVU::Animations {

class TweenAppendSequence : public Engine::Component {
public:
    enum class AnimTypes : std::int32_t { scale = 0, movement = 1, color = 2 };

    // One configured tween.
    struct Animations {
        AnimTypes animType = AnimTypes::scale;
        Engine::Ease Ease = Engine::Ease::Unset;
        // Scale for `scale`; position for `movement` (x, y only on rect nodes).
        Engine::Vec3 changeVector;
        float duration = 0;
        float delay = 0;
        Engine::LoopType loopType = Engine::LoopType::Restart;
        int loopsAmoungt = 0;
        Engine::Color startColor;
        Engine::Color endColor;
    };

    // Every tile and chain emoji copies its tables: the lists come from the
    // pool the scene's own small blocks come from.
    template <typename T>
    using List = std::vector<T, Engine::BlockPool::Allocator<T>>;
    // One group: its tweens start together.
    struct AnimationsSimultanious {
        List<Animations> animationsSimultanious;
        // Snapped on by PlayAnim(n) before the group plays; zero means none.
        Engine::Vec3 startScale;
    };

    // Authored.
    List<AnimationsSimultanious> _animationsSequence;
    // Standard pose; zero vectors are captured from the node at creation.
    Engine::Vec3 _stdScale;
    Engine::Vec3 _stdPos;
    bool controlableByScript = false;
    bool hasScale = false;
    bool hasMovement = false;
    bool hasColor = false;  // nothing reads it
    float duration = 0;     // nothing reads it

    // Reset the node and play every group / group n; ignored unless
    // controlableByScript.
    void PlayAnim();
    void PlayAnim(int n);
    // Kill the node's tweens and reset it; ignored unless controlableByScript.
    void StopAnim();

    void SetUpAnimationSequence();
    void SetUpAnimationSequence(int n);

    Engine::TweenHandle ScaleTween(const Animations& anim);
    Engine::TweenHandle TransformTween(const Animations& anim);
    Engine::TweenHandle ColorTween(const Animations& anim);

    // Started on enable: one frame later, builds every group.
    Engine::Routine WaitFrame();

    // Read-only views, for the code that checks what was captured.
    bool IsTransform() const { return _isTransform; }
    const Engine::SequenceHandle& Seq() const { return _Seq; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeNodeAndKill();
    // Node reset of the script calls: the pose parts their flags name.
    void ResetNode();
    void RestorePose();
    void BuildGroup(const AnimationsSimultanious& group);
    void BuildOne(const Animations& anim);
    bool ValidIndex(int n) const;

    Engine::SequenceHandle _Seq;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::Image> _image;
    bool _isTransform = false;
    bool first = true;
};

}  // namespace TAVU::Animations
