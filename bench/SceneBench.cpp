// An idle frame: 1,000 bubble-like nodes (an image with a label) and nothing
// changing. The frame must do no layout work.
#include <benchmark/benchmark.h>

#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

void BM_IdleFrame1000Bubbles(benchmark::State& state) {
    // Declared before the scene, so the fonts outlive it and its labels.
    FixedMetricsFont font;
    FontSet fonts(font);
    Text::SetDefaultFonts(&fonts);
    Time::SetFixedStep(1.0f / 60.0f);
    Scene scene;
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& list = scene.CreateObject("List", &root);
    list.GetRectTransform()->Stretch();
    list.AddComponent<VerticalLayoutGroup>();
    // The argument is the bubble count: the runs registered below build 10 and 1000.
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        GameObject& bubble = scene.CreateObject("Bubble", &list);
        bubble.AddComponent<Image>();
        GameObject& label = scene.CreateObject("Text", &bubble);
        label.GetRectTransform()->Stretch();
        label.AddComponent<Text>()->SetText(std::string_view("Hello there, how are you?"));
    }
    // Must run before the count is read: the layout work left by building the tree happens here,
    // untimed, and so is part of the baseline.
    scene.Frame(0);  // first layout
    const auto rebuilds = scene.Layout().RebuildCount();
    for (auto _ : state) scene.Frame(0);
    // One comparison after the loop covers all the timed frames without adding to their cost; a
    // single rebuild turns the run into an error.
    if (scene.Layout().RebuildCount() != rebuilds)
        state.SkipWithError("an idle frame rebuilt the layout");
    // The default is static and points at a local, so it is cleared before that goes out of scope.
    Text::SetDefaultFonts(nullptr);
    Time::SetFixedStep(0);
}
BENCHMARK(BM_IdleFrame1000Bubbles)->Arg(10)->Arg(1000);

}  // namespace
