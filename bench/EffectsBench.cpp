// Frames of the real game scene while every pooled effect and the result
// confetti play at once (the busiest the effects get): the simulation alone,
// and the simulation with a software render at 540x960, beside the idle
// frame rendered.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Time.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ParticleSystem.h"
#include "src/app/App.h"
#include "src/app/GameScene.h"
#include "src/content/ContentCheck.h"
#include "src/content/ContentSet.h"
#include "src/effects/VFXController.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"

using Type = TAVU::Visual::VFXtypes::VFXTypes;

namespace {

struct EffectsScene {
    ContentSet content;
    std::unique_ptr<Engine::Prefs> prefs;
    App::GameScene game;
    TAVU::Visual::VFXController* effects = nullptr;

    EffectsScene() {
        // The sound output first, so that it outlives this scene at exit:
        // destroying the scene takes its playing sounds off the mixer.
        Engine::AudioOutput::Mixer();
        const std::string assets = std::string(WORDCHAT_SOURCE_DIR) + "/assets";
        std::vector<ContentProblem> problems;
        LoadCheckedContent(assets + "/content", content, problems);
        content.MakeResourceRoot();
        Engine::AssetStore::Shared().SetAssetRoot(assets);
        App::LoadSounds(assets);
        std::string error;
        Engine::FontLibrary::EnsureShared(error);
        const auto dir = std::filesystem::temp_directory_path() / "wordchat-bench-effects";
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Engine::Prefs>((dir / "prefs.json").string());
        TAVU::PlayerStats::PlayerStatistics::SetUp(
            prefs.get(), [this](int id) { return content.FindLevelsByInstanceID(id); });
        Engine::Time::SetFixedStep(1.0f / 60.0f);
        game = App::BuildGameScene(content);
        Engine::SetScreenSize(*game.scene, 540, 960);
        for (int i = 0; i < 30; ++i) game.scene->Frame(0);
        effects = game.scene->FindObjectOfType<TAVU::Visual::VFXController>();
    }
    // Everything playing again: each type once, and the result confetti.
    void PlayAll() {
        const Type types[] = {Type::hair, Type::spray, Type::plusOne, Type::coinShower,
                              Type::flyingCoins};
        for (int i = 0; i < 5; ++i)
            effects->SetVFX(Engine::Vec3(100.0f + 80 * i, 500, 0), types[i]);
        game.manager->GoToResult(true);
    }
    int Particles() const {
        int n = 0;
        for (auto* s : game.scene->FindObjectsOfType<Engine::ParticleSystem>())
            n += s->ParticleCount();
        return n;
    }
};

EffectsScene& Shared() {
    static EffectsScene scene;
    return scene;
}

// The same scene with nothing playing, for comparison (runs first).
void BM_IdleFrameRendered(benchmark::State& state) {
    EffectsScene& s = Shared();
    Engine::OffscreenTarget target(540, 960);
    for (auto _ : state) {
        s.game.scene->Frame(0);
        target.Render(*s.game.scene);
    }
}
BENCHMARK(BM_IdleFrameRendered)->Unit(benchmark::kMillisecond);

void BM_EffectsFrame(benchmark::State& state) {
    EffectsScene& s = Shared();
    int frame = 0, particles = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) s.PlayAll();
        s.game.scene->Frame(0);
        particles = std::max(particles, s.Particles());
    }
    state.counters["particles_max"] = particles;
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

void BM_EffectsFrameRendered(benchmark::State& state) {
    EffectsScene& s = Shared();
    Engine::OffscreenTarget target(540, 960);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) s.PlayAll();
        s.game.scene->Frame(0);
        target.Render(*s.game.scene);
    }
}
BENCHMARK(BM_EffectsFrameRendered)->Unit(benchmark::kMillisecond);

}  // namespace
