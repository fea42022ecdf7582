// One full frame of a chat-like scene (layout, then a software render) at
// phone sizes, with the glyph atlas warm (steady state) and cold (every
// glyph and emoji rasterised again). Reports the median and p99 frame times
// as counters besides Google Benchmark's mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// 200 bubbles (an Image and a Text child each) in a 10 x 20 grid over the
// whole 1080x1920 canvas; every fifth message ends in an emoji.
std::unique_ptr<Scene> ChatScene(int width, int height) {
    auto scene = std::make_unique<Scene>();
    GameObject& canvasNode = scene->CreateObject("Canvas");
    canvasNode.AddComponent<Canvas>()->SetScreenSize(
        {static_cast<float>(width), static_cast<float>(height)});
    const float cellW = 108, cellH = 96;
    for (int i = 0; i < 200; ++i) {
        const int col = i % 10, row = i / 10;
        GameObject& bubble = scene->CreateObject("Bubble" + std::to_string(i), &canvasNode);
        bubble.GetRectTransform()->Place({0, 0}, {cellW - 8, cellH - 8},
                                         {col * cellW + 4, row * cellH + 4});
        bubble.AddComponent<Image>()->SetColor(i % 2 ? Color::Rgb(0xDCF8C6) : Color::White());
        GameObject& label = scene->CreateObject("Text", &bubble);
        label.GetRectTransform()->Stretch({6, 6}, {6, 6});
        Text* text = label.AddComponent<Text>();
        std::string message = "Hi " + std::to_string(i) + " ok";
        if (i % 5 == 0) message += " \xF0\x9F\x98\x80";
        text->SetText(message);
        text->SetFontSize(26);
        text->SetColor(Color::Black());
    }
    return scene;
}

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_Frame(benchmark::State& state, bool cold) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::string error;
    if (!FontLibrary::EnsureShared(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Time::SetFixedStep(1.0f / 60);
    auto scene = ChatScene(width, height);
    OffscreenTarget target(width, height);
    SetScreenSize(*scene, width, height);
    scene->SetRenderStep([&] { target.Renderer().Render(*scene); });
    scene->Frame(1.0f / 60);  // warm-up: layout, atlas, emoji
    GameObject* canvas = scene->Find("Canvas");
    std::vector<double> ms;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            target.Renderer().Atlas().Clear();
            target.Renderer().Sprites().Clear();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        scene->MarkLayoutDirty(*canvas);  // a full layout pass every frame
        scene->Frame(1.0f / 60);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    Percentiles(state, ms);
    state.counters["glyphs"] = target.Renderer().Stats().glyphs;
    Time::SetFixedStep(0);
}

void BM_FrameWarm(benchmark::State& state) {
    BM_Frame(state, false);
}
void BM_FrameCold(benchmark::State& state) {
    BM_Frame(state, true);
}

BENCHMARK(BM_FrameWarm)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_FrameCold)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
