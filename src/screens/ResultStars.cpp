/*
 * Plays the star result on the card and keeps the header total in step with it. OnEnable reads the
 * result from Rewards, empties the stars and starts Fill, which calls Pop for one star after
 * another. Each Pop reports to Rewards, and StarTotal, which polls every Update, leaves out the
 * stars not yet reported. OnDisable settles the rest when the card closes early.
 */
#include "src/screens/ResultStars.h"

#include <algorithm>

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/game/Rewards.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace {

constexpr float kPopScale = 1.45f;
constexpr float kPopSeconds = 0.3f;

const char* TitleFor(int stars) {
    switch (stars) {
        case 3:
            return "PERFECT CHAT!";
        case 2:
            return "GREAT CHAT!";
        case 1:
            return "CHAT COMPLETE!";
        default:
            return "CHAT SKIPPED";
    }
}

// Jumps to the large scale and eases back to 1; OutBack dips slightly below 1 before it settles.
// The Kill keeps an earlier pop from driving the same scale.
void PopScale(Engine::Transform& node) {
    Engine::TweenManager& tweens = Engine::TweenManager::Default();
    tweens.Kill(&node);
    node.SetLocalScale({kPopScale, kPopScale, 1});
    Engine::Transform* t = &node;
    tweens
        .To(
            t, [t] { return t->LocalScale(); }, [t](Engine::Vec3 s) { t->SetLocalScale(s); },
            Engine::Vec3(1, 1, 1), kPopSeconds)
        .SetEase(Engine::Ease::OutBack);
}

}  // namespace

void ResultStars::OnEnable() {
    const Rewards* rewards = Rewards::Instance();
    const int stars = rewards ? std::clamp(rewards->LastStars(), 0, 3) : 0;
    const bool counted = rewards && rewards->LastCounted();
    _filled = 0;
    // The card can be enabled again, so colours and scales left by the previous result are put
    // back first.
    for (const auto& ref : _stars) {
        if (Engine::Image* star = ref.Get()) {
            star->SetColor(emptyColor);
            star->GetTransform().SetLocalScale({1, 1, 1});
        }
    }
    if (Engine::Text* title = _title.Get()) title->SetText(TitleFor(stars));
    if (Engine::Text* note = _note.Get()) {
        // The uncounted case is tested first, so its note also wins over the one for zero stars.
        note->SetText(!counted     ? "Stars were already counted for this chat"
                      : stars == 0 ? "Skipped messages earn no stars"
                                   : "");
    }
    _filling = StartRoutine(Fill(stars));
}

void ResultStars::OnDisable() {
    // Stopped before the rest is settled, so no later Pop reports a star a second time.
    StopRoutine(_filling);
    _filling = {};
    // Closed before the last star filled: the header shows them all.
    Rewards::AllStarsShown();
}

Engine::Routine ResultStars::Fill(int stars) {
    co_await Engine::WaitSeconds(firstDelay);
    // Bounded by the wired stars as well as the result. With the default timing three stars fill
    // at 0.45, 0.80 and 1.15 s, with no wait after the last.
    for (int i = 0; i < stars && i < static_cast<int>(_stars.size()); ++i) {
        Pop(i);
        if (i + 1 < stars) co_await Engine::WaitSeconds(perStar);
    }
}

void ResultStars::Pop(int index) {
    Engine::Image* star = _stars[static_cast<std::size_t>(index)].Get();
    // An unwired star is neither counted nor reported, and raises no event.
    if (!star) return;
    star->SetColor(filledColor);
    PopScale(star->GetTransform());
    ++_filled;
    Rewards::StarShown();
    StarFilled.Raise();
}

void StarTotal::Update() {
    const int total = PlayerStatistics::TotalStars() - Rewards::StarsNotShownYet();
    if (total == _shown) return;
    // -1 means nothing shown yet, so the first total appears without a pop. A total of 12 with 3
    // stars pending reads 9, then climbs to 12.
    const bool grew = _shown >= 0 && total > _shown;
    _shown = total;
    if (Engine::Text* label = _label.Get()) label->SetText(std::to_string(total));
    if (Engine::Transform* icon = _icon.Get(); icon && grew) PopScale(*icon);
}

std::vector<std::string> ResultStars::UnwiredParts() const {
    std::vector<std::string> parts = Engine::Unwired({{"_title", _title}, {"_note", _note}});
    // An empty list would give the loop nothing to report, so it is named as a whole; otherwise
    // each gap is named by index, such as "_stars[1]".
    if (_stars.empty()) parts.emplace_back("_stars");
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        if (!_stars[i]) parts.push_back("_stars[" + std::to_string(i) + "]");
    }
    return parts;
}

std::vector<std::string> StarTotal::UnwiredParts() const {
    return Engine::Unwired({{"_label", _label}, {"_icon", _icon}});
}
