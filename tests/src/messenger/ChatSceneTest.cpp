// The chat inside the real game scene: the contact types while the board
// hides, the bubbles arrive in order with their pictures, the reply goes
// right, and the end of a conversation brings the sticker, then the result
// screen with its confetti, and its restart control.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Time.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "src/app/GameScene.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/game/GameManager.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "tests/src/app/GameSceneTest.h"
#include "tests/src/messenger/ChatProbe.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

const Sprite* Emoji(const char* name) {
    return AssetStore::Shared().GetSprite(name);
}

// tests/data/content_good: "one" (no contact line at all), "two" (Tia: a
// picture, a line and a line with emoji link 2, then a chain), "three".
class ChatSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        Open("tests/data/content_good", "chatscene");
        Build(1);
        chat = MessagerController::Instance();
        ASSERT_NE(chat, nullptr);
    }
    bool BoardShown() { return LevelBuilder::Instance()->groups.at(0)->Alpha() > 0; }
    // Closes the first-run tutorial overlay, shown 1.5 s after the start.
    void CloseTutorial() {
        harness->AdvanceSeconds(1.6);
        ASSERT_TRUE(Node("Canvas/Tutorial").ActiveSelf());
        harness->Tap(Vec2(5, 5));
    }
    // Finishes "one" (it has a single message) and goes on to "two".
    void OnToTia() {
        CloseTutorial();
        GameManager::Instance()->SkipLevel();
        harness->AdvanceSeconds(App::kResultScreenDelay +
                                0.1);  // the sticker, then the result screen
        harness->Tap(Node("Canvas/Result/Card/Close"));
    }

    MessagerController* chat = nullptr;
};

TEST_F(ChatSceneTest, TheChatSitsOnItsScrollViewWithItsNames) {
    EXPECT_EQ(&chat->GetGameObject(), &Node("Canvas/Gameplay/Chat"));
    EXPECT_EQ(chat->_scroll.Get(), Node("Canvas/Gameplay/Chat").GetComponent<ScrollRect>());
    EXPECT_NE(game.scene->Find("Canvas/Gameplay/Chat/Content/Typing"), nullptr);
    EXPECT_NE(game.scene->Find("Canvas/Gameplay/Chat/Content/PlayerTyping"), nullptr);
}

