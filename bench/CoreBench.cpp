// Core runtime costs: resuming routines and raising events.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

// Never returns, so the number of live routines stays constant while measuring; the counter is
// held by reference and must stay alive for every resume.
Routine EveryFrame(int& counter) {
    for (;;) {
        co_await NextFrame();
        ++counter;
    }
}

// One frame of 10,000 live routines; the figure per routine is time / 10,000.
void BM_ResumeRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Time::SetFixedStep(1.0f / 60.0f);
    Time::Reset();
    RoutineScheduler scheduler;
    int counter = 0;
    for (int i = 0; i < count; ++i) scheduler.Start(EveryFrame(counter));
    for (auto _ : state) {
        Time::BeginFrame(0);
        scheduler.Tick();
    }
    benchmark::DoNotOptimize(counter);
    // Counts one item per routine per iteration: 3 iterations with 10,000 routines give 30,000
    // items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

void BM_RaiseEventTenHandlers(benchmark::State& state) {
    Event<int> e;
    int sum = 0;
    for (int i = 0; i < 10; ++i) e.Subscribe([&sum](int v) { sum += v; });
    // One iteration is a whole raise, adding 10 to sum through the ten handlers; divide the time
    // by ten for one handler.
    for (auto _ : state) e.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventTenHandlers);

}  // namespace
