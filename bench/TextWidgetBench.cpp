// The Text widget as the chat uses it: a bubble that changes its text and
// grows with a fitter, and a screen of labels in frames where nothing changes
// (which must cost next to nothing: the layout is cached).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

const std::u16string kMessages[2] = {
    u"Hey! I just got back from the market and guess what I found there: "
    u"<link=\"2\">~</link> fresh strawberries and <b>huge</b> melons.",
    u"<color=#FF8800>Want some?</color> I can bring them over tonight if you "
    u"are home, <link=\"5\">~</link> just text me back soon, see you!",
};

struct Fixture {
    FixedMetricsFont text;
    FixedMetricsFont emoji{FixedFontFactors{1.0f, 0.9f, 0.3f, 1.3f}};
    FontSet fonts{text, &emoji};
    Scene scene;
    GameObject* canvas = nullptr;

    Fixture() {
        text.AddMissingRange(0x1F000, 0x1FFFF);
        Text::SetDefaultFonts(&fonts);
        Time::SetFixedStep(1.0f / 60.0f);
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~Fixture() {
        Text::SetDefaultFonts(nullptr);
        Time::SetFixedStep(0);
    }

    Text* Bubble(const std::u16string& message) {
        GameObject& node = scene.CreateObject("Bubble", canvas);
        node.GetRectTransform()->Place({0.5f, 0.5f}, {600, 0});
        Text* label = node.AddComponent<Text>();
        label->SetFontSize(40);
        label->SetText(message);
        node.AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        return label;
    }
};

// New text each frame: parse, layout, fitter, and the glyphs for drawing.
void BM_BubbleTextChange(benchmark::State& state) {
    Fixture f;
    Text* label = f.Bubble(kMessages[0]);
    int i = 0;
    for (auto _ : state) {
        label->SetText(kMessages[++i % 2]);
        f.scene.Frame(0);
        benchmark::DoNotOptimize(label->Glyphs().data());
    }
}
BENCHMARK(BM_BubbleTextChange);

// A chat screen's worth of labels, nothing changing.
void BM_IdleFrameWithLabels(benchmark::State& state) {
    Fixture f;
    std::vector<Text*> labels;
    for (int i = 0; i < state.range(0); ++i) labels.push_back(f.Bubble(kMessages[i % 2]));
    f.scene.Frame(0);
    for (auto _ : state) {
        f.scene.Frame(0);
        for (Text* label : labels) benchmark::DoNotOptimize(label->Glyphs().data());
    }
}
BENCHMARK(BM_IdleFrameWithLabels)->Arg(10)->Arg(50);

}  // namespace
