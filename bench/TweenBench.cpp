// Tween layer costs: one frame of many live tweens.
//
// BM_Step, BM_Step3 and BM_Sequence repeat the loops of the peer tween
// benchmark (shared/peers/tweeny-bench) so the two can be run side by side:
// N independent tweens, each stepped by 16 ms per iteration, start phases
// staggered, a finished tween starts over (here: endless Restart loops), the
// value written into a float field of a plain struct. ns per update =
// 1e9 / items_per_second. The footprint of one stored tween (the manager's
// heap for it, counted by the operator new below) goes to stderr and into the
// JSON context.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

// Counts every allocation and the bytes still held (the size sits in a
// header in front of each block).
namespace {
std::atomic<std::size_t> gAllocs{0};
std::atomic<std::ptrdiff_t> gLiveBytes{0};
constexpr std::size_t kHeader = 16;

void* CountedAlloc(std::size_t n) noexcept {
    auto* base = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!base) return nullptr;
    *reinterpret_cast<std::size_t*>(base) = n;
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    gLiveBytes.fetch_add(static_cast<std::ptrdiff_t>(n), std::memory_order_relaxed);
    return base + kHeader;
}
// GCC takes the free below for one of memory from operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void CountedFree(void* p) noexcept {
    if (!p) return;
    auto* base = static_cast<unsigned char*>(p) - kHeader;
    gLiveBytes.fetch_sub(static_cast<std::ptrdiff_t>(*reinterpret_cast<std::size_t*>(base)),
                         std::memory_order_relaxed);
    std::free(base);
}
#pragma GCC diagnostic pop
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}

using namespace Engine;

namespace {

struct Target : Object {
    float value = 0;
};

struct Sprite {
    float x = 0, y = 0, z = 0, alpha = 1;
};

constexpr float kStep = 0.016f;
constexpr int kStepMs = 16;
constexpr int kLoopMs = 1000;

TweenHandle MakeStep1(TweenManager& manager, Sprite* s) {
    return manager
        .To(
            nullptr, [s] { return s->x; }, [s](float v) { s->x = v; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .SetLoops(-1);
}

TweenHandle MakeStep3(TweenManager& manager, Sprite* s) {
    return manager
        .To(
            nullptr, [s] { return Vec3(s->x, s->y, s->z); },
            [s](Vec3 v) {
                s->x = v.x;
                s->y = v.y;
                s->z = v.z;
            },
            Vec3(10, 20, 30), 1.0f)
        .SetEase(Ease::OutBack)
        .SetLoops(-1);
}

// Three segments of one value, 333/333/334 ms, OutBack each.
SequenceHandle MakeSequence(TweenManager& manager, Sprite* s) {
    auto segment = [&manager, s](float end, float seconds) {
        return manager
            .To(
                nullptr, [s] { return s->x; }, [s](float v) { s->x = v; }, end, seconds)
            .SetEase(Ease::OutBack);
    };
    return manager.CreateSequence()
        .Append(segment(1.0f, 0.333f))
        .Append(segment(0.25f, 0.333f))
        .Append(segment(0.75f, 0.334f))
        .SetLoops(-1);
}

// Builds tween i with its clock (i * 16 ms) % 1 s ahead, as the peer seeks
// its tweens: the ones furthest ahead are made first, and the manager is
// stepped between the groups.
template <typename Make>
void MakeStaggered(TweenManager& manager, std::vector<Sprite>& sprites, Make make) {
    const int count = static_cast<int>(sprites.size());
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    auto phase = [](int i) { return (i * kStepMs) % kLoopMs; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return phase(a) > phase(b); });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        make(manager, &sprites[i]);
        const int next = k + 1 < order.size() ? phase(order[k + 1]) : 0;
        if (next < phase(i)) manager.Update(static_cast<float>(phase(i) - next) / 1000.0f);
    }
}

template <typename Make>
void StepLoop(benchmark::State& state, Make make) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Sprite> sprites(count);
    TweenManager manager;
    MakeStaggered(manager, sprites, make);
    const std::size_t allocs = gAllocs.load();
    for (auto _ : state) {
        manager.Update(kStep);
        benchmark::ClobberMemory();
    }
    const double updates = static_cast<double>(state.iterations()) * count;
    benchmark::DoNotOptimize(sprites.data());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs_per_update"] = updates > 0 ? (gAllocs.load() - allocs) / updates : 0.0;
}

void BM_Step(benchmark::State& state) {
    StepLoop(state, MakeStep1);
}
void BM_Step3(benchmark::State& state) {
    StepLoop(state, MakeStep3);
}
void BM_Sequence(benchmark::State& state) {
    StepLoop(state, MakeSequence);
}
BENCHMARK(BM_Step)->Arg(1)->Arg(100)->Arg(5000);
BENCHMARK(BM_Step3)->Arg(1)->Arg(100)->Arg(5000);
BENCHMARK(BM_Sequence)->Arg(100)->Arg(5000);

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

// The heap one stored tween holds (the 16-byte slot in the manager's list
// not counted): measured on the fourth, for which the list has room.
template <typename Make>
void ReportFootprint(const char* name, Make make) {
    TweenManager manager;
    Sprite sprite;
    for (int i = 0; i < 3; ++i) make(manager, &sprite);
    const std::size_t allocs = gAllocs.load();
    const std::ptrdiff_t live = gLiveBytes.load();
    make(manager, &sprite);
    const std::size_t madeAllocs = gAllocs.load() - allocs;
    const std::ptrdiff_t heap = gLiveBytes.load() - live;
    std::fprintf(stderr, "footprint %-10s heap_live=%td B  allocs=%zu\n", name, heap, madeAllocs);
    const std::string key = std::string("footprint.") + name + ".";
    benchmark::AddCustomContext(key + "heap_live_bytes", std::to_string(heap));
    benchmark::AddCustomContext(key + "allocs", std::to_string(madeAllocs));
}

}  // namespace

int main(int argc, char** argv) {
    ReportFootprint("step1", MakeStep1);
    ReportFootprint("step3", MakeStep3);
    ReportFootprint("sequence3", MakeSequence);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
