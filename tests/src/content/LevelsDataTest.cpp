/*
 * Pins down the conversation data: how a reply is cut into words, how stored words read in upper
 * case, where message lookup ends, what a new record holds and which number an id yields. Word
 * numbering and word counting are tested against each other, and the id numbers are compared with
 * fixed values because they outlive a single run.
 */
#include "src/content/LevelsData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "src/content/UISettings.h"

namespace {

using Message = LevelsData::Message;

// Each space or plus ends a word, so two in a row leave an empty word between them. In "a  b" word
// 0 is "a", word 1 is empty and word 2 is "b". An empty word is still a value, and nullopt is kept
// for indexes outside the reply.
TEST(ReplyWords, SplitAtSpacesAndPlusesKeepingEmptyWords) {
    struct Case {
        std::u16string reply;
        int n;
        std::optional<std::u16string> word;
    } cases[] = {
        {u"see+you soon!", 0, u"see"},
        {u"see+you soon!", 1, u"you"},
        {u"see+you soon!", 2, u"soon!"},
        {u"see+you soon!", 3, std::nullopt},
        {u"see+you soon!", -1, std::nullopt},
        {u"a  b", 1, u""},
        {u"a  b", 2, u"b"},
        {u"a  b", 3, std::nullopt},
        {u"Mixed CASE", 1, u"CASE"},
        {u"", 0, u""},
        {u"", 1, std::nullopt},
        {u"+", 1, u""},
    };
    for (const auto& c : cases) {
        Message m;
        m.finalMessage = c.reply;
        EXPECT_EQ(m.GetFinalMesageWord(c.n), c.word)
            << Engine::Utf16ToUtf8(c.reply) << " word " << c.n;
        EXPECT_EQ(m.FinalMessage(), c.reply);  // unchanged, '+' included
    }
}

// The count is the number of separators plus one: " + " holds three, giving four empty pieces, and
// an empty reply still counts as one. The last valid word index is therefore count - 1.
TEST(ReplyWordCount, NumbersEveryPiece) {
    struct Case {
        std::u16string reply;
        int count;
    } cases[] = {{u"see+you soon!", 3}, {u"a  b", 3}, {u"", 1}, {u"word", 1}, {u" + ", 4}};
    for (const auto& c : cases) {
        Message m;
        m.finalMessage = c.reply;
        EXPECT_EQ(m.FinalMessageWordCount(), c.count);
        EXPECT_TRUE(m.GetFinalMesageWord(c.count - 1).has_value());
        EXPECT_FALSE(m.GetFinalMesageWord(c.count).has_value());
    }
}

// The setters keep the text as given and the upper-casing happens on reading, which is why
// StoredFinalWord still returns the original spelling.
TEST(Words, FinalAndSetUpWordsReadUpperCased) {
    struct Case {
        std::u16string stored, upper;
    } cases[] = {
        {u"cat", u"CAT"}, {u"_a", u"_A"},         {u"ice+cream cake", u"ICE+CREAM CAKE"},
        {u"éte", u"ÉTE"}, {u"straße", u"STRAßE"},  // no length change: ß stays
        {u"ÇA", u"ÇA"},
    };
    for (const auto& c : cases) {
        LevelsData::Words w;
        w.SetFinalWord(c.stored);
        w.SetSetUpWord(c.stored);
        EXPECT_EQ(w.finalWord(), c.upper);
        EXPECT_EQ(w.setUpWord(), c.upper);
        EXPECT_EQ(w.StoredFinalWord(), c.stored);
    }
}

TEST(LevelsData, GetMessageEndsAtTheLastMessage) {
    LevelsData levels;
    for (const char16_t* reply : {u"one", u"two", u"three"}) {
        Message m;
        m.finalMessage = reply;
        levels.AddMessage(m);
    }
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(levels.GetMessage(2), nullptr);
    EXPECT_EQ(levels.GetMessage(2)->finalMessage, u"three");
    EXPECT_EQ(levels.GetMessage(0)->finalMessage, u"one");
    // Capturing starts after the valid lookups, so the single entry counted at the end can come
    // only from index -1.
    Engine::LogCapture log;
    EXPECT_EQ(levels.GetMessage(3), nullptr);
    EXPECT_EQ(levels.GetMessage(100), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "past the end is the normal end of a conversation";
    EXPECT_EQ(levels.GetMessage(-1), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Error);
}

TEST(Defaults, NewRecordsCarryTheirDefaults) {
    LevelsData levels;
    EXPECT_EQ(levels.nickName, u"DAD");
    EXPECT_EQ(levels.avatar, nullptr);
    EXPECT_EQ(levels.resultMessage, nullptr);
    EXPECT_EQ(levels.EmojiesDictionary, nullptr);
    EXPECT_EQ(levels.LevelsDictinary(), nullptr);
    EXPECT_EQ(levels.MessageCount(), 0);

    LevelsData::Words words;
    EXPECT_TRUE(words.Randomize);
    EXPECT_EQ(words.Type, LevelsData::MessageType::Default);
    EXPECT_EQ(words.RightEmoji, 0);

    PuzzleActivateAnimationSettings animation;
    EXPECT_EQ(animation.VerticalOffset, -200.0f);
    EXPECT_EQ(animation.Time, 0.0f);
    EXPECT_EQ(animation.FadeTime, 0.0f);
    // A new record has no curve at all, which differs from holding an empty one.
    EXPECT_FALSE(animation.ScaleCurve.has_value());

    TextFieldSettings text;
    EXPECT_EQ(text.FillTimePerSymbol, 0.5f);
}

TEST(InstanceId, StableNonzeroAndThirtyOneBits) {
    // Saved games refer to conversations by this number: it must never change.
    EXPECT_EQ(InstanceIdFor("conversations/dad"), 39326953);
    // Even the empty id gets a nonzero number.
    EXPECT_EQ(InstanceIdFor(""), 18652613);
    for (const char* id : {"conversations/mum", "conversations/sam", "a", "conversations/üñí"}) {
        int n = InstanceIdFor(id);
        // A positive int is nonzero and has its sign bit clear, so this one check covers both
        // promises, also for an id with characters beyond ASCII.
        EXPECT_GT(n, 0) << id;
    }
    EXPECT_NE(InstanceIdFor("conversations/mum"), InstanceIdFor("conversations/sam"));

    LevelsData levels;
    levels.SetId("conversations/dad");
    EXPECT_EQ(levels.InstanceID(), 39326953);
    EXPECT_EQ(levels.Id(), "conversations/dad");
}

}  // namespace
