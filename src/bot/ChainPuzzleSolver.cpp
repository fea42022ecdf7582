#include "src/bot/ChainPuzzleSolver.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/interaction/ChainController.h"

namespace Bot {

namespace {

// Frames per stretch of the stroke: a quick but visible swipe.
constexpr int kFramesPerStretch = 6;
// Game seconds to look again after a stroke: a wrong chain is wiped 0.5 s
// after it lands, a right one moves the game on at once.
constexpr double kStrokeSettle = 0.05;

int PickOf(const std::vector<int>& items, Engine::RandomGenerator& rng) {
    return items[static_cast<std::size_t>(rng.Next(static_cast<int>(items.size())))];
}

}  // namespace

ChainSeen ReadChain(const ChainController& chain) {
    ChainSeen seen;
    for (const ChainController::EmojiData& data : chain.currentEmojies) {
        const EmojiControllable* emoji = data.Emoji.Get();
        if (!emoji || !emoji->GetGameObject().ActiveInHierarchy()) continue;
        const Engine::RectTransform* rect = emoji->GetGameObject().GetRectTransform();
        if (!rect) continue;
        seen.emojis.push_back({rect->WorldRect().Center(), data.Column, emoji->IsRight()});
        seen.columns = std::max(seen.columns, data.Column + 1);
    }
    return seen;
}

std::optional<ChainPlan> PlanChain(const ChainSeen& chain, Engine::RandomGenerator& rng,
                                   const Habits& habits) {
    if (chain.columns == 0) return std::nullopt;
    ChainPlan plan;
    // A slip: one column (picked at random) gets a wrong emoji, where it has one.
    int slipColumn = -1;
    if (habits.mistakeChance > 0 && rng.NextDouble() < habits.mistakeChance) {
        slipColumn = rng.Next(chain.columns);
    }
    for (int column = 0; column < chain.columns; ++column) {
        std::vector<int> right, wrong;
        for (std::size_t i = 0; i < chain.emojis.size(); ++i) {
            if (chain.emojis[i].column != column) continue;
            (chain.emojis[i].right ? right : wrong).push_back(static_cast<int>(i));
        }
        if (column == slipColumn && !wrong.empty()) {
            plan.path.push_back(PickOf(wrong, rng));
            plan.wrong = true;
        } else if (!right.empty()) {
            plan.path.push_back(PickOf(right, rng));
        } else {
            return std::nullopt;
        }
    }
    return plan;
}

std::vector<Engine::Vec2> StrokeFor(const ChainSeen& chain, const ChainPlan& plan) {
    std::vector<Engine::Vec2> points;
    for (std::size_t c = 0; c < plan.path.size(); ++c) {
        const Engine::Vec2 at = chain.emojis[static_cast<std::size_t>(plan.path[c])].center;
        // Along the previous emoji's column (the game ignores its own
        // column), then across at the height of this one.
        if (!points.empty() && points.back().y != at.y) points.push_back({points.back().x, at.y});
        points.push_back(at);
    }
    return points;
}

std::optional<BotMove> ChainPuzzleSolver::NextMove(const GameParts& parts,
                                                   Engine::RandomGenerator& rng,
                                                   const Habits& habits) {
    const LevelBuilder* builder = parts.builder.Get();
    const ChainController* chain =
        builder && builder->Chain ? builder->Chain->GetGameObject().GetComponent<ChainController>()
                                  : nullptr;
    if (!chain) return std::nullopt;
    const ChainSeen seen = ReadChain(*chain);
    const std::optional<ChainPlan> plan = PlanChain(seen, rng, habits);
    if (!plan) return std::nullopt;
    BotMove move;
    move.gesture = PointerGesture::Stroke(StrokeFor(seen, *plan), kFramesPerStretch);
    move.wrong = plan->wrong;
    move.settleSeconds = kStrokeSettle;
    return move;
}

}  // namespace Bot
