// Bubbles cloned from the real templates: the wrap decision, emoji images
// over links, the picture, the read checkmark, the avatar and the sticker.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "src/app/ChatPrefabs.h"
#include "src/content/ResultMessageData.h"
#include "src/messenger/Message.h"

using namespace Engine;

namespace {

const Sprite* Emoji(const char* name) {
    return AssetStore::Shared().GetSprite(name);
}

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Text::SetDefaultFonts(&fonts);
        Scene& s = harness.GetScene();
        s.BeginBuild();
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        content = &s.CreateObject("Content", &canvas);
        content->GetRectTransform()->SetSizeDelta({1000, 1600});
        s.EndBuild();
    }
    void TearDown() override {
        TweenManager::Default().KillAll();
        Text::SetDefaultFonts(nullptr);
    }
    Message& Make(const Template<Message>& bubble) { return *bubble.Instantiate(content); }
    // The emoji images laid over a bubble's label.
    static std::vector<Image*> Smiles(const Message& m) {
        std::vector<Image*> out;
        for (const auto& child : m._text->GetGameObject().Children())
            out.push_back(child->GetComponent<Image>());
        return out;
    }

    FixedMetricsFont font;
    FontSet fonts{font};
    Harness harness;
    GameObject* content = nullptr;
    const std::vector<const Sprite*> pool{Emoji("emoji:😀"), Emoji("emoji:😂"), Emoji("emoji:😍")};
};

TEST_F(MessageTest, TheWrapDecisionReadsTheVisibleLength) {
    const int width = App::kBubbleLineChars;
    const std::u16string exact(static_cast<std::size_t>(width - 2), u'a');
    const std::u16string tagged = u"<b>" + exact + u"</b> x";  // visible: width exactly
    const std::u16string words = u"one two three four five six seven eight";
    struct Case {
        std::u16string text;
        bool wrapped;
    };
    const Case cases[] = {
        {tagged, false},
        {u"<link=\"1\">~</link> and <i>a few</i> words" + std::u16string(8, u'<') + u">", false},
        {words, true},
        {u"<b>" + words + u"</b>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        Message& m = Make(App::AnswerTemplate());
        m.SetUp(c.text, nullptr, nullptr, nullptr);
        const std::u16string shown = m._text->GetText();
        EXPECT_EQ(shown != c.text, c.wrapped);
        EXPECT_EQ(shown.find(u'\n') != std::u16string::npos, c.wrapped);
    }
}

TEST_F(MessageTest, EmojiLinksGetTheirPoolPictureOverThePlaceholder) {
    struct Case {
        std::u16string id;
        const std::vector<const Sprite*>* pool;
        const Sprite* shown;  // none: no image
    };
    const Case cases[] = {
        {u"2", &pool, pool[2]},   {u"0", &pool, pool[0]}, {u"3", &pool, nullptr},  // past the pool
        {u"-1", &pool, nullptr},  {u"x", &pool, nullptr}, {u"1 ", &pool, nullptr},
        {u"1", nullptr, nullptr},  // no pool
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id.begin(), c.id.end()));
        Message& m = Make(App::ReplyTemplate());
        m.SetUp(u"Love <link=\"" + c.id + u"\">~</link> it", nullptr, c.pool, nullptr);
        const std::vector<Image*> smiles = Smiles(m);
        if (!c.shown) {
            EXPECT_TRUE(smiles.empty());
            continue;
        }
        ASSERT_EQ(smiles.size(), 1u);
        EXPECT_EQ(smiles[0]->GetSprite(), c.shown);
        const Text& label = *m._text;
        const CharacterBox box = label.CharacterCorners(label.LinkFirstCharacter(0));
        const Vec3 at = smiles[0]->GetTransform().LocalPosition();
        // Centred on the placeholder, a square as tall as the line, which the
        // placeholder's box is as wide as; the placeholder itself not drawn.
        EXPECT_NEAR(at.x, box.Center().x, 0.01f);
        EXPECT_NEAR(at.y, box.Center().y, 0.01f);
        const Vec2 size = smiles[0]->GetGameObject().GetRectTransform()->GetRect().Size();
        EXPECT_NEAR(size.x, box.topRight.y - box.bottomLeft.y, 0.01f);
        EXPECT_NEAR(size.x, box.topRight.x - box.bottomLeft.x, 0.01f);
        for (const TextGlyph& g : label.Glyphs()) EXPECT_NE(g.firstUnit, 5);
        // The placeholder is the fifth visible character.
        EXPECT_EQ(label.LinkFirstCharacter(0), 5);
        // It stays over its character once the frame has laid everything out.
        harness.StepFrames(1);
        const Vec2 later = label.CharacterCorners(label.LinkFirstCharacter(0)).Center();
        EXPECT_NEAR(smiles[0]->GetTransform().LocalPosition().x, later.x, 0.01f);
    }
}

TEST_F(MessageTest, ThePictureBubbleShowsItsPictureAndNoEmoji) {
    Message& m = Make(App::AnswerPictureTemplate());
    m.SetUp(u"", Emoji("emoji:🖼️"), &pool, Emoji("emoji:🐱"));
    EXPECT_TRUE(m.IconHolder->ActiveSelf());
    EXPECT_EQ(m.Icon->GetSprite(), Emoji("emoji:🖼️"));
    EXPECT_TRUE(Smiles(m).empty());
    EXPECT_EQ(m._avatar->GetSprite(), Emoji("emoji:🐱"));
    EXPECT_TRUE(m._avatar->Enabled());

    Message& none = Make(App::AnswerPictureTemplate());
    none.SetUp(u"", nullptr, nullptr, nullptr);
    EXPECT_FALSE(none.IconHolder->ActiveSelf());
    EXPECT_EQ(none.Icon->GetSprite(), nullptr);
    // No avatar draws nothing rather than a blank square.
    EXPECT_FALSE(none._avatar->Enabled());
}

