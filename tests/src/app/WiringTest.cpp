// The shipped scene wires every authored part: the bot plays the shipped
// content through its first cards (each kind's), boards, chat and result
// screens while every component of the scene, hidden ones too, is asked
// for parts it lacks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/WordCell.h"
#include "src/bot/Autoplay.h"
#include "src/bot/PlayerBot.h"
#include "src/interaction/ChainCell.h"
#include "src/messenger/Message.h"
#include "tests/src/app/GameSceneTest.h"

namespace {

class WiringTest : public GameSceneTest {
protected:
    bool Shown(const char* path) {
        const Engine::GameObject* node = game.scene->Find(path);
        return node && node->ActiveInHierarchy();
    }
    template <typename T>
    bool AnyShown() {
        for (const T* c : game.scene->FindObjectsOfType<T>()) {
            if (c->GetGameObject().ActiveInHierarchy()) return true;
        }
        return false;
    }
    // The stages on screen now.
    void Note(std::set<std::string>& seen) {
        if (AnyShown<Cell>() && AnyShown<ControlableLetter>()) seen.insert("letter board");
        if (AnyShown<ChainCell>()) seen.insert("chain board");
        // SelectEmoji and FinalEmoji: the word on one cell, emoji tiles.
        if (AnyShown<WordCell>()) seen.insert("word board");
        if (AnyShown<Message>()) seen.insert("chat");
        if (Shown("Canvas/Result")) seen.insert("result");
        if (Shown("Canvas/Tutorial") || Shown("Canvas/Tutorial2")) seen.insert("card");
    }
};

TEST_F(WiringTest, TheShippedSceneLacksNoAuthoredPartAtAnyStage) {
    Open("assets/content", "wiring", Look::Real);
    Build(1);
    std::set<std::string> unwired, seen;
    for (const std::string& part : Engine::UnwiredPartsOf(*game.scene)) unwired.insert(part);

    // Seven conversations bring every tutorial card of the table.
    Bot::PlayerBot bot(*game.scene, {});
    int finished = 0;
    for (int frame = 0; finished < 7 && Engine::Time::GameTime() < 600; ++frame) {
        Bot::StepWithBot(*game.scene, bot);
        finished += static_cast<int>(bot.TakeFinished().size());
        if (frame % 10 != 0) continue;
        Note(seen);
        for (const std::string& part : Engine::UnwiredPartsOf(*game.scene)) unwired.insert(part);
    }
    EXPECT_EQ(finished, 7) << bot.Where();
    EXPECT_EQ(seen, (std::set<std::string>{"card", "chain board", "chat", "letter board", "result",
                                           "word board"}));
    EXPECT_EQ(unwired, std::set<std::string>{});
}

}  // namespace
