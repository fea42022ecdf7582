// The pooled effects, the confetti placement and the background switch, on
// a scene of their own with small effect templates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Camera.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "src/effects/BackgroundControll.h"
#include "src/effects/PlacingConfetti.h"
#include "src/effects/VFXController.h"

using namespace Engine;
using TAVU::Visual::PlacingConfetti;
using TAVU::Visual::VFX;
using TAVU::Visual::VFXController;
using TAVU::Visual::VFXTemplate;
using Type = TAVU::Visual::VFXtypes::VFXTypes;

namespace {

// An effect of one particle system, out for `duration` seconds.
Template<VFX> Effect(Type type, float duration) {
    // The builder runs on Instantiate, after Effect has returned, so type and duration are
    // captured by value.
    return Template<VFX>([type, duration](Scene& scene, GameObject* parent) {
        GameObject& node = scene.CreateObject("Effect", parent);
        VFX* vfx = node.AddComponent<VFX>();
        vfx->type = type;
        vfx->duration = duration;
        GameObject& child = scene.CreateObject("Particles", &node);
        ParticleSystem* system = child.AddComponent<ParticleSystem>();
        system->SetLooping(false);
        system->SetEmissionRate(0);
        system->AddBurst(0, 3);
        vfx->PS = {system};
        vfx->paintable = {system};
        return vfx;
    });
}

// Gives each test a fresh scene with one spray already lying in the holder and a controller with
// hair and spray templates. Tests make requests through the controller and then read its pool
// directly.
class VisualEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& s = harness.GetScene();
        s.BeginBuild();
        GameObject& holder = s.CreateObject("Holder");
        // One spray authored in the scene already; templates for hair and spray.
        VFX* placed = Effect(Type::spray, 1).Instantiate(&holder);
        placed->GetGameObject().SetName("Placed");
        GameObject& node = s.CreateObject("Controller", nullptr, true);
        controller = node.AddComponent<VFXController>();
        controller->VFXPullHolder = &holder;
        // Order matters: when the pool must grow, the first entry of a type is the one cloned. The
        // two hair entries differ in duration, 0.5 and 9, so a test can tell which was used.
        controller->VFXs = {{Type::hair, Effect(Type::hair, 0.5f)},
                            {Type::spray, Effect(Type::spray, 1)},
                            {Type::hair, Effect(Type::hair, 9)}};  // a second hair is never used
        controller->DefaultGradient =
            Gradient({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}});
        s.EndBuild();
        harness.StepFrames(1);  // Start pools the placed effect
    }
    // Counts effects of a type whether parked or playing, so a rise means the pool has grown. The
    // ref test comes first, so an empty reference adds 0 and is not dereferenced.
    int Pooled(Type type) const {
        int n = 0;
        for (const auto& ref : controller->vfxPull) n += ref && ref->type == type;
        return n;
    }
    // Parked means all three at once: inactive by its own flag, free for reuse and moved to (0, 0,
    // 10).
    static bool Parked(const VFX& vfx) {
        return !vfx.GetGameObject().ActiveSelf() && !vfx.inUse &&
               vfx.GetTransform().Position() == Vec3(0, 0, 10);
    }

    Harness harness{0.1f};
    VFXController* controller = nullptr;
};

