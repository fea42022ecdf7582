/*
 * Keeps named states in a list and plays one by name, with two independent halves: sprite frames
 * stepped here from elapsed time, and a tween sequence built by the state's recipe. Play resets
 * the clock, frame index and sequence together; Update then turns elapsed time into a frame index
 * that ShowFrame puts on the Image. The current state is held by name and looked up at each use,
 * so growing the list leaves no stale pointer.
 */
#include "engine/ui/Animator.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {
// Frame boundaries land exactly on frame ticks (5 ticks of 1/60 s for one
// frame at 12 per second); summed deltas fall a hair short of them.
constexpr double kFrameSlack = 1e-6;
}  // namespace

// Replacing in place keeps names unique, which lets Find stop at its first match.
void Animator::AddState(AnimatorState state) {
    for (AnimatorState& s : _states) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    _states.push_back(std::move(state));
}

void Animator::AddFrameState(std::string name, std::vector<const Sprite*> frames, float frameRate,
                             bool loop) {
    AnimatorState s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    s.frameRate = frameRate;
    s.loop = loop;
    AddState(std::move(s));
}

void Animator::AddTweenState(std::string name, AnimatorTweenRecipe recipe) {
    AnimatorState s;
    s.name = std::move(name);
    s.tweens = std::move(recipe);
    AddState(std::move(s));
}

const AnimatorState* Animator::Find(std::string_view name) const {
    for (const AnimatorState& s : _states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool Animator::HasState(std::string_view name) const {
    return Find(name) != nullptr;
}

TweenManager& Animator::Tweens() const {
    return _tweens ? *_tweens : TweenManager::Default();
}

void Animator::Play(std::string_view name) {
    const AnimatorState* state = Find(name);
    if (!state) {
        // insert reports true only for a name not yet in the set, which limits the warning to once
        // per name.
        if (_warned.insert(std::string(name)).second) {
            Log::Warning("Animator: no state named \"" + std::string(name) + "\" on " +
                             GetGameObject().Name(),
                         this);
        }
        return;
    }
    // The old sequence goes before the recipe runs, so two states never tween the node at once.
    _sequence.Kill();
    _played = true;
    _current = state->name;
    _elapsed = 0;
    _playFrame = Time::FrameCount();
    // Forgetting the last index makes ShowFrame(0) write the sprite even when frame 0 was already
    // showing.
    _frame = -1;
    _framesRunning = !state->frames.empty();
    if (_framesRunning) ShowFrame(0);
    _sequence = state->tweens ? state->tweens(GetGameObject(), Tweens()) : SequenceHandle();
}

void Animator::Stop() {
    _framesRunning = false;
    _sequence.Kill();
}

bool Animator::IsPlaying() const {
    return _framesRunning || _sequence.IsActive();
}

void Animator::ShowFrame(int frame) {
    // Several updates often fall within one frame, and those skip the lookup and the sprite write.
    if (frame == _frame) return;
    _frame = frame;
    const AnimatorState* state = Find(_current);
    if (!state || frame < 0 || frame >= static_cast<int>(state->frames.size())) return;
    if (Image* image = GetComponent<Image>())
        image->SetSprite(state->frames[static_cast<std::size_t>(frame)]);
}

void Animator::Start() {
    // An unknown name leaves _played false, so a failed early Play does not suppress the default
    // state.
    if (!_played && !_defaultState.empty()) Play(_defaultState);
}

void Animator::Update() {
    // A state played during this frame starts moving on the next one, in
    // whatever order the components update.
    if (!_framesRunning || Time::FrameCount() == _playFrame) return;
    const AnimatorState* state = Find(_current);
    if (!state || state->frameRate <= 0) return;
    _elapsed += static_cast<double>(Time::DeltaTime()) * _speed;
    const int count = static_cast<int>(state->frames.size());
    // The index comes from total time, so rounding never builds up per frame. At 12 per second,
    // 0.25 s gives 3.
    const auto step = static_cast<long long>(std::floor(_elapsed * state->frameRate + kFrameSlack));
    if (state->loop) {
        // With 4 frames, step 9 wraps to frame 1.
        ShowFrame(static_cast<int>(step % count));
    } else if (step >= count) {
        // A long delta can jump past the end, so the last frame is shown explicitly before the
        // clock stops.
        ShowFrame(count - 1);
        _framesRunning = false;
    } else {
        ShowFrame(static_cast<int>(step));
    }
}

void Animator::OnDestroy() {
    _sequence.Kill();
}

}  // namespace Engine
