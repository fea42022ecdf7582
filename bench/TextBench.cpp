// Text layout of a chat-bubble sized paragraph: a few microseconds per build
// is the budget, since the widget lays out again whenever text or size change.

#include "engine/text/FixedMetricsFont.h"
#include "engine/text/TextLayout.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// 200 visible characters (five lines at width 400), two emoji links, a bold word and a colour run.
const std::u16string kParagraph =
    u"Hey! I just got back from the market and guess what I found there: "
    u"<link=\"2\">~</link> fresh strawberries and <b>huge</b> melons. "
    u"<color=#FF8800>Want some?</color> I can bring them over tonight if you "
    u"are home, <link=\"5\">~</link> just text me back soon, see you!!!!";

struct Fixture {
    FixedMetricsFont text;
    FixedMetricsFont emoji{FixedFontFactors{1.0f, 0.9f, 0.3f, 1.3f}};
    FontSet fonts{text, &emoji};
    TextLayoutSettings settings;

    Fixture() {
        text.AddMissingRange(0x1F000, 0x1FFFF);
        settings.rect = Rect(-200, -100, 400, 200);
        settings.fontSize = 16;
    }
};

void BM_LayoutParagraph(benchmark::State& state) {
    Fixture f;
    const RichText rich = RichText::Parse(kParagraph);
    TextLayout layout;
    for (auto _ : state) {
        layout.Build(rich, f.fonts, f.settings);
        benchmark::DoNotOptimize(layout.Characters().data());
    }
    state.counters["chars"] = static_cast<double>(rich.text.size());
    state.counters["lines"] = layout.LineCount();
}
BENCHMARK(BM_LayoutParagraph);

void BM_ParseParagraph(benchmark::State& state) {
    RichText rich;
    for (auto _ : state) {
        rich.Assign(kParagraph);
        benchmark::DoNotOptimize(rich.text.data());
    }
}
BENCHMARK(BM_ParseParagraph);

// What a widget pays when its text changes.
void BM_ParseAndLayoutParagraph(benchmark::State& state) {
    Fixture f;
    RichText rich;
    TextLayout layout;
    for (auto _ : state) {
        rich.Assign(kParagraph);
        layout.Build(rich, f.fonts, f.settings);
        benchmark::DoNotOptimize(layout.Characters().data());
    }
}
BENCHMARK(BM_ParseAndLayoutParagraph);

}  // namespace