TEST_F(VisualEffectsTest, EffectsPlacedInTheHolderArePooledAndParkedOnTheFirstFrame) {
    // One entry, the placed spray: the three templates put nothing in the pool until a request
    // needs them. ASSERT stops the test here because the next line indexes entry 0.
    ASSERT_EQ(controller->vfxPull.size(), 1u);
    EXPECT_FALSE(controller->vfxPull[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->currentGradient, controller->DefaultGradient);
}

TEST_F(VisualEffectsTest, TwoQuickRequestsPlayTwoEffectsAndParkEachAfterItsDuration) {
    controller->SetVFX(Vec3(100, 200, 0), Type::spray);
    controller->SetVFX(Vec3(300, 400, 0), Type::spray);
    ASSERT_EQ(Pooled(Type::spray), 2);  // the placed one, then a clone
    VFX& first = *controller->vfxPull[0];
    VFX& second = *controller->vfxPull[1];
    for (VFX* v : {&first, &second}) {
        EXPECT_TRUE(v->inUse);
        EXPECT_TRUE(v->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(v->PS[0]->IsPlaying());
    }
    EXPECT_EQ(first.GetTransform().Position(), Vec3(100, 200, 0));
    EXPECT_EQ(second.GetTransform().Position(), Vec3(300, 400, 0));
    // Both sprays last 1 s and were requested with no frame in between, so 1.05 s ends both.
    harness.AdvanceSeconds(1.05);
    EXPECT_TRUE(Parked(first));
    EXPECT_TRUE(Parked(second));
    // Parked effects are reused: no third spray.
    controller->SetVFX(Vec3(0, 0, 0), Type::spray);
    // Still two, and the first entry is busy again: a free effect is taken in pool order before
    // anything is cloned.
    EXPECT_EQ(Pooled(Type::spray), 2);
    EXPECT_TRUE(first.inUse);
}

TEST_F(VisualEffectsTest, ATypeWithEveryEffectInUseGrowsThePoolFromItsFirstTemplate) {
    // No hair is pooled at the start, so each of these calls finds none free and adds one. The
    // pool then holds 1 spray and 3 hair, hence the type check in the loops.
    controller->SetVFX(Vec3(), Type::hair);
    controller->SetVFX(Vec3(), Type::hair);
    controller->SetVFX(Vec3(), Type::hair);
    EXPECT_EQ(Pooled(Type::hair), 3);
    for (const auto& ref : controller->vfxPull) {
        if (ref->type == Type::hair) {
            EXPECT_FLOAT_EQ(ref->duration, 0.5f);
        }
    }
    // Just past the 0.5 s of the first template; an effect from the 9 s one would still be
    // playing.
    harness.AdvanceSeconds(0.55);
    for (const auto& ref : controller->vfxPull) {
        if (ref->type == Type::hair) {
            EXPECT_TRUE(Parked(*ref));
        }
    }
}

TEST_F(VisualEffectsTest, ATypeWithoutATemplateLogsItsNameAndPlaysNothing) {
    LogCapture log;
    controller->SetVFX(Vec3(), Type::coinShower);
    EXPECT_TRUE(log.Has(LogLevel::Error, "VFX Controller doesn`t hold prefab of type: coinShower"));
    // The placed spray is free but of another type: it must neither be borrowed nor joined by a
    // new entry.
    EXPECT_EQ(controller->vfxPull.size(), 1u);
    EXPECT_FALSE(controller->vfxPull[0]->inUse);
}

TEST_F(VisualEffectsTest, APlainColourTintsEveryPooledEffectWithOneOpaqueColour) {
    controller->SetVFX(Vec3(), Type::hair);
    controller->SetColor(Color(0.2f, 0.4f, 0.6f, 0.3f));
    // The colour key keeps its alpha of 0.3, but the evaluated alpha comes from the separate alpha
    // key, which is 1. With one key of each kind, evaluating at 0.7 gives that same colour,
    // opaque.
    const Gradient expected({{Color(0.2f, 0.4f, 0.6f, 0.3f), 0}}, {{1, 0}});
    EXPECT_EQ(controller->currentGradient, expected);
    for (const auto& ref : controller->vfxPull) {
        const ParticleStartColor& start = ref->paintable[0]->StartColor();
        EXPECT_EQ(start.mode, ParticleColorMode::RandomColor);
        EXPECT_EQ(start.gradient, expected);
        EXPECT_EQ(start.gradient.Evaluate(0.7f), Color(0.2f, 0.4f, 0.6f, 1));
    }
}

TEST_F(VisualEffectsTest, ARequestTintsTheEffectsItVisitsWithTheCurrentGradient) {
    controller->SetVFX(Vec3(), Type::spray);  // the placed spray, tinted on the way
    const ParticleStartColor& start = controller->vfxPull[0]->paintable[0]->StartColor();
    EXPECT_EQ(start.mode, ParticleColorMode::RandomColor);
    EXPECT_EQ(start.gradient, controller->DefaultGradient);
}

TEST(PlacingConfettiTest, EmittersStartAtTheScreenEdgesThenMoveOutAndForward) {
    Harness harness;
    // The screen size is static state shared with other tests, so it is put back at the end. The
    // checks in between are EXPECTs, which let the test reach that line even when one fails.
    const Vec2 before = Device::ScreenSize();
    Device::SetScreenSize({1080, 1920});
    Scene& s = harness.GetScene();
    s.BeginBuild();
    GameObject& cameraNode = s.CreateObject("Camera", nullptr, true);
    Camera* camera = cameraNode.AddComponent<Camera>();
    cameraNode.GetTransform().SetPosition(Vec3(540, 960, 0));  // screen points are world points
    camera->SetNearClipPlane(0.3f);
    GameObject& node = s.CreateObject("Confetti", nullptr, true);
    // Kept inactive while it is built, so the placement runs on the SetActive(true) further down,
    // once camera, emitters and offset are set.
    node.SetActive(false);
    GameObject& left = s.CreateObject("Left", &node, true);
    GameObject& right = s.CreateObject("Right", &node, true);
    auto* placing = node.AddComponent<PlacingConfetti>();
    placing->camera = camera;
    placing->left = &left;
    placing->right = &right;
    placing->offset = 20;
    s.EndBuild();

    node.SetActive(true);
    // x is the left edge 0 less the offset of 20, z the near plane 0.3 plus 5. The right emitter
    // goes the other way in x, 1080 plus 20, and sits 110 higher.
    EXPECT_EQ(left.GetTransform().Position(), Vec3(0 - 20, 1536, 0.3f + 5));
    EXPECT_EQ(right.GetTransform().Position(), Vec3(1080 + 20, 1646, 0.3f + 5));
    // Again on every enable, from the screen's edges (not from where they were).
    left.GetTransform().SetPosition(Vec3(7, 7, 7));
    // Switching off and on makes a second enable; were the old position the starting point, the 7s
    // set above would show in the result.
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_EQ(left.GetTransform().Position(), Vec3(-20, 1536, 5.3f));
    Device::SetScreenSize(before);
}

TEST(BackgroundControllTest, SetBGShowsANewPictureAndLeavesTheShownOneAlone) {
    Harness harness;
    Scene& s = harness.GetScene();
    s.BeginBuild();
    GameObject& node = s.CreateObject("Background");
    Image* image = node.AddComponent<Image>();
    auto* background = node.AddComponent<BackgroundControll>();
    background->_background = image;
    s.EndBuild();
    const Sprite* a = AssetStore::Shared().GetSprite("emoji:🌲");
    const Sprite* b = AssetStore::Shared().GetSprite("emoji:🎃");
    background->SetBG(a);
    EXPECT_EQ(image->GetSprite(), a);
    // The red tint is a marker. The sprite would read the same after a repeated set, so the
    // unchanged colour is what shows that the image was left alone.
    image->SetColor(Color(1, 0, 0, 1));
    background->SetBG(a);  // already shown: nothing changes
    EXPECT_EQ(image->GetSprite(), a);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
    background->SetBG(b);
    EXPECT_EQ(image->GetSprite(), b);
    EXPECT_EQ(BackgroundControll::Instance(), background);
}

}  // namespace
