/*
 * Drives a vertical ScrollRect through its public handlers and setters, as an input system would,
 * and checks where the content node ends up. The fixture builds a canvas, scroll view, viewport
 * and content, and each test reads the content's anchored y: 0 shows the top, and larger values
 * show parts further down. Pointer deltas are given in screen pixels while positions are in canvas
 * units, so the canvas scale enters most expected values. Frames run on a fixed time step, which
 * makes coasting and spring-back repeatable. Tests with a table of cases reuse one scene, so each
 * case first sets the size and position it depends on.
 */
#include "engine/scene/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// How far content follows a finger that pulls it `over` units past an end
// of a view `view` units long.
float Pulled(float over, float view) {
    // The stretch grows ever more slowly and stays below one view length however far the pull
    // goes. For over 200 and view 800: 200 * 0.55 / 800 = 0.1375, and (1 - 1 / 1.1375) * 800 is
    // about 96.7 units.
    return (1 - 1 / (over * 0.55f / view + 1)) * view;
}

// A 600 x 800 unit chat view in the middle of a 540 x 960 pixel screen
// (canvas scale 0.5), its viewport stretched over it, and a content node
// hanging from the viewport's top edge, as wide as it.
class ScrollRectTest : public ::testing::Test {
protected:
    // The fixed step must be set before any frame runs: the tests pass 0 to Frame and count on
    // 1/60 s going by each time.
    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        GameObject& canvasNode = scene.CreateObject("Canvas");
        canvas = canvasNode.AddComponent<Canvas>();
        canvas->SetScreenSize({540, 960});
        GameObject& scroll = scene.CreateObject("Scroll", &canvasNode);
        scroll.GetRectTransform()->Place({0.5f, 0.5f}, {600, 800});
        GameObject& viewport = scene.CreateObject("Viewport", &scroll);
        viewport.GetRectTransform()->Stretch();
        GameObject& contentNode = scene.CreateObject("Content", &viewport);
        content = contentNode.GetRectTransform();
        // Both anchors lie on the viewport's top edge and the pivot is the content's own top, so
        // anchored y is exactly how far the content's top sits above the view's. The expected
        // values in every test rest on this.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        content->SetAnchoredPosition({0, 0});
        view = viewport.GetRectTransform();
        sr = scroll.AddComponent<ScrollRect>();
        sr->SetContent(content);
        sr->SetViewport(view);
    }
    // The step is set through a static call and would outlast the fixture, so it goes back to 0
    // for whatever test runs next.
    void TearDown() override { Time::SetFixedStep(0); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0);
    }
    // A fresh pointer keeps the last drag's position and delta out of this one. The potential-drag
    // call comes before the begin call, as it would for a real press that turns into a drag.
    void BeginDrag() {
        pointer = PointerEventData();
        sr->OnInitializePotentialDrag(pointer);
        sr->OnBeginDrag(pointer);
    }
    // Moves delta and position together, so the event stays consistent whichever of the two the
    // handler reads.
    void Drag(Vec2 screenDelta) {
        pointer.delta = screenDelta;
        pointer.position += screenDelta;
        sr->OnDrag(pointer);
    }
    void EndDrag() { sr->OnEndDrag(pointer); }
    float ContentY() const { return content->AnchoredPosition().y; }

    Scene scene;
    Canvas* canvas = nullptr;
    ScrollRect* sr = nullptr;
    RectTransform* content = nullptr;
    RectTransform* view = nullptr;
    PointerEventData pointer;
};

