// The chat of N bubbles as the game builds it (the real bubble templates),
// alternating sides, with the texts the peer benchmark shows (row i shows
// line i of bench/data/chat_texts.txt) and an avatar every third row, in a
// 540x960 window filled by the chat. The bubbles are read already, as a
// chat restored from the history is (no read ticks pending). Each
// iteration is one frame:
//   ChatScrollLogic/N  scrolling 7 px a frame, logic and layout only;
//   ChatFullFrame/N    scrolling 7 px a frame, drawn by the software
//                      renderer offscreen;
//   ChatIdle/N         nothing changes, drawn;
//   ChatPost/N         one more bubble posted (logic only);
//   ChatPostDrawn/N    the same, 30 drawn frames after the last post.
// Counters: median_ms, p99_ms and max_ms of the whole frame; draw_median_ms and
// logic_median_ms of its two parts; layout_rebuilds while measuring. Run pinned to one core
// (taskset -c 0) to compare.
// An iteration in which the thread lost the core, or an interrupt was
// handled, measures the machine, not the game (see IterationClock): it is
// left out of the figures and counted in lost_iterations or
// interrupted_iterations; the slowest of them is left_out_max_ms.
// interrupts_seen is 0 where the kernel does not let the bench count
// interrupts (then they stay in).

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Text.h"
#include "src/app/ChatPrefabs.h"
#include "src/messenger/Message.h"
#include "src/messenger/MessagerController.h"

using namespace Engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kStep = 1.0f / 60;
constexpr float kScrollPixels = 7;
constexpr int kWarmup = 60;

std::vector<std::u16string> LoadTexts() {
    std::vector<std::u16string> out;
    std::ifstream in(std::string(WORDCHAT_SOURCE_DIR) + "/bench/data/chat_texts.txt");
    for (std::string line; std::getline(in, line);) out.push_back(Utf8ToUtf16(line));
    return out;
}

struct Chat {
    std::unique_ptr<Scene> scene;
    MessagerController* controller = nullptr;
    RectTransform* content = nullptr;
    float maxY = 0;  // content position showing its bottom
};

Chat BuildChat(int count) {
    static const std::vector<std::u16string> texts = LoadTexts();
    Chat chat;
    chat.scene = std::make_unique<Scene>();
    Scene& scene = *chat.scene;
    scene.BeginBuild();
    GameObject& canvasNode = scene.CreateObject("Canvas");
    canvasNode.AddComponent<Canvas>()->SetScreenSize({kWidth, kHeight});
    GameObject& screen = scene.CreateObject("Gameplay", &canvasNode);
    screen.GetRectTransform()->Stretch();
    chat.controller = &App::BuildChat(screen, 0, 0);
    scene.EndBuild();
    SetScreenSize(scene, kWidth, kHeight);
    chat.content = chat.controller->_transform.Get();
    const Sprite* avatar = AssetStore::Shared().GetSprite("emoji:👩");
    for (int i = 0; i < count; ++i) {
        const bool mine = i % 2 == 1;
        const auto& bubble =
            mine ? chat.controller->_replyTemplate : chat.controller->_answerTemplate;
        Message* m = bubble.Instantiate(&chat.content->GetGameObject());
        // A chat this long is one brought back from the history: read already.
        m->MarkSeen();
        const std::u16string& text =
            texts.empty() ? std::u16string(u"Hello there") : texts[i % texts.size()];
        m->SetUp(text, nullptr, nullptr, i % 3 == 0 ? avatar : nullptr);
    }
    chat.controller->FixLayout();
    const RectTransform* view =
        chat.content->Parent() ? dynamic_cast<RectTransform*>(chat.content->Parent()) : nullptr;
    chat.maxY =
        std::max(0.0f, chat.content->GetRect().height - (view ? view->GetRect().height : 0));
    // Scrolling starts at the top, as the peer's does.
    chat.content->SetAnchoredPosition({0, 0});
    return chat;
}

// Interrupts handled on this thread's core while it runs, from the
// kernel's trace points (needs root or a permissive perf_event_paranoid;
// without them Available() is false and interrupted iterations count).
class InterruptCount {
public:
    InterruptCount() {
        static const char* const kEvents[] = {"irq_vectors/local_timer_entry",
                                              "irq/irq_handler_entry",
                                              "irq/softirq_entry",
                                              "irq_vectors/call_function_entry",
                                              "irq_vectors/call_function_single_entry",
                                              "irq_vectors/reschedule_entry",
                                              "irq_vectors/irq_work_entry"};
        for (const char* event : kEvents) {
            std::ifstream idFile(std::string("/sys/kernel/tracing/events/") + event + "/id");
            std::uint64_t id = 0;
            if (!(idFile >> id)) continue;
            perf_event_attr attr{};
            attr.size = sizeof attr;
            attr.type = PERF_TYPE_TRACEPOINT;
            attr.config = id;
            attr.read_format = PERF_FORMAT_GROUP;
            const int fd = static_cast<int>(
                syscall(SYS_perf_event_open, &attr, 0, -1, _fds.empty() ? -1 : _fds[0], 0));
            if (fd >= 0) _fds.push_back(fd);
        }
    }
    ~InterruptCount() {
        for (int fd : _fds) close(fd);
    }
    InterruptCount(const InterruptCount&) = delete;
    InterruptCount& operator=(const InterruptCount&) = delete;
    bool Available() const { return !_fds.empty(); }
    std::uint64_t Total() const {
        if (_fds.empty()) return 0;
        std::uint64_t values[1 + 8] = {};
        if (read(_fds[0], values, sizeof values) < 0) return 0;
        std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < values[0] && i < 8; ++i) sum += values[1 + i];
        return sum;
    }

