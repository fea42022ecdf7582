// Layout costs: rebuilding a long vertical list (hints only, and wrapped
// labels), and an Update with nothing dirty over a large tree.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// A chat-like list: a content node with a vertical group that fits its
// height, `count` children below it.
GameObject& MakeList(Scene& scene, int count, bool labels) {
    GameObject& content = scene.CreateObject("Content");
    content.GetRectTransform()->SetSizeDelta({600, 100});
    auto* group = content.AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(4);
    group->SetPadding({8, 8, 8, 8});
    group->SetChildForceExpandHeight(false);
    content.AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < count; ++i) {
        GameObject& item = scene.CreateObject("Item" + std::to_string(i), &content);
        if (labels) {
            auto* text = item.AddComponent<Text>();
            text->SetFontSize(30);
            text->SetText("Message number " + std::to_string(i) +
                          ", long enough to wrap onto a second line here");
        } else {
            auto* hint = item.AddComponent<LayoutElement>();
            hint->SetMinHeight(20);
            hint->SetPreferredHeight(40.0f + static_cast<float>(i % 7));
            hint->SetPreferredWidth(300);
        }
    }
    scene.UpdateLayout();
    return content;
}

// One real change per iteration: the first child's height moves every
// child below it, so the whole list is placed again.
void BM_RebuildListOfHints(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    GameObject& content = MakeList(scene, count, false);
    auto* first = content.Child(0)->GetComponent<LayoutElement>();
    float height = 40;
    for (auto _ : state) {
        height = height == 40 ? 41 : 40;
        first->SetPreferredHeight(height);
        scene.UpdateLayout();
    }
    benchmark::DoNotOptimize(content.GetRectTransform()->Size());
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RebuildListOfHints)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

// The list's width changes each iteration, so every label wraps again
// before its height is read.
void BM_RebuildListOfLabels(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FixedMetricsFont font;
    FontSet fonts(font);
    Text::SetDefaultFonts(&fonts);
    {
        Scene scene;
        GameObject& content = MakeList(scene, count, true);
        RectTransform& rt = *content.GetRectTransform();
        float width = 600;
        for (auto _ : state) {
            width = width == 600 ? 560 : 600;
            rt.SetSizeWithCurrentAnchors(Axis::Horizontal, width);
            scene.UpdateLayout();
        }
        benchmark::DoNotOptimize(rt.Size());
    }
    Text::SetDefaultFonts(nullptr);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RebuildListOfLabels)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// 1,000 nodes in groups nested ten deep, all laid out; Update with nothing
// marked should cost next to nothing.
void BM_IdleUpdate(benchmark::State& state) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    root.GetRectTransform()->SetSizeDelta({1080, 1920});
    for (int column = 0; column < 100; ++column) {
        GameObject* parent = &root;
        for (int depth = 0; depth < 10; ++depth) {
            GameObject& node = scene.CreateObject("n", parent);
            node.AddComponent<VerticalLayoutGroup>();
            node.AddComponent<LayoutElement>()->SetPreferredHeight(10);
            parent = &node;
        }
    }
    scene.UpdateLayout();
    const auto rebuilds = scene.Layout().RebuildCount();
    for (auto _ : state) {
        scene.UpdateLayout();
    }
    if (scene.Layout().RebuildCount() != rebuilds)
        state.SkipWithError("an idle update rebuilt something");
}
BENCHMARK(BM_IdleUpdate);

}  // namespace
