// Screenshots of the chat states that play rarely reach on their own: a
// long chat at its bottom and scrolled back, the typing indicator, a sticker
// mid-motion and the result screen with its confetti. Not a test; run
//   build/release/tests/src/messenger/chat_shots OUT_DIR
// from the top of a checkout (it reads assets/ and tests/data/).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/scene/ScrollRect.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "src/app/App.h"
#include "src/app/GameScene.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/content/ResultMessageData.h"
#include "src/game/GameManager.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

// One running game with all it needs. Members are destroyed in reverse order, so the scene goes
// before the prefs and the content it was built from.
struct Run {
    ContentSet content;
    std::unique_ptr<Prefs> prefs;
    App::GameScene game;
    // Steps whole frames, rounded to the nearest: 1.85 s is 111 frames, 0.05 s is 3. The 60 has to
    // match the fixed step set in main.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game.scene->Frame(0);
    }
};

// Builds a fresh game on the gameplay window at the given size, or gives null when the content
// does not load. The data folder is emptied first, since the runs share it and a second one would
// otherwise pick up the first one's progress.
std::unique_ptr<Run> Start(const std::string& data, int w, int h) {
    auto run = std::make_unique<Run>();
    std::vector<ContentProblem> problems;
    if (!LoadContent("assets/content", run->content, problems)) return nullptr;
    run->content.MakeResourceRoot();
    std::filesystem::remove_all(data);
    run->prefs = std::make_unique<Prefs>(data + "/prefs.json");
    PlayerStatistics::Reset();
    // The lookup keeps a raw pointer to the Run. It lives on the heap, so its address holds when
    // the unique_ptr is returned, but the lookup is usable only while that Run lives.
    PlayerStatistics::SetUp(run->prefs.get(), [r = run.get()](int id) {
        return r->content.FindLevelsByInstanceID(id);
    });
    Time::Reset();
    // A reply cut short by the end of the previous run left it false.
    MessagerController::shownResult = true;
    run->game = App::BuildGameScene(run->content);
    SetScreenSize(*run->game.scene, w, h);
    run->Seconds(1.6);  // past the first-run tutorial's start
    TAVU::WindowsManager::WindowManager::WindowsManager()->Show(
        TAVU::WindowsManager::Windows::Gameplay, false);
    return run;
}

// Draws the scene as it stands, without advancing time, so the caller picks the moment with
// Seconds first. A failure is reported and returned, not fatal.
bool Shot(Run& run, const std::string& path, int w, int h) {
    std::string error;
    if (!RenderToPng(*run.game.scene, w, h, path, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "screenshots";
    std::filesystem::create_directories(out);
    AssetStore::Shared().SetAssetRoot("assets");
    App::LoadSounds("assets");
    std::string error;
    if (!FontLibrary::EnsureShared(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Frames advance by a fixed step instead of real time, so each shot catches the same moment
    // however slow the rendering is.
    Time::SetFixedStep(1.0f / 60);
    // Gathered with &=, which does not short-circuit: after a failed shot the later ones are still
    // taken, and the exit code is 1.
    bool ok = true;
    // With no pool, emoji links would get no pictures; the lines below carry their emoji as plain
    // characters.
    const std::vector<const Sprite*>* pool = nullptr;
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const std::string data =
            (std::filesystem::temp_directory_path() / "wordchat-chat-shots").string();
        {
            auto run = Start(data, w, h);
            if (!run) return 1;
            MessagerController& chat = *MessagerController::Instance();
            const char16_t* lines[] = {
                u"Are you free on Saturday?",
                u"We could try the new cafe near the station, they do a lunch menu",
                u"Or the park if the weather holds 🌞", u"Let me know!"};
            const char16_t* replies[] = {u"Saturday works", u"Cafe sounds great, see you at noon 😋",
                                         u"ok"};
            for (int round = 0; round < 4; ++round) {
                chat.SendAnswer({lines[round % 4], lines[(round + 1) % 4]}, nullptr, pool, true);
                run->Seconds(2);
                chat.SendReply(replies[round % 3], pool);
                run->Seconds(1.3);
            }
            run->Seconds(2);
            ok &= Shot(*run, out + "/chat-long-bottom-" + size + ".png", w, h);
            // 0 is the bottom of the chat, so this is a little over halfway back up.
            chat._scroll->SetVerticalNormalizedPosition(0.55f);
            run->Seconds(0.1);
            ok &= Shot(*run, out + "/chat-long-back-" + size + ".png", w, h);
            chat._scroll->SetVerticalNormalizedPosition(0);
            chat.SendAnswer({u"typing..."}, nullptr, pool, true);
            // Long enough for the typing indicator to show, too short for the line itself to
            // arrive.
            run->Seconds(1.1);
            ok &= Shot(*run, out + "/chat-typing-" + size + ".png", w, h);
            chat.SendReply(u"me too", pool);
            run->Seconds(0.5);
            ok &= Shot(*run, out + "/chat-player-typing-" + size + ".png", w, h);
        }
        {
            auto run = Start(data, w, h);
            if (!run) return 1;
            // Skip to the conversation's last message and past it.
            const int conversation = PlayerStatistics::CurCategorieInSequence();
            // The number of messages in a conversation varies, so skip until the sequence moves on
            // to another one.
            while (PlayerStatistics::CurCategorieInSequence() == conversation) {
                GameManager::Instance()->SkipLevel();
                run->Seconds(0.05);
            }
            // The sticker is on screen by now and the result screen is still to come; the further
            // 1.3 s below brings up the card and confetti.
            run->Seconds(1.9);
            ok &= Shot(*run, out + "/result-sticker-" + size + ".png", w, h);
            run->Seconds(1.3);
            ok &= Shot(*run, out + "/result-confetti-" + size + ".png", w, h);
            TAVU::WindowsManager::WindowManager::WindowsManager()->Show(
                TAVU::WindowsManager::Windows::Gameplay, false);
            ResultMessageData heart;
            heart.stiker = Stickers::Heart;
            heart.winMessage = u"Love you, sweetie ❤️";
            // Passed by pointer: the record stays in scope until after the shot, through the delay
            // before the sticker appears.
            MessagerController::Instance()->SendResult(&heart);
            run->Seconds(1.85);
            ok &= Shot(*run, out + "/chat-sticker-mid-" + size + ".png", w, h);
        }
        PlayerStatistics::Reset();
        std::filesystem::remove_all(data);
    }
    return ok ? 0 : 1;
}
