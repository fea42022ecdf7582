// Tween layer costs: one frame of many live tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace {

struct Target : Object {
    float value = 0;
};

// One frame of 5,000 live float tweens, each with its own target; endless
// yoyo loops keep them alive however long the benchmark runs.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    std::vector<std::unique_ptr<Target>> targets;
    targets.reserve(count);
    for (int i = 0; i < count; ++i) {
        targets.push_back(std::make_unique<Target>());
        Target* t = targets.back().get();
        manager
            .To(
                t, [t] { return t->value; }, [t](float v) { t->value = v; }, 1.0f,
                0.5f + 0.001f * (i % 100))
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) manager.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(targets.front()->value);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(5000);

// The same tweens held by sequences of ten.
void BM_UpdateSequencedTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    std::vector<std::unique_ptr<Target>> targets;
    targets.reserve(count);
    SequenceHandle seq;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) seq = manager.CreateSequence().SetLoops(-1, LoopType::Yoyo);
        targets.push_back(std::make_unique<Target>());
        Target* t = targets.back().get();
        seq.Join(manager.To(
            t, [t] { return t->value; }, [t](float v) { t->value = v; }, 1.0f, 0.5f));
    }
    for (auto _ : state) manager.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(targets.front()->value);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateSequencedTweens)->Arg(5000);

}  // namespace