// The value runs from 0 at the bottom to 1 at the top, so content y is (1 - value) * (content
// height - view height). For 0.25 with 2000 units: 0.75 * 1200 = 900.
TEST_F(ScrollRectTest, NormalizedPositionPicksWhatIsShown) {
    struct Case {
        float contentHeight, value;
        float contentY;  // how far the content's top sits above the view's
    };
    const Case cases[] = {
        {2000, 1, 0},     // the top
        {2000, 0, 1200},  // the bottom: 2000 - 800
        {2000, 0.25f, 900},
        // Shorter than the view: against the top whatever is asked.
        {300, 0, 0},
        {300, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contentHeight) + " at " + std::to_string(c.value));
        content->SetSizeDelta({0, c.contentHeight});
        content->SetAnchoredPosition({0, 333});  // anywhere
        sr->SetVerticalNormalizedPosition(c.value);
        EXPECT_NEAR(ContentY(), c.contentY, 1e-3);
        const Rect shown = view->WorldRect(), whole = content->WorldRect();
        // Compares the two top edges in screen pixels, with y up: 900 units at scale 0.5 must show
        // as 450 pixels.
        EXPECT_NEAR(whole.y + whole.height - (shown.y + shown.height),
                    c.contentY * canvas->ScaleFactor(), 1e-3);
        // Content shorter than the view has no scroll range, so the value asked for can't be
        // expected back.
        if (c.contentHeight > 800) {
            EXPECT_NEAR(sr->VerticalNormalizedPosition(), c.value, 1e-4);
        }
        // Nothing moves once it is placed.
        Frames(3);
        EXPECT_NEAR(ContentY(), c.contentY, 1e-3);
    }
}

TEST_F(ScrollRectTest, SettingThePositionLaysOutNewContentFirst) {
    auto* list = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    list->SetChildForceExpandHeight(false);
    content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    // Settles the layout while the list is still empty, so the height known before the bubbles
    // arrive is not the one the test expects.
    scene.UpdateLayout();
    for (int i = 0; i < 10; ++i) {
        GameObject& bubble =
            scene.CreateObject("bubble" + std::to_string(i), &content->GetGameObject());
        bubble.AddComponent<LayoutElement>()->SetPreferredHeight(150);
    }
    // No frame in between: the new bubbles are not laid out yet.
    sr->SetVerticalNormalizedPosition(0);
    // Ten bubbles of 150 make 1500 units, and the bottom position is then 1500 - 800 = 700. A
    // position worked out from the old height would miss it.
    EXPECT_FLOAT_EQ(content->Size().y, 1500);
    EXPECT_NEAR(ContentY(), 700, 1e-3);
    const Rect last = content->GetGameObject().Child(9)->GetRectTransform()->WorldRect();
    EXPECT_NEAR(last.y, view->WorldRect().y, 1e-3);  // the last bubble sits on the view's bottom
}

