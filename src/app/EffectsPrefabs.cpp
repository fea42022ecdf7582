/*
 * Builds particle effects as deferred recipes and wires them, with sound, analytics, the camera
 * and the theme backgrounds, into a scene under construction. BuildEffects is the entry point: it
 * adds components to the game node, looks up nodes the scene builder has already made, and hands
 * the effect templates to the VFXController. Each template creates a VFX node when run, and its
 * recipe adds the particle systems and lists them in PS and paintable. The confetti bypasses that
 * pool and lives under the result window's holder, so the holder must be set before BuildEffects
 * is called.
 */
#include "src/app/EffectsPrefabs.h"

#include <cstddef>

#include "engine/device/Camera.h"
#include "engine/device/Device.h"
#include "engine/device/FollowScreenCentre.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "src/analytics/AdsEvents.h"
#include "src/analytics/Analytics.h"
#include "src/analytics/LvlEvents.h"
#include "src/analytics/SDKInit.h"
#include "src/app/Authoring.h"
#include "src/app/Theme.h"
#include "src/effects/BackgroundControll.h"
#include "src/effects/PlacingConfetti.h"
#include "src/effects/SoundManager.h"
#include "src/feedback/GameSounds.h"
#include "src/feedback/MuteButton.h"
#include "src/feedback/Sounds.h"
#include "src/feedback/ThemeBackground.h"
#include "src/game/GameManager.h"
#include "src/screens/Window_Result.h"

using namespace Engine;
using App::Authoring::Picture;
using TAVU::Visual::VFX;
using TAVU::Visual::VFXController;
using TAVU::Visual::VFXTemplate;
using TAVU::Visual::VFXtypes;
using Type = TAVU::Visual::VFXtypes::VFXTypes;