private:
    std::vector<int> _fds;
};

// Times one iteration and tells whether it measured the game alone. It did
// not if the thread lost the core during it or since the iteration before
// (another program on the core leaves it with cold caches; the host
// running something else shows as wall time beyond the thread's CPU time),
// or if an interrupt was handled meanwhile (a timer tick took 50 to 100 us
// on the virtual machine this was measured on). The other clocks are read
// outside the timed span.
class IterationClock {
public:
    enum class Fate { Counted, Lost, Interrupted };

    void Start() {
        if (_switches < 0) _switches = Switches();
        _interrupts = _irq.Total();
        _cpu = CpuMs();
        _start = std::chrono::steady_clock::now();
    }
    // The iteration's wall time in ms.
    double Stop(Fate& fate) {
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start)
                .count();
        const double cpu = CpuMs() - _cpu;
        const std::uint64_t interrupts = _irq.Total();
        const long switches = Switches();
        // The CPU span holds the wall span and two clock reads; 2 us more
        // than that is time the thread did not run.
        if (switches != _switches || wall > cpu + 0.002)
            fate = Fate::Lost;
        else if (interrupts != _interrupts)
            fate = Fate::Interrupted;
        else
            fate = Fate::Counted;
        _switches = switches;
        return wall;
    }
    bool SeesInterrupts() const { return _irq.Available(); }

private:
    static long Switches() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw + usage.ru_nivcsw;
    }
    static double CpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    InterruptCount _irq;
    long _switches = -1;
    std::uint64_t _interrupts = 0;
    double _cpu = 0;
    std::chrono::steady_clock::time_point _start;
};

// The iterations an IterationClock left out of the figures.
struct LeftOut {
    int lost = 0, interrupted = 0;
    double maxMs = 0;
    // False when the iteration counts.
    bool Add(IterationClock::Fate fate, double ms) {
        if (fate == IterationClock::Fate::Counted) return false;
        ++(fate == IterationClock::Fate::Lost ? lost : interrupted);
        maxMs = std::max(maxMs, ms);
        return true;
    }
    void Report(benchmark::State& state, const IterationClock& clock) const {
        state.counters["lost_iterations"] = lost;
        state.counters["interrupted_iterations"] = interrupted;
        state.counters["left_out_max_ms"] = maxMs;
        state.counters["interrupts_seen"] = clock.SeesInterrupts() ? 1 : 0;
    }
};

void Percentiles(benchmark::State& state, std::vector<double>& ms, const char* median,
                 const char* p99) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[median] = ms[ms.size() / 2];
    if (p99) {
        state.counters[p99] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["max_ms"] = ms.back();
    }
}