TEST_F(MessageTest, TheCheckmarkTurnsToReadAfterItsDelay) {
    Message& m = Make(App::ReplyTemplate());
    m.SetUp(u"on my way", nullptr, nullptr, nullptr);
    ASSERT_NE(m.seenStage1, m.seenStage2);
    EXPECT_EQ(m.seenCheckmark->GetSprite(), m.seenStage1);
    harness.AdvanceSeconds(m.seenTime - 0.05);
    EXPECT_EQ(m.seenCheckmark->GetSprite(), m.seenStage1);
    harness.AdvanceSeconds(0.1);
    EXPECT_EQ(m.seenCheckmark->GetSprite(), m.seenStage2);
    // The contact's bubbles have no checkmark.
    EXPECT_FALSE(Make(App::AnswerTemplate()).seenCheckmark);
}

// A bubble brought back from the history is read already: marked before its
// set up it schedules no read tick; marked after, its pending tick is dropped.
TEST_F(MessageTest, ABubbleMarkedSeenShowsReadAtOnceAndLeavesNoTick) {
    const std::size_t idle = harness.GetScene().Routines().RunningCount();
    Message& before = Make(App::ReplyTemplate());
    before.MarkSeen();
    before.SetUp(u"restored", nullptr, nullptr, nullptr);
    EXPECT_EQ(before.seenCheckmark->GetSprite(), before.seenStage2);
    EXPECT_EQ(harness.GetScene().Routines().RunningCount(), idle);

    Message& after = Make(App::ReplyTemplate());
    after.SetUp(u"restored too", nullptr, nullptr, nullptr);
    EXPECT_EQ(harness.GetScene().Routines().RunningCount(), idle + 1);
    after.MarkSeen();
    EXPECT_EQ(after.seenCheckmark->GetSprite(), after.seenStage2);
    EXPECT_EQ(harness.GetScene().Routines().RunningCount(), idle);

    // A fresh bubble still ticks on its own.
    Message& fresh = Make(App::ReplyTemplate());
    fresh.SetUp(u"new", nullptr, nullptr, nullptr);
    harness.AdvanceSeconds(fresh.seenTime + 0.05);
    EXPECT_EQ(fresh.seenCheckmark->GetSprite(), fresh.seenStage2);
    EXPECT_EQ(before.seenCheckmark->GetSprite(), before.seenStage2);
    EXPECT_EQ(harness.GetScene().Routines().RunningCount(), idle);
}

TEST_F(MessageTest, AStickerWithoutTextKeepsTheTemplatesAndStillPlays) {
    Message& plain = Make(App::ResultTemplate());
    const std::u16string templateText = plain._text->GetText();
    ASSERT_FALSE(templateText.empty());
    ResultMessageData record;
    record.stiker = Stickers::Devil;
    plain.SetUp(record);
    EXPECT_EQ(plain._text->GetText(), templateText);
    EXPECT_EQ(plain._emojiHolder->CurrentState(), "Devil");
    EXPECT_TRUE(plain._emojiHolder->IsPlaying());

    Message& worded = Make(App::ResultTemplate());
    record.winMessage = u"Bye <b>now</b>!";
    worded.SetUp(record);
    // No wrap and no emoji decoration: the text goes in as it is.
    EXPECT_EQ(worded._text->GetText(), u"Bye <b>now</b>!");
}

// Each sticker value has its own state, and each state moves the sticker
// its own way (position, scale and picture sampled over its first second).
TEST_F(MessageTest, EveryStickerHasADistinctMotion) {
    using Sample = std::tuple<int, int, int, int, const Sprite*>;
    std::set<std::vector<Sample>> motions;
    for (std::size_t i = 0; i < kStickersNames.size(); ++i) {
        SCOPED_TRACE(kStickersNames[i]);
        Message& m = Make(App::ResultTemplate());
        ResultMessageData record;
        record.stiker = static_cast<Stickers>(i);
        m.SetUp(record);
        Animator& sticker = *m._emojiHolder;
        ASSERT_EQ(sticker.CurrentState(), kStickersNames[i]);
        RectTransform& rt = *sticker.GetRectTransform();
        const Image& face = *sticker.GetComponent<Image>();
        ASSERT_NE(face.GetSprite(), nullptr);
        std::vector<Sample> trace;
        for (int step = 0; step < 10; ++step) {
            harness.AdvanceSeconds(0.1);
            trace.emplace_back(static_cast<int>(rt.AnchoredPosition().x),
                               static_cast<int>(rt.AnchoredPosition().y),
                               static_cast<int>(rt.LocalScale().x * 100),
                               static_cast<int>(rt.LocalScale().y * 100), face.GetSprite());
        }
        EXPECT_TRUE(motions.insert(trace).second) << "moves like another sticker";
        // It comes to rest where it started.
        harness.AdvanceSeconds(8);
        EXPECT_FALSE(sticker.IsPlaying());
        EXPECT_EQ(rt.AnchoredPosition(), Vec2(0, 0));
        EXPECT_EQ(rt.LocalScale(), Vec3::One());
        harness.GetScene().Destroy(&m.GetGameObject());
    }
    EXPECT_EQ(App::StickerStates().size(), kStickersNames.size());
}

}  // namespace
