// The bot's chain stroke: it must link exactly the emojis it planned. The
// game links any emoji of the next column that the finger passes over, so
// the stroke may cross no emoji of a later column before its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "src/bot/ChainPuzzleSolver.h"

using Bot::ChainPlan;
using Bot::ChainSeen;

namespace {

constexpr float kCell = 100;       // an emoji's size
constexpr float kColumnGap = 160;  // centre to centre
constexpr float kRowGap = 120;

// rights[c] is the row of column c's right emoji; every column has `rows`.
ChainSeen Grid(const std::vector<int>& rights, int rows) {
    ChainSeen chain;
    for (int c = 0; c < static_cast<int>(rights.size()); ++c) {
        for (int r = 0; r < rows; ++r) {
            chain.emojis.push_back(
                {{c * kColumnGap, -r * kRowGap}, c, r == rights[static_cast<std::size_t>(c)]});
        }
    }
    chain.columns = static_cast<int>(rights.size());
    return chain;
}

// The emoji under a point, -1 for none.
int Under(const ChainSeen& chain, Engine::Vec2 p) {
    for (std::size_t i = 0; i < chain.emojis.size(); ++i) {
        const Engine::Vec2 d = p - chain.emojis[i].center;
        if (std::abs(d.x) <= kCell / 2 && std::abs(d.y) <= kCell / 2) return static_cast<int>(i);
    }
    return -1;
}

// What the game would link along the stroke, finely sampled: each emoji of
// the column after the chain's end, in the order the finger reaches it.
std::vector<int> Linked(const ChainSeen& chain, const std::vector<Engine::Vec2>& stroke) {
    std::vector<int> linked;
    if (stroke.empty()) return linked;
    const int first = Under(chain, stroke.front());
    if (first < 0) return linked;
    linked.push_back(first);
    for (std::size_t s = 1; s < stroke.size(); ++s) {
        for (int k = 1; k <= 200; ++k) {
            const int i = Under(chain, Lerp(stroke[s - 1], stroke[s], static_cast<float>(k) / 200));
            if (i >= 0 && chain.emojis[static_cast<std::size_t>(i)].column ==
                              chain.emojis[static_cast<std::size_t>(linked.back())].column + 1) {
                linked.push_back(i);
            }
        }
    }
    return linked;
}

TEST(ChainPuzzleSolverTest, TheStrokeLinksThePlannedEmojisAndNoOthers) {
    const struct {
        const char* name;
        std::vector<int> rights;
        int rows;
    } cases[] = {
        {"straight across", {0, 0, 0}, 3},
        {"down a step each column", {0, 1, 2}, 3},
        {"top to bottom and back", {0, 3, 0, 3}, 4},
        {"two columns", {2, 0}, 3},
    };
    for (const auto& c : cases) {
        for (double slips : {0.0, 1.0}) {
            for (std::uint64_t seed = 1; seed <= 10; ++seed) {
                SCOPED_TRACE(std::string(c.name) + ", slips " + std::to_string(slips) + ", seed " +
                             std::to_string(seed));
                const ChainSeen chain = Grid(c.rights, c.rows);
                Engine::RandomGenerator rng(seed);
                Bot::Habits habits;
                habits.mistakeChance = slips;
                const auto plan = PlanChain(chain, rng, habits);
                ASSERT_TRUE(plan.has_value());
                ASSERT_EQ(plan->path.size(), c.rights.size());
                bool allRight = true;
                for (std::size_t col = 0; col < plan->path.size(); ++col) {
                    const auto& emoji = chain.emojis[static_cast<std::size_t>(plan->path[col])];
                    EXPECT_EQ(emoji.column, static_cast<int>(col));
                    allRight = allRight && emoji.right;
                }
                EXPECT_EQ(plan->wrong, !allRight);
                if (slips == 0) {
                    EXPECT_TRUE(allRight);
                }
                EXPECT_EQ(Linked(chain, StrokeFor(chain, *plan)), plan->path);
            }
        }
    }
}

}  // namespace
