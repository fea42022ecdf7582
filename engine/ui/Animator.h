#pragma once
// Animator: plays one of its named states at a time. A state is an authored
// recipe: a run of sprite frames shown on the node's Image, a tween recipe
// that animates the node, or both (the sticker of the result bubble has one
// state per sticker).

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace Engine {

class GameObject;
class Image;
class TweenManager;
struct Sprite;

// Builds a state's tweens on the node and returns them as one sequence, which
// the animator kills when another state plays.
using AnimatorTweenRecipe = std::function<SequenceHandle(GameObject& node, TweenManager& tweens)>;

struct AnimatorState {
    std::string name;
    std::vector<const Sprite*> frames;  // shown on the node's Image
    float frameRate = 12;               // frames per second
    bool loop = true;                   // else it holds the last frame
    AnimatorTweenRecipe tweens;
};

class Animator final : public Component {
public:
    // A state of the same name is replaced.
    void AddState(AnimatorState state);
    void AddFrameState(std::string name, std::vector<const Sprite*> frames, float frameRate,
                       bool loop = true);
    void AddTweenState(std::string name, AnimatorTweenRecipe recipe);
    bool HasState(std::string_view name) const;
    int StateCount() const { return static_cast<int>(_states.size()); }

    // Played on the first frame unless something was played before.
    const std::string& DefaultState() const { return _defaultState; }
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }

    // Starts the state from its beginning (also when it is the current one):
    // its first frame shows at once and the frames move on from the next
    // frame. An unknown name logs one warning per name and changes nothing.
    void Play(std::string_view name);
    // Holds the current frame and kills the state's tweens.
    void Stop();

    // Empty before anything played.
    const std::string& CurrentState() const { return _current; }
    // Frames still moving on, or the state's tweens still running.
    bool IsPlaying() const;
    // Index into the current state's frames; -1 when it has none.
    int CurrentFrame() const { return _frame; }

    // Multiplies the frame rate.
    float Speed() const { return _speed; }
    // Negative speeds count as 0 (frames do not run backwards).
    void SetSpeed(float speed) { _speed = speed > 0 ? speed : 0; }
    // Where tween recipes make their tweens (default: TweenManager::Default()).
    TweenManager& Tweens() const;
    void SetTweens(TweenManager* tweens) { _tweens = tweens; }

protected:
    void Start() override;
    void Update() override;
    bool NeedsFrames() const override { return _framesRunning; }
    void OnDestroy() override;

private:
    const AnimatorState* Find(std::string_view name) const;
    void ShowFrame(int frame);

    std::vector<AnimatorState> _states;
    std::set<std::string, std::less<>> _warned;
    std::string _defaultState;
    std::string _current;
    SequenceHandle _sequence;
    TweenManager* _tweens = nullptr;
    double _elapsed = 0;
    std::uint64_t _playFrame = 0;
    float _speed = 1;
    int _frame = -1;
    bool _framesRunning = false;
    bool _played = false;
};

}  // namespace Engine
