// Writes a screenshot of each pooled effect type mid-play, and of the result
// screen's confetti, on the real game scene with the shipped content (the
// game itself asks for no pooled effect, so this is where to look at them).
// Run through tools/effect-screenshots.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "src/app/App.h"
#include "src/app/GameScene.h"
#include "src/content/ContentCheck.h"
#include "src/content/ContentSet.h"
#include "src/effects/VFXController.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"

using TAVU::Visual::VFXController;
using TAVU::Visual::VFXtypes;

// Loads the content, sounds and fonts, builds one game scene and steps it by hand. That scene
// serves every picture, so each shot starts from the state the one before left. The exit code is 2
// for wrong arguments, 1 for a failed load or picture, and 0 when every picture was written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: effect-shots ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    const std::string assets = argv[1], out = argv[2];
    constexpr int kWidth = 540, kHeight = 960;
    ContentSet content;
    std::vector<ContentProblem> problems;
    if (!LoadCheckedContent(assets + "/content", content, problems)) {
        std::fprintf(stderr, "effect-shots: cannot load %s/content\n", assets.c_str());
        return 1;
    }
    content.MakeResourceRoot();
    Engine::AssetStore::Shared().SetAssetRoot(assets);
    App::LoadSounds(assets);
    std::string error;
    if (!Engine::FontLibrary::EnsureShared(error)) {
        std::fprintf(stderr, "effect-shots: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "wordchat-effect-shots";
    // Progress saved by an earlier run would change what the scene opens with, so each run starts
    // from an empty directory.
    std::filesystem::remove_all(data);
    Engine::Prefs prefs((data / "prefs.json").string());
    // The progress code gets a pointer to prefs and a lambda that refers to content. Both are
    // declared before game, so they are destroyed after it.
    TAVU::PlayerStats::PlayerStatistics::SetUp(
        &prefs, [&](int id) { return content.FindLevelsByInstanceID(id); });
    // A fixed step ties game time to the number of frames, so a picture shows the same moment
    // however slowly the machine draws.
    Engine::Time::SetFixedStep(1.0f / 60.0f);
    App::GameScene game = App::BuildGameScene(content);
    Engine::Scene& scene = *game.scene;
    Engine::SetScreenSize(scene, kWidth, kHeight);
    auto run = [&](double seconds) {
        // The count is cut to whole frames: 1.6 s gives 96, while 0.35f is a little under 0.35 as
        // a double and gives 20, not 21.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) scene.Frame(0);
    };
    // Reports a failure and returns false instead of ending the program, so the remaining pictures
    // are still tried.
    auto shoot = [&](const std::string& name) {
        const std::string path = out + "/" + name + ".png";
        if (!Engine::RenderToPng(scene, kWidth, kHeight, path, error)) {
            std::fprintf(stderr, "effect-shots: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    };
    // The tutorial opens 1.5 s into a first run. Closing it sooner would let it open later, over
    // the effects.
    run(1.6);
    // Gameplay alone: the first-run tutorial overlay closed.
    if (auto* windows = TAVU::WindowsManager::WindowManager::WindowsManager())
        windows->Show(TAVU::WindowsManager::Windows::Gameplay, false);

    VFXController* effects = scene.FindObjectOfType<VFXController>();
    if (!effects) return 1;
    struct Shot {
        VFXtypes::VFXTypes type;
        float x, y, seconds;  // where (screen pixels, y up) and how long into it
    };
    const Shot shots[] = {{VFXtypes::VFXTypes::hair, 270, 560, 0.35f},
                          {VFXtypes::VFXTypes::spray, 270, 380, 0.3f},
                          {VFXtypes::VFXTypes::plusOne, 270, 480, 0.35f},
                          {VFXtypes::VFXTypes::coinShower, 270, 860, 0.6f},
                          {VFXtypes::VFXTypes::flyingCoins, 270, 380, 0.3f}};
    bool ok = true;
    for (const Shot& shot : shots) {
        effects->SetVFX(Engine::Vec3(shot.x, shot.y, 0), shot.type);
        run(shot.seconds);
        // shoot stands before ok in the condition; the other way round, one failure would skip all
        // later pictures.
        ok = shoot("fx-" + VFXtypes::Name(shot.type)) && ok;
        // Another 150 frames give this effect time to fade before the next one starts.
        run(2.5);
    }
    // The result screen comes last because the effects above are to be seen over the gameplay.
    game.manager->GoToResult(true);
    run(0.7);
    ok = shoot("result-confetti") && ok;
    return ok ? 0 : 1;
}
