// play --watch on the real game scene: a saved edit rebuilds the current
// message from the new content, and a broken file keeps the last good one.

#include "src/game/ContentReloader.h"

#include "engine/storage/Json.h"
#include "tests/src/app/GameSceneTest.h"

namespace {

namespace fs = std::filesystem;
using TAVU::PlayerStats::PlayerStatistics;

class ContentReloaderTest : public GameSceneTest {
protected:
    void SetUp() override {
        source =
            fs::temp_directory_path() / ("wordchat-watched-content-" + std::to_string(::getpid()));
        fs::remove_all(source);
        fs::copy("tests/data/content_good", source, fs::copy_options::recursive);
        Open(source.c_str(), "watch");
        Build(2);
        reloader = game.manager->GetGameObject().AddComponent<App::ContentReloader>();
        reloader->dir = source.string();
        harness->AdvanceSeconds(3);
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        fs::remove_all(source);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::string error;
        ASSERT_TRUE(Engine::WriteTextFileAtomic((source / relative).string(), text, error))
            << error;
    }
    std::u16string Line() { return LevelBuilder::Instance()->TextField(); }

    fs::path source;
    App::ContentReloader* reloader = nullptr;
};

TEST_F(ContentReloaderTest, AnEditRebuildsTheMessageAndABrokenFileKeepsTheLastGoodContent) {
    ASSERT_EQ(PlayerStatistics::CurLevels()->Id(), "conversations/one");
    EXPECT_EQ(Line(), u"___");

    Write(
        "conversations/one.json",
        R"({"avatar": "emoji:🐱", "resultMessage": "results/plain", "_levelsDictinary": "alphabets/abc",)"
        R"( "_messages": [{"finalMessage": "bad cat!", "message": [{"_finalWord": "bad"}, {"_finalWord": "cat"}]}]})");
    // Found by looking at the folder, within a few frames.
    harness->AdvanceSeconds(1);
    EXPECT_EQ(reloader->Reloads(), 1);
    EXPECT_EQ(Line(), u"___ ___!");
    EXPECT_EQ(PlayerStatistics::CurLevels()->GetMessage(0)->finalMessage, u"bad cat!");
    EXPECT_EQ(LevelController::Instance()->cellsCountOnLevel, 3);

    Write("conversations/one.json", R"({"avatar": "emoji:🐱",)");
    harness->AdvanceSeconds(1);
    EXPECT_EQ(reloader->Reloads(), 1);
    EXPECT_EQ(Line(), u"___ ___!");
    EXPECT_EQ(PlayerStatistics::CurLevels()->GetMessage(0)->finalMessage, u"bad cat!");
    // Still playable: the board is the one of the last good content.
    EXPECT_EQ(LevelController::Instance()->cellsCountOnLevel, 3);
}

}  // namespace