namespace App {

namespace {

// Fully there, then gone over the last part of the life.
Gradient FadeOut(float holdUntil = 0.6f) {
    // Only alpha changes; the single white key leaves the particle's colour alone. With the
    // default 0.6, a particle living 1.0 s stays opaque for 0.6 s and fades during the last 0.4 s.
    return Gradient({{Color::White(), 0}}, {{1, 0}, {1, holdUntil}, {0, 1}});
}

// Gold particles that keep their own colour.
constexpr Color kGold = Color(1, 1, 1, 1);

// One particle system on its own child of an effect. Distances are canvas
// units of the reference resolution (the canvas scales them).
ParticleSystem& System(Scene& scene, GameObject& parent, const char* name) {
    // Sets the shared defaults and emits nothing yet: looping is off and the rate is zero, so a
    // caller must add a burst or a rate for particles to appear. Setters called later on the
    // returned system replace these defaults, as the coins do with a longer hold before fading.
    GameObject& node = scene.CreateObject(name, &parent);
    node.GetRectTransform()->SetSizeDelta({0, 0});
    ParticleSystem* system = node.AddComponent<ParticleSystem>();
    system->SetScaleWithHierarchy(true);
    system->SetLooping(false);
    system->SetEmissionRate(0);
    system->SetColorOverLifetime(FadeOut());
    return *system;
}

// Small glints around an effect, tinted by the current colours.
ParticleSystem& Sparks(Scene& scene, GameObject& parent, int count, float speed, float duration) {
    // The start speed ranges from half of the given speed up to all of it, so 380 gives 190 to
    // 380. A count of 0 leaves the burst empty, and the caller then has to set an emission rate,
    // as the coin shower does.
    ParticleSystem& s = System(scene, parent, "Sparks");
    s.SetParticleSprite(Picture("image:images/fx_spark.png"));
    s.SetDuration(duration);
    s.AddBurst(0, count);
    s.SetStartSpeed({speed * 0.5f, speed});
    s.SetSpread(360);
    s.SetDrag(3);
    s.SetStartSize({26, 48});
    s.SetSizeOverLifetime(1, 0.3f);
    s.SetStartLifetime({0.4f, 0.8f});
    return s;
}

using Recipe = std::function<void(Scene&, GameObject&, VFX&)>;

// Nothing is built here; the returned template holds a lambda that builds a fresh node under the
// given parent each time it runs. The lambda captures the name as a bare pointer, so the text must
// outlive the template. String literals, as used in EffectTemplates, do.
Template<VFX> EffectTemplate(Type type, const char* name, float duration, Recipe build) {
    return Template<VFX>([type, name, duration, build](Scene& scene, GameObject* parent) {
        GameObject& node = scene.CreateObject(name, parent);
        node.GetRectTransform()->SetSizeDelta({0, 0});
        VFX* vfx = node.AddComponent<VFX>();
        vfx->type = type;
        vfx->duration = duration;
        vfx->VFXI = &node;
        // The recipe runs once the node carries its VFX component, and it has to fill PS and
        // paintable, which are not set anywhere else here.
        build(scene, node, *vfx);
        return vfx;
    });
}

// hair: curly strands blown out in every direction, drifting down.
void BuildHair(Scene& scene, GameObject& node, VFX& vfx) {
    ParticleSystem& strands = System(scene, node, "Strands");
    strands.SetParticleSprite(Picture("image:images/fx_strand.png"));
    strands.SetDuration(1.3f);
    strands.AddBurst(0, 16);
    strands.SetStartSpeed({260, 640});
    strands.SetSpread(360);
    strands.SetDrag(2.2f);
    strands.SetGravity({0, -320});
    strands.SetStartSize({70, 110});
    strands.SetAspect(0.25f);
    strands.SetAlignToVelocity(true);
    strands.SetAngularVelocity({-120, 120});
    strands.SetStartLifetime({0.9f, 1.3f});
    ParticleSystem& sparks = Sparks(scene, node, 8, 380, 0.8f);
    // PS lists each system of the effect, while paintable lists those that may take the current
    // colours. A system added to this recipe has to be entered here as well.
    vfx.PS = {&strands, &sparks};
    vfx.paintable = {&strands, &sparks};
}

// spray: a fountain of fine droplets falling back.
void BuildSpray(Scene& scene, GameObject& node, VFX& vfx) {
    ParticleSystem& drops = System(scene, node, "Droplets");
    drops.SetParticleSprite(Picture("image:images/fx_droplet.png"));
    drops.SetDuration(0.35f);
    // The burst gives the splash its sudden start and the rate keeps it flowing: 30 at once plus
    // 90 per second over 0.35 s makes about 61 droplets.
    drops.AddBurst(0, 30);
    drops.SetEmissionRate(90);
    drops.SetStartSpeed({700, 1300});
    drops.SetDirection(90);
    drops.SetSpread(55);
    drops.SetGravity({0, -2600});
    drops.SetStartSize({12, 28});
    drops.SetSizeOverLifetime(1, 0.45f);
    drops.SetStartLifetime({0.55f, 0.9f});
    drops.SetColorOverLifetime(FadeOut(0.75f));
    vfx.PS = {&drops};
    vfx.paintable = {&drops};
}

// plusOne: a "+1" that rises and fades in a ring of glints.
void BuildPlusOne(Scene& scene, GameObject& node, VFX& vfx) {
    ParticleSystem& label = System(scene, node, "PlusOne");
    label.SetParticleSprite(Picture("image:images/fx_plus_one.png"));
    label.SetDuration(1);
    label.AddBurst(0, 1);
    label.SetStartSpeed(260);
    label.SetDirection(90);
    // No spread and a single speed make the label rise straight up the same way each time.
    label.SetSpread(0);
    label.SetDrag(1.4f);
    label.SetStartSize(150);
    label.SetAspect(112.0f / 72.0f);
    label.SetSizeOverLifetime(0.7f, 1.15f);
    label.SetStartLifetime(1.0f);
    label.SetColorOverLifetime(FadeOut(0.55f));
    ParticleSystem& sparks = Sparks(scene, node, 10, 340, 0.7f);
    vfx.PS = {&label, &sparks};
    vfx.paintable = {&label, &sparks};
}

// coinShower: gold coins raining down over a wide strip.
void BuildCoinShower(Scene& scene, GameObject& node, VFX& vfx) {
    ParticleSystem& coins = System(scene, node, "Coins");
    coins.SetParticleSprite(Picture("image:images/fx_coin.png"));
    coins.SetStartColor(kGold);
    coins.SetDuration(0.8f);
    // 8 coins at once, then 36 per second for 0.8 s, come to about 37 coins.
    coins.AddBurst(0, 8);
    coins.SetEmissionRate(36);
    coins.SetEmitterSize({760, 20});
    coins.SetStartSpeed({120, 320});
    coins.SetDirection(270);
    coins.SetSpread(20);
    coins.SetGravity({0, -1500});
    coins.SetStartSize({56, 84});
    coins.SetStartRotation({0, 360});
    coins.SetAngularVelocity({-240, 240});
    coins.SetStartLifetime({1.0f, 1.4f});
    coins.SetColorOverLifetime(FadeOut(0.8f));
    // Passes 0 for the burst because these glints should fall along with the coins; the rate below
    // yields about 19 of them over 0.8 s.
    ParticleSystem& sparks = Sparks(scene, node, 0, 120, 0.8f);
    sparks.SetEmissionRate(24);
    sparks.SetEmitterSize({760, 60});
    sparks.SetGravity({0, -500});
    vfx.PS = {&coins, &sparks};
    // The coins are in PS but left out of paintable, so that they stay gold while the sparks are
    // tinted.
    vfx.paintable = {&sparks};
}

// flyingCoins: coins bursting up and out from one point, then falling.
void BuildFlyingCoins(Scene& scene, GameObject& node, VFX& vfx) {
    ParticleSystem& coins = System(scene, node, "Coins");
    coins.SetParticleSprite(Picture("image:images/fx_coin.png"));
    coins.SetStartColor(kGold);
    coins.SetDuration(0.3f);
    coins.AddBurst(0, 14);
    coins.SetStartSpeed({650, 1150});
    coins.SetDirection(90);
    coins.SetSpread(110);
    coins.SetGravity({0, -2000});
    coins.SetStartSize({52, 76});
    coins.SetStartRotation({0, 360});
    coins.SetAngularVelocity({-360, 360});
    coins.SetStartLifetime({1.0f, 1.4f});
    coins.SetColorOverLifetime(FadeOut(0.8f));
    ParticleSystem& sparks = Sparks(scene, node, 12, 520, 0.6f);
    vfx.PS = {&coins, &sparks};
    vfx.paintable = {&sparks};
}

// One confetti cannon at a screen edge, shooting up and inwards.
ParticleSystem& ConfettiEmitter(Scene& scene, GameObject& parent, const char* name,
                                float direction) {
    // Set up apart from System because confetti has no VFX component: it plays on awake and picks
    // random colours from the default gradient. One cannon releases 70 pieces at once and 45 per
    // second for 1.1 s, about 120 in total.
    GameObject& node = scene.CreateObject(name, &parent);
    node.GetRectTransform()->SetSizeDelta({0, 0});
    ParticleSystem* s = node.AddComponent<ParticleSystem>();
    s->SetScaleWithHierarchy(true);
    s->SetParticleSprite(Picture("image:images/fx_ribbon.png"));
    s->SetLooping(false);
    s->SetDuration(1.1f);
    s->AddBurst(0, 70);
    s->SetEmissionRate(45);
    s->SetStartSpeed({1100, 2300});
    s->SetDirection(direction);
    s->SetSpread(36);
    s->SetDrag(1.6f);
    s->SetGravity({0, -1500});
    s->SetStartSize({26, 44});
    s->SetAspect(0.5f);
    s->SetStartRotation({0, 360});
    s->SetAngularVelocity({-600, 600});
    s->SetStartLifetime({2.4f, 3.2f});
    s->SetStartColorRandom(DefaultEffectGradient());
    s->SetColorOverLifetime(FadeOut(0.8f));
    s->SetPlayOnAwake(true);
    return *s;
}

void BuildMuteControl(Scene& scene, GameObject& header) {
    GameObject& node = scene.CreateObject("Mute", &header);
    // Measured from the header's right edge like the skip control, which is 200 wide and inset by
    // 32. 32 + 200 leaves a gap of 16 before this offset of 248, so changing either control's size
    // means changing this number too.
    node.GetRectTransform()->Place({1, 0.5f}, {96, 96}, {-248, 0});
    Image* back = node.AddComponent<Image>();
    back->SetSprite(AssetStore::Shared().GetSprite("image:images/circle.png"));
    back->SetColor(Theme::kBackground);
    node.AddComponent<Button>();
    GameObject& labelNode = scene.CreateObject("Label", &node);
    labelNode.GetRectTransform()->Stretch();
    Text* label = labelNode.AddComponent<Text>();
    label->SetFontSize(Theme::kSmallFont + 8);
    label->SetAlignment(TextAlignment::MiddleCenter);
    // The label covers the whole button, so it must not catch taps itself.
    label->SetRaycastTarget(false);
    label->SetColor(Theme::kHeaderText);
    auto* mute = node.AddComponent<Feedback::MuteButton>();
    mute->_label = label;
}

}  // namespace

// Fixed mode does not blend: 0.3 lies past the first key at 0.25 and before 0.5, so it gives the
// second colour. Alpha stays 1 throughout, as fading is left to FadeOut.
Gradient DefaultEffectGradient() {
    // Fixed keys: each colour holds up to its time, a quarter each.
    return Gradient({{Color::Rgb(0xFF6B9E), 0.25f},
                     {Color::Rgb(0xFFC94D), 0.5f},
                     {Color::Rgb(0x5AB4FF), 0.75f},
                     {Color::Rgb(0x5AD89A), 1}},
                    {{1, 0}}, GradientMode::Fixed);
}

std::vector<VFXTemplate> EffectTemplates() {
    // The type appears twice in each row, as the entry's key and as the value stored on the VFX,
    // and the two must agree. The burst-only effects are given slightly more time than their
    // longest particle: 1.4 s for hair strands that live up to 1.3 s.
    return {{Type::hair, EffectTemplate(Type::hair, "VFX_hair", 1.4f, BuildHair)},
            {Type::spray, EffectTemplate(Type::spray, "VFX_spray", 1.2f, BuildSpray)},
            {Type::plusOne, EffectTemplate(Type::plusOne, "VFX_plusOne", 1.1f, BuildPlusOne)},
            {Type::coinShower,
             EffectTemplate(Type::coinShower, "VFX_coinShower", 2.0f, BuildCoinShower)},
            {Type::flyingCoins,
             EffectTemplate(Type::flyingCoins, "VFX_flyingCoins", 1.5f, BuildFlyingCoins)}};
}

// Animals doubles as the fallback: its case breaks out to the last return, which also serves a
// value without a case, so the cast in BuildEffects still gets a picture.
const Sprite* ThemeBackgroundSprite(LevelCategories category) {
    switch (category) {
        case LevelCategories::camping:
            return Picture("image:images/bg_camping.png");
        case LevelCategories::halloween:
            return Picture("image:images/bg_halloween.png");
        case LevelCategories::animals:
            break;
    }
    return Picture("image:images/bg_animals.png");
}

void BuildEffects(Scene& scene, GameObject& game, GameObject& canvas,
                  TAVU::WindowsManager::Window_Result& result) {
    // Analytics listen from creation on, before the first level start.
    auto* levels = game.AddComponent<TAVU::Analytics::LvlEvents>();
    // The listener gets the addresses of GameManager's own members, not copies.
    levels->levelStarted = &GameManager::LevelStarted;
    levels->levelFinished = &GameManager::LevelFinished;
    game.AddComponent<TAVU::Analytics::Analytics>();
    game.AddComponent<Assets::Code::Tavu::SDKInit>();
    game.AddComponent<AdsEvents>();

    // Sound: the manager keeps its clones as children of its own node.
    GameObject& sound = scene.CreateObject("SoundManager", nullptr, true);
    SoundManager* manager = sound.AddComponent<SoundManager>();
    manager->audioSources = Feedback::SoundTemplates();
    game.AddComponent<Feedback::GameSounds>();
    if (GameObject* header = scene.Find("Canvas/Gameplay/Header")) BuildMuteControl(scene, *header);

    GameObject& cameraNode = scene.CreateObject("Main Camera", nullptr, true);
    Camera* camera = cameraNode.AddComponent<Camera>();
    cameraNode.AddComponent<FollowScreenCentre>();

    // The background shows the picture of the conversation's theme.
    if (GameObject* backgroundNode = scene.Find("Canvas/Background")) {
        // Without the node or its Image, the two background components are not added either.
        if (Image* image = backgroundNode->GetComponent<Image>()) {
            // White replaces the flat background colour the panel was created with, so the picture
            // shows in its own colours.
            image->SetColor(Color::White());
            image->SetSprite(ThemeBackgroundSprite(LevelCategories::animals));
            game.AddComponent<BackgroundControll>()->_background = image;
            auto* theme = game.AddComponent<Feedback::ThemeBackground>();
            for (std::size_t i = 0; i < theme->backgrounds.size(); ++i)
                theme->backgrounds[i] = ThemeBackgroundSprite(static_cast<LevelCategories>(i));
        }
    }

    // Pooled effects, drawn over the whole screen.
    GameObject& holder = scene.CreateObject("Effects", &canvas);
    holder.GetRectTransform()->Stretch();
    VFXController* effects = game.AddComponent<VFXController>();
    // The holder joins the canvas after the screens and tutorial overlays, which puts the effects
    // above them. Inserting it earlier would change what covers what.
    effects->VFXPullHolder = &holder;
    effects->VFXs = EffectTemplates();
    effects->DefaultGradient = DefaultEffectGradient();

    // The result screen's confetti: two cannons at the screen's edges.
    if (GameObject* layer = result.WindowHolder()) {
        // The layer is still inactive at this point, so the confetti stays hidden until the result
        // window is shown.
        GameObject& confetti = scene.CreateObject("Confetti", layer);
        confetti.GetRectTransform()->Stretch();
        auto* placing = confetti.AddComponent<TAVU::Visual::PlacingConfetti>();
        placing->camera = camera;
        placing->left = &ConfettiEmitter(scene, confetti, "Left", 38).GetGameObject();
        // 142 is 180 - 38, the mirror image of the left cannon's direction, so both shoot inwards
        // at the same slope. Change the two together.
        placing->right = &ConfettiEmitter(scene, confetti, "Right", 142).GetGameObject();
        placing->offset = 12;
        confetti.AddComponent<Feedback::PlaySoundOnEnable>()->clip = Feedback::Sounds::Confetti;
        // BuildGameScene reads this afterwards to move the confetti behind the result card.
        result._confetti = &confetti;
    }
}

}  // namespace App
