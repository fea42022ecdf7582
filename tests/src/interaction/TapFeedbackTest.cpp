// The tap feedback components: a press animation at the tap and a second
// one the shared pause later, for every tap; and a node kept under the finger.
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/Camera.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/interaction/ClckAnimHandler.h"
#include "src/interaction/FingerPosUnderMouse.h"

using namespace Engine;
using TAVU::Animations::TweenAppendSequence;

namespace {

// Each group only snaps the node to its own scale, so the scale tells which
// group played last.
constexpr float kPressed = 2;
constexpr float kAfter = 3;

class ClckAnimHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& node = harness.GetScene().CreateObject("Button");
        node.GetRectTransform()->Place({0.5f, 0.5f}, {100, 100}, {});
        node.AddComponent<Image>()->SetRaycastTarget(true);
        animator = node.AddComponent<TweenAppendSequence>();
        animator->controlableByScript = true;
        TweenAppendSequence::AnimationsSimultanious press;
        press.startScale = {kPressed, kPressed, 1};
        TweenAppendSequence::AnimationsSimultanious after;
        after.startScale = {kAfter, kAfter, 1};
        animator->_animationsSequence = {press, after};
        auto* handler = node.AddComponent<ClckAnimHandler>();
        handler->_animator = animator;
        handler->OnClickAnimIndex = 0;
        handler->OnAfterTpIndex = 1;
        harness.StepFrames(1);
    }
    float Scale() const { return animator->GetTransform().LocalScale().x; }
    void Rest() { animator->GetTransform().SetLocalScale({1, 1, 1}); }

    Harness harness{0.01f};
    TweenAppendSequence* animator = nullptr;
};

TEST_F(ClckAnimHandlerTest, ATapPlaysThePressAtOnceAndTheSecondAnimationThePauseLater) {
    EXPECT_FLOAT_EQ(ClckAnimHandler::_waitTime, 0.15f);
    harness.Tap(Harness::CenterOf(animator->GetGameObject()));  // clicks in its second frame
    EXPECT_FLOAT_EQ(Scale(), kPressed);
    harness.AdvanceSeconds(0.13);
    EXPECT_FLOAT_EQ(Scale(), kPressed);
    harness.AdvanceSeconds(0.03);
    EXPECT_FLOAT_EQ(Scale(), kAfter);
}

TEST_F(ClckAnimHandlerTest, OverlappingTapsEachPlayBothAnimations) {
    const Vec2 at = Harness::CenterOf(animator->GetGameObject());
    harness.Tap(at);  // clicks at 0.03
    harness.AdvanceSeconds(0.03);
    harness.Tap(at);  // clicks at 0.08
    EXPECT_FLOAT_EQ(Scale(), kPressed);
    harness.AdvanceSeconds(0.105);  // 0.185: the first after-tap has played
    EXPECT_FLOAT_EQ(Scale(), kAfter);
    Rest();
    harness.AdvanceSeconds(0.03);  // 0.215: not the second one yet
    EXPECT_FLOAT_EQ(Scale(), 1);
    harness.AdvanceSeconds(0.02);  // 0.235: now it has
    EXPECT_FLOAT_EQ(Scale(), kAfter);
    Rest();
    harness.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST(FingerPosUnderMouseTest, TheNodeFollowsThePointerThroughTheMainCamera) {
    struct Case {
        const char* what;
        bool camera;
        Vec2 pointer;
        Vec3 world;
    };
    const Case cases[] = {
        {"no camera: the screen is the world", false, {120, 340}, {120, 340, 0}},
        // Orthographic size 4 over an 800 px tall screen: 100 px per unit.
        {"through an orthographic camera, on its plane", true, {400, 800}, {2, 4, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device::SetScreenSize({400, 800});
        Harness harness;
        if (c.camera) {
            GameObject& eye = harness.GetScene().CreateObject("Camera", nullptr, true);
            eye.GetTransform().SetPosition({0, 0, -10});
            eye.AddComponent<Camera>()->SetOrthographicSize(4);
        }
        GameObject& spark = harness.GetScene().CreateObject("Spark", nullptr, true);
        spark.AddComponent<FingerPosUnderMouse>();
        harness.MoveTo(c.pointer);
        const Vec3 p = spark.GetTransform().Position();
        EXPECT_NEAR(p.x, c.world.x, 1e-3);
        EXPECT_NEAR(p.y, c.world.y, 1e-3);
        EXPECT_NEAR(p.z, c.world.z, 1e-3);
        Device::SetServices(nullptr);
    }
}

}  // namespace
