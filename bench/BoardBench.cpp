// Building a board on the real authored board area: a 12-letter Default
// puzzle (12 cells with hints, 12 tiles) and a 3-column chain (labels and
// nine emojis). Each iteration is what the game does for a new board: one
// BuildLevel (which clears the previous board, lays out the rows and the
// pool and starts the start animation) and the frame that follows it (the
// new components' Start, one step of the start animation, layout, and the
// freeing of the old board), without drawing. Also a long gesture over a
// 4-column chain, to show its lines come from the pool.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "src/app/BoardPrefabs.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentSet.h"
#include "src/game/LevelController.h"
#include "src/interaction/ChainController.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

const Sprite* Emoji(const char* name) {
    return AssetStore::Shared().GetSprite(name);
}

// A scene with the board area, and a conversation with the two boards.
class Board {
public:
    Board() {
        Text::SetDefaultFonts(&_fonts);
        AlphabetDictionary& abc = _content.AddAlphabet("alphabets/abc");
        const char* hints[] = {"emoji:🍎",    "emoji:🐝",       "emoji:🐱", "emoji:🐶",
                               "emoji:🥚", "emoji:🐸",       "emoji:🍇", "emoji:🏠",
                               "emoji:🍦",    "emoji:🕹️", "emoji:🔑", "emoji:🦁"};
        for (int i = 0; i < 12; ++i)
            abc.AddLetter(static_cast<char16_t>(u'A' + i), {Emoji(hints[i]), Emoji("emoji:⭐")});
        LevelsData& talk = _content.AddLevels("conversations/bench");
        talk.SetLevelsDictinary(&abc);
        LevelsData::Words letters;
        letters.SetFinalWord(u"abcdefghijkl");
        LevelsData::Words chain;
        chain.Type = LevelsData::MessageType::Chain;
        chain.SetFinalWord(u"ice+cream cake yum");
        chain.chain = {{{Emoji("emoji:🍦"), Emoji("emoji:🐟"), Emoji("emoji:🚗")}},
                       {{Emoji("emoji:🍰"), Emoji("emoji:🚲"), Emoji("emoji:🌵")}},
                       {{Emoji("emoji:😋"), Emoji("emoji:🪨"), Emoji("emoji:🧦")}}};
        LevelsData::Words four;
        four.Type = LevelsData::MessageType::Chain;
        four.SetFinalWord(u"one two three four");
        four.chain = {{{Emoji("emoji:🍦"), Emoji("emoji:🐟"), Emoji("emoji:🚗")}},
                      {{Emoji("emoji:🍰"), Emoji("emoji:🚲"), Emoji("emoji:🌵")}},
                      {{Emoji("emoji:😋"), Emoji("emoji:🪨"), Emoji("emoji:🧦")}},
                      {{Emoji("emoji:🍓"), Emoji("emoji:🧲"), Emoji("emoji:🎈")}}};
        for (LevelsData::Words* w : {&letters, &chain, &four}) {
            LevelsData::Message m;
            m.finalMessage = u"bench";
            m.message = {*w};
            talk.AddMessage(m);
        }
        _dir = std::filesystem::temp_directory_path() / "wordchat-board-bench";
        std::filesystem::remove_all(_dir);
        _prefs = std::make_unique<Prefs>((_dir / "prefs.json").string());
        PlayerStatistics::Reset();
        PlayerStatistics::SetUp(_prefs.get(),
                                [this](int id) { return _content.FindLevelsByInstanceID(id); });
        PlayerStatistics::SetCurLevels(&talk);

        _scene.BeginBuild();
        GameObject& game = _scene.CreateObject("Game", nullptr, true);
        builder = game.AddComponent<LevelBuilder>();
        game.AddComponent<LevelController>();
        game.AddComponent<MessagerController>();
        GameObject& canvas = _scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& area = _scene.CreateObject("BoardArea", &canvas);
        area.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
        area.GetRectTransform()->SetPivot({0.5f, 0});
        area.GetRectTransform()->SetSizeDelta({0, 910});
        App::BuildBoardArea(area);
        _scene.EndBuild();
    }
    ~Board() {
        PlayerStatistics::Reset();
        TweenManager::Default().KillAll();
        Text::SetDefaultFonts(nullptr);
        std::filesystem::remove_all(_dir);
    }

    // A board and the frame after it.
    void Build(int message) {
        LevelBuilder::curWord = 0;
        builder->BuildLevel(message);
        _frames.StepFrames(1);
    }

    LevelBuilder* builder = nullptr;
    Harness& Frames() { return _frames; }

private:
    LogCapture _quiet;
    FixedMetricsFont _font;
    FontSet _fonts{_font};
    ContentSet _content;
    std::filesystem::path _dir;
    std::unique_ptr<Prefs> _prefs;
    Scene _scene;
    Harness _frames{_scene};
};

void BM_BuildTwelveLetterBoard(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.Build(0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildTwelveLetterBoard)->Unit(benchmark::kMicrosecond);

void BM_BuildThreeColumnChain(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.Build(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildThreeColumnChain)->Unit(benchmark::kMicrosecond);

// One iteration: 100 drags over a 4-column chain in lift-and-resume cycles
// (press the chain's end, link the next column, wander back over earlier
// ones, lift), never reaching the last column. Reports the line objects the
// pool made: they stop growing once the longest chain has its lines.
void BM_LongChainGesture(benchmark::State& state) {
    Board board;
    board.Build(2);
    Harness& harness = board.Frames();
    harness.AdvanceSeconds(0.5);
    ChainController& chains =
        *board.builder->Chain->GetGameObject().GetComponent<ChainController>();
    std::vector<Vec2> right(4);
    for (const ChainController::EmojiData& e : chains.currentEmojies) {
        if (e.Emoji->IsRight())
            right[static_cast<std::size_t>(e.Column)] = Harness::CenterOf(e.Emoji->GetGameObject());
    }
    int drags = 0;
    auto move = [&](Vec2 to) {
        harness.MoveTo(to);
        ++drags;
    };
    for (auto _ : state) {
        for (int d = 0; d < 100;) {
            harness.PressAt(right[0]);  // start over
            move(right[0] + Vec2{0, 40});
            for (std::size_t column = 1; column < 3; ++column) {
                move(right[column]);
                move(right[column - 1]);  // back over: ignored
                move(right[column]);
                harness.Release();
                harness.PressAt(right[column]);  // resume from the end
                move(right[column] + Vec2{0, 40});
                d += 4;
            }
            harness.Release();
        }
    }
    state.counters["drags"] = benchmark::Counter(drags, benchmark::Counter::kAvgIterations);
    state.counters["line_objects"] =
        static_cast<double>(chains.linePool ? chains.linePool->Capacity() : 0);
}
BENCHMARK(BM_LongChainGesture)->Unit(benchmark::kMillisecond);

}  // namespace