void RunChat(benchmark::State& state, bool scroll, bool draw) {
    std::string error;
    AssetStore::Shared().SetAssetRoot(std::string(WORDCHAT_SOURCE_DIR) + "/assets");
    if (!FontLibrary::EnsureShared(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Time::SetFixedStep(kStep);
    // Opened first: what it reads must not be the last thing in the caches.
    IterationClock clock;
    const int count = static_cast<int>(state.range(0));
    Chat chat = BuildChat(count);
    std::unique_ptr<OffscreenTarget> target;
    double drawn = 0;
    if (draw) {
        target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
        chat.scene->SetRenderStep([&] {
            const auto start = std::chrono::steady_clock::now();
            target->Renderer().Render(*chat.scene);
            drawn =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        });
    }
    // Pixels to content units.
    const float perPixel = 1 / Canvas::Of(chat.content->GetGameObject())->ScaleFactor();
    auto frame = [&] {
        if (scroll) {
            Vec2 p = chat.content->AnchoredPosition();
            p.y += kScrollPixels * perPixel;
            if (p.y > chat.maxY) p.y = 0;
            chat.content->SetAnchoredPosition(p);
        }
        chat.scene->Frame(kStep);
    };
    for (int i = 0; i < kWarmup; ++i) frame();
    const auto rebuilds = chat.scene->Layout().RebuildCount();
    std::vector<double> ms, drawMs, logicMs;
    for (auto* v : {&ms, &drawMs, &logicMs}) v->reserve(state.max_iterations);
    LeftOut leftOut;
    for (auto _ : state) {
        clock.Start();
        frame();
        IterationClock::Fate fate{};
        const double wall = clock.Stop(fate);
        if (leftOut.Add(fate, wall)) continue;
        ms.push_back(wall);
        if (draw) {
            drawMs.push_back(drawn);
            logicMs.push_back(wall - drawn);
        }
    }
    Percentiles(state, ms, "median_ms", "p99_ms");
    leftOut.Report(state, clock);
    if (draw) {
        Percentiles(state, drawMs, "draw_median_ms", nullptr);
        Percentiles(state, logicMs, "logic_median_ms", nullptr);
    }
    // Bubbles that do not change are never laid out again.
    state.counters["layout_rebuilds"] =
        static_cast<double>(chat.scene->Layout().RebuildCount() - rebuilds);
    Time::SetFixedStep(0);
}

// Posting one more bubble into a chat of N: clone, set up, FixLayout (which
// lays out what changed and scrolls to the bottom), then the frame. The
// text is laid out once beforehand, as SendReply does when the reply is
// asked for, seconds before its bubble. The first post (first_ms) is the
// first since the chat was built and counts with the others: it runs
// nearly the same instructions as they do, but finds little of its code
// and data in the caches, which building a long chat filled with the rows.
// Every post in the game comes after seconds of other frames, so it is
// like this one (see ChatPostDrawn), not like the posts of this loop that
// follow each other at once.
// drawnFrames: chat frames drawn (untimed) between two posts.
void RunPost(benchmark::State& state, int drawnFrames) {
    std::string error;
    AssetStore::Shared().SetAssetRoot(std::string(WORDCHAT_SOURCE_DIR) + "/assets");
    if (!FontLibrary::EnsureShared(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Time::SetFixedStep(kStep);
    // Opened first: what it reads must not be the last thing in the caches.
    IterationClock clock;
    Chat chat = BuildChat(static_cast<int>(state.range(0)));
    constexpr std::u16string_view kText = u"One more line for the chat, long enough to wrap once";
    Text::PrepareFonts(kText);
    std::unique_ptr<OffscreenTarget> target;
    if (drawnFrames > 0) target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
    for (int i = 0; i < kWarmup; ++i) chat.scene->Frame(kStep);
    std::vector<double> ms;
    ms.reserve(state.max_iterations);
    double first = -1;
    LeftOut leftOut;
    for (auto _ : state) {
        clock.Start();
        Message* m = chat.controller->_replyTemplate.Instantiate(&chat.content->GetGameObject());
        m->SetUp(kText, nullptr, nullptr, nullptr);
        chat.controller->FixLayout();
        chat.scene->Frame(kStep);
        IterationClock::Fate fate{};
        const double wall = clock.Stop(fate);
        if (first < 0) first = wall;
        if (!leftOut.Add(fate, wall)) ms.push_back(wall);
        state.PauseTiming();
        chat.scene->Destroy(&m->GetGameObject());
        chat.scene->Frame(kStep);
        for (int i = 0; i < drawnFrames; ++i) {
            chat.scene->Frame(kStep);
            target->Renderer().Render(*chat.scene);
        }
        state.ResumeTiming();
    }
    Percentiles(state, ms, "median_ms", "p99_ms");
    leftOut.Report(state, clock);
    state.counters["first_ms"] = first;
    Time::SetFixedStep(0);
}

void ChatPost(benchmark::State& state) {
    RunPost(state, 0);
}
BENCHMARK(ChatPost)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(5000)->Iterations(100)->Unit(
    benchmark::kMillisecond);

// The same post after half a second of the chat drawn, as posts come in
// the game: each finds the caches as the first post of ChatPost does.
void ChatPostDrawn(benchmark::State& state) {
    RunPost(state, 30);
}
BENCHMARK(ChatPostDrawn)->Arg(10)->Arg(1000)->Iterations(100)->Unit(benchmark::kMillisecond);

void ChatScrollLogic(benchmark::State& state) {
    RunChat(state, true, false);
}
void ChatFullFrame(benchmark::State& state) {
    RunChat(state, true, true);
}
void ChatIdle(benchmark::State& state) {
    RunChat(state, false, true);
}

// 600 measured frames after 60 of warm-up, as the peer measures.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 500, 1000}) b->Arg(n);
    b->Iterations(600)->Unit(benchmark::kMillisecond);
}
BENCHMARK(ChatScrollLogic)->Apply(Sizes);
BENCHMARK(ChatFullFrame)->Apply(Sizes);
BENCHMARK(ChatIdle)->Apply(Sizes);

}  // namespace