TEST_F(ScrollRectTest, DragMovesTheContentByTheScreenDeltaOverTheScale) {
    struct Case {
        Vec2 screen;
        float scale;
    };
    // The three drags add up to 150 pixels, which is 300, 150 and 75 units at these scales. All
    // stay inside the 1200 unit range, so no resistance at an end bends the result.
    const Case cases[] = {{{540, 960}, 0.5f}, {{1080, 1920}, 1}, {{2160, 3840}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        canvas->SetScreenSize(c.screen);
        ASSERT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        sr->SetVerticalNormalizedPosition(1);
        // Starts at a value the scroll position never takes here, so a callback that didn't run
        // shows up in the check below.
        Vec2 last{-1, -1};
        const EventToken token = sr->onValueChanged.Subscribe([&last](Vec2 v) { last = v; });
        BeginDrag();
        for (int i = 0; i < 3; ++i) Drag({7, 50});  // sideways movement is ignored
        EXPECT_NEAR(ContentY(), 150 / c.scale, 1e-3);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
        Frames(1);
        EXPECT_NEAR(last.y, sr->VerticalNormalizedPosition(), 1e-5);
        EXPECT_LT(last.y, 1);
        EndDrag();
        // The callback holds a reference to this pass's `last`, so it must go before the pass
        // ends. StopMovement then keeps the release speed out of the next case.
        sr->onValueChanged.Unsubscribe(token);
        sr->StopMovement();
    }
}

TEST_F(ScrollRectTest, PullingPastAnEndStretchesThenReturns) {
    using Movement = ScrollRect::MovementType;
    struct Case {
        const char* name;
        Movement movement;
        float contentHeight, start;  // start: normalized position
        float dragPixels;            // up is positive
        float whileHeld, atRest;     // content y
    };
    // 100 pixels are 200 units at scale 0.5.
    const float pull = Pulled(200, 800);
    const Case cases[] = {
        {"elastic, top pulled down", Movement::Elastic, 2000, 1, -100, -pull, 0},
        {"elastic, bottom pushed up", Movement::Elastic, 2000, 0, 100, 1200 + pull, 1200},
        {"elastic, short content pushed up", Movement::Elastic, 300, 1, 100, pull, 0},
        {"clamped", Movement::Clamped, 2000, 1, -100, 0, 0},
        {"unrestricted", Movement::Unrestricted, 2000, 1, -100, -200, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sr->SetMovementType(c.movement);
        content->SetSizeDelta({0, c.contentHeight});
        sr->SetVerticalNormalizedPosition(c.start);
        Frames(1);
        BeginDrag();
        Drag({0, c.dragPixels / 2});
        Drag({0, c.dragPixels / 2});
        EXPECT_NEAR(ContentY(), c.whileHeld, 1e-2);
        EndDrag();
        // 120 frames are two seconds, time enough for the spring to bring the content back and for
        // the speed to become exactly zero.
        Frames(120);
        EXPECT_NEAR(ContentY(), c.atRest, 1e-2);
        EXPECT_EQ(sr->Velocity(), Vec2());
    }
}

TEST_F(ScrollRectTest, ReleasedContentCoastsAndSlowsToAStop) {
    struct Case {
        bool inertia;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.inertia);
        // The middle of 6000 units is y 2600 out of 5200, and the drag takes it to 2800. That
        // leaves 2400 units to coast through before an end could interfere.
        content->SetSizeDelta({0, 6000});
        sr->SetInertia(c.inertia);
        sr->SetVerticalNormalizedPosition(0.5f);
        Frames(1);
        BeginDrag();
        for (int i = 0; i < 10; ++i) {
            Drag({0, 10});
            // A frame after each drag step gives the movement a duration, from which a speed can
            // be measured.
            Frames(1);
        }
        EndDrag();
        const float released = ContentY();
        if (!c.inertia) {
            EXPECT_EQ(sr->Velocity(), Vec2());
            Frames(30);
            EXPECT_FLOAT_EQ(ContentY(), released);
            continue;
        }
        // It was moving up at close to 20 units a frame.
        EXPECT_GT(sr->Velocity().y, 600);
        // 20 units in 1/60 s is 1200 units a second. The measured speed may lag behind that but
        // must not exceed it.
        EXPECT_LE(sr->Velocity().y, 1200);
        float previousSpeed = sr->Velocity().y, previousY = released;
        int frames = 0;
        // Waits for a speed of exactly 0, so slowing down has to end and not just come close. The
        // frame limit turns an endless coast into a failed check instead of a hang.
        while (sr->Velocity().y != 0 && frames < 1000) {
            Frames(1);
            ++frames;
            EXPECT_LE(sr->Velocity().y, previousSpeed);
            EXPECT_GE(ContentY(), previousY);
            previousSpeed = sr->Velocity().y;
            previousY = ContentY();
        }
        EXPECT_LT(frames, 1000);
        EXPECT_GT(ContentY(), released + 100);
        const float stopped = ContentY();
        Frames(10);
        EXPECT_FLOAT_EQ(ContentY(), stopped);

        // StopMovement halts a coast at once.
        sr->SetVelocity({0, 500});
        Frames(1);
        const float moving = ContentY();
        EXPECT_GT(moving, stopped);
        sr->StopMovement();
        Frames(5);
        EXPECT_FLOAT_EQ(ContentY(), moving);
    }
}

// One unit of wheel moves the content 50 units: from 600, a turn of 1 gives 550. Turns that would
// pass an end stop there, as 1200 + 250 stays 1200, and this is checked with no frame in between,
// so nothing may overshoot first.
TEST_F(ScrollRectTest, WheelScrollsWithinTheEnds) {
    struct Case {
        float start, wheel;
        float contentY;
    };
    const Case cases[] = {
        {1, -2, 100},    // turned towards the user: further down the chat
        {0.5f, 1, 550},  // away: back up
        {1, 3, 0},       // already at the top
        {0, -5, 1200},   // already at the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.wheel));
        sr->SetVerticalNormalizedPosition(c.start);
        PointerEventData wheel;
        wheel.scrollDelta = {0, c.wheel};
        sr->OnScroll(wheel);
        EXPECT_NEAR(ContentY(), c.contentY, 1e-3);
    }
}

}  // namespace