TEST_F(ChatSceneTest, TheContactTypesWhileTheBoardHidesThenTheLinesArriveInOrder) {
    OnToTia();
    harness->AdvanceSeconds(1.2);
    EXPECT_TRUE(Node("Canvas/Gameplay/Chat/Content/Typing").ActiveSelf());
    EXPECT_TRUE(ChatProbe::Bubbles(*chat).empty());
    EXPECT_TRUE(chat->EnemyTyping);
    EXPECT_FALSE(BoardShown());
    // The board area says who types; the next reply's blanks wait for the board.
    GameObject& note = Node("Canvas/Gameplay/BoardArea/TypingNote");
    EXPECT_GT(note.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    const std::string says = Harness::TextOf(Node("Canvas/Gameplay/BoardArea/TypingNote/Text"));
    EXPECT_EQ(says.rfind("TIA is typing", 0), 0u) << says;
    CanvasGroup& blanks =
        *Node("Canvas/Gameplay/BoardArea/ReplyBar/ReplyLine/Text").GetComponent<CanvasGroup>();
    EXPECT_EQ(blanks.Alpha(), 0);
    harness->AdvanceSeconds(0.7);
    EXPECT_FALSE(Node("Canvas/Gameplay/Chat/Content/Typing").ActiveSelf());
    EXPECT_TRUE(BoardShown());
    EXPECT_EQ(blanks.Alpha(), 1);
    harness->AdvanceSeconds(0.3);  // the note fades out
    EXPECT_EQ(note.GetComponent<CanvasGroup>()->Alpha(), 0);
    const std::vector<ChatProbe::Shown> expected = {
        {"AnswerPictureBubble", u""},
        {"AnswerBubble", u"Which one?"},
        {"AnswerBubble", u"Quick <link=\"2\">~</link>"}};
    ASSERT_EQ(ChatProbe::Bubbles(*chat), expected);
    // The line with emoji link 2 shows the pool's third picture over its '~'.
    GameObject& line = *chat->_transform->GetGameObject().Child(chat->_transform->ChildCount() - 1);
    const Message& message = *line.GetComponent<Message>();
    ASSERT_EQ(message._text->GetGameObject().ChildCount(), 1);
    EXPECT_EQ(message._text->GetGameObject().Child(0)->GetComponent<Image>()->GetSprite(),
              Emoji("emoji:😍"));
    EXPECT_EQ(Harness::TextOf(message._text->GetGameObject()), "Quick ~");
}

TEST_F(ChatSceneTest, TheRepliesGoRightHoldingTheReplyLine) {
    harness->AdvanceSeconds(2);
    const std::u16string line = LevelBuilder::Instance()->TextField();
    ASSERT_FALSE(line.empty());
    GameManager::Instance()->FilledMessage();
    harness->AdvanceSeconds(0.3);
    EXPECT_TRUE(Node("Canvas/Gameplay/Chat/Content/PlayerTyping").ActiveSelf());
    harness->AdvanceSeconds(1);
    const auto bubbles = ChatProbe::Bubbles(*chat);
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ(bubbles[0], (ChatProbe::Shown{"ReplyBubble", line}));
    const Rect reply =
        Harness::WorldRect(*chat->_transform->GetGameObject().Find("ReplyBubble/Bubble"));
    const Rect view = Harness::WorldRect(chat->GetGameObject());
    EXPECT_GT(reply.x, view.x + view.width / 2);
}

TEST_F(ChatSceneTest, AnEmojiLastInTheReplyCoversItsTildeClearOfTheReadTicks) {
    const std::vector<const Sprite*> pool{Emoji("emoji:😀")};
    chat->SendReply(u"See you <link=\"0\">~</link>", &pool);
    harness->AdvanceSeconds(1.5);
    GameObject& bubble = *chat->_transform->GetGameObject().Find("ReplyBubble");
    const Message& m = *bubble.GetComponent<Message>();
    ASSERT_EQ(m._text->GetGameObject().ChildCount(), 1);
    const Rect smile = Harness::WorldRect(*m._text->GetGameObject().Child(0));
    const Rect text = Harness::WorldRect(m._text->GetGameObject());
    const Rect ticks = Harness::WorldRect(m.seenCheckmark->GetGameObject());
    // On the '~' (the last character of the text), inside the label, left of the ticks.
    const CharacterBox tilde = m._text->CharacterCorners(m._text->CharacterCount() - 1);
    EXPECT_NEAR(m._text->GetGameObject().Child(0)->GetRectTransform()->GetRect().width,
                tilde.topRight.x - tilde.bottomLeft.x, 0.5f);
    EXPECT_LE(smile.x + smile.width, text.x + text.width + 0.5f);
    EXPECT_LE(smile.x + smile.width, ticks.x);
    EXPECT_GE(smile.x, text.x - 0.5f);
}

TEST_F(ChatSceneTest, TheStickerConfettiTakesBrightColoursOfTheConversationsTheme) {
    for (const LevelCategories theme :
         {LevelCategories::animals, LevelCategories::camping, LevelCategories::halloween}) {
        const Gradient colours = App::ConfettiColours(theme);
        for (float t = 0; t <= 1; t += 0.05f) {
            const Color c = colours.Evaluate(t);
            // Saturated (no grey, no olive blend) and not dark.
            const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            EXPECT_GE(hi - lo, 0.45f) << static_cast<int>(theme) << " at " << t;
            EXPECT_GE(hi, 0.6f) << static_cast<int>(theme) << " at " << t;
        }
    }
    EXPECT_FALSE(App::ConfettiColours(LevelCategories::animals).Evaluate(0.1f) ==
                 App::ConfettiColours(LevelCategories::halloween).Evaluate(0.1f));
    // The systems of the sticker's burst, in a few shapes, take the theme of
    // the conversation on screen.
    const std::vector<ParticleSystem*> shapes =
        chat->_vfxSForResult.at(0)->GetComponentsInChildren<ParticleSystem>();
    std::set<const Sprite*> pictures;
    for (const ParticleSystem* p : shapes) {
        pictures.insert(p->ParticleSprite());
        EXPECT_EQ(p->StartColor().mode, ParticleColorMode::RandomColor);
    }
    EXPECT_GE(pictures.size(), 3u);
    EXPECT_EQ(pictures.count(nullptr), 0u);
}

TEST_F(ChatSceneTest, TheEndBringsTheStickerAndTheResultWithConfetti) {
    CloseTutorial();
    GameManager::Instance()->SkipLevel();
    GameObject& result = Node("Canvas/Result");
    // The contact types, then sends the sticker ("plain" keeps the
    // template's text and plays Wink)...
    harness->AdvanceSeconds(App::kChatDelayBeforeAnswer + App::kChatDelayBeforeMessage +
                            App::kChatTypingTime + 0.05);
    ASSERT_EQ(ChatProbe::Count(*chat, "ResultBubble"), 1);
    const Message& sticker =
        *chat->_transform->GetGameObject().Find("ResultBubble")->GetComponent<Message>();
    EXPECT_EQ(sticker._emojiHolder->CurrentState(), "Wink");
    // ...which has the screen to itself for two seconds...
    harness->AdvanceSeconds(2);
    EXPECT_FALSE(result.ActiveSelf());
    // ...then the result card rises over the board, naming the next
    // contact, and the sticker's bubble stays in view above it.
    harness->AdvanceSeconds(0.5);
    ASSERT_TRUE(result.ActiveSelf());
    EXPECT_EQ(ChatProbe::Count(*chat, "ResultBubble"), 1);
    const Rect bubble = Harness::WorldRect(*chat->_transform->GetGameObject().Find("ResultBubble"));
    const Rect card = Harness::WorldRect(Node("Canvas/Result/Card"));
    EXPECT_LE(card.y + card.height, bubble.y + 1);
    // CONTINUE is the larger control, with RESTART apart below it, and the
    // stars and the next contact above them.
    const Rect next = Harness::WorldRect(Node("Canvas/Result/Card/Close"));
    const Rect again = Harness::WorldRect(Node("Canvas/Result/Card/Restart"));
    const Rect stars = Harness::WorldRect(Node("Canvas/Result/Card/Stars"));
    const Rect name = Harness::WorldRect(Node("Canvas/Result/Card/Name"));
    EXPECT_GT(next.width * next.height, 2 * again.width * again.height);
    EXPECT_GE(next.y - (again.y + again.height), 10);
    EXPECT_GE(name.y, next.y + next.height);
    EXPECT_GE(stars.y, name.y + name.height);
    EXPECT_EQ(Harness::TextOf(Node("Canvas/Result/Card/Close/Label")), "CONTINUE");
    EXPECT_EQ(Harness::TextOf(Node("Canvas/Result/Card/Restart/Label")), "RESTART");
    EXPECT_EQ(Harness::TextOf(Node("Canvas/Result/Card/Name")), "TIA");
    int particles = 0;
    for (ParticleSystem* p :
         Node("Canvas/Result/Confetti").GetComponentsInChildren<ParticleSystem>()) {
        EXPECT_TRUE(p->IsPlaying());
        particles += p->ParticleCount();
    }
    EXPECT_GT(particles, 0);

    // The restart control closes the result screen.
    harness->Tap(Node("Canvas/Result/Card/Restart"));
    EXPECT_FALSE(result.ActiveSelf());
    EXPECT_TRUE(Node("Canvas/Gameplay").ActiveSelf());
}

}  // namespace
