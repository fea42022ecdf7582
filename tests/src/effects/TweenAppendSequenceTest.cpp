/*
 * Plays the component through harness frames and checks the node's pose, its image colour and the
 * number of active tweens. Make authors a node before it wakes; from then on it plays by itself,
 * unless controlableByScript hands control to PlayAnim and StopAnim. The tweens live in the shared
 * TweenManager::Default(), so the fixture empties it around each test. Many tests step one frame
 * between creation and play, because tweens joined in the creation frame are held by a sequence
 * and behave differently when the component is disabled.
 */
#include "src/effects/TweenAppendSequence.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

using namespace Engine;
using TAVU::Animations::TweenAppendSequence;
using Anim = TweenAppendSequence::Animations;
using Group = TweenAppendSequence::AnimationsSimultanious;
using Types = TweenAppendSequence::AnimTypes;

namespace {

// Linear ease makes midway values easy to work out: half the duration gives half the change. A
// test that needs another ease or loops sets them on the returned record.
Anim Record(Types type, Vec3 to, float duration, float delay) {
    Anim a;
    a.animType = type;
    a.Ease = Ease::Linear;
    a.changeVector = to;
    a.duration = duration;
    a.delay = delay;
    return a;
}
// The vector is the position to end at, not an offset: moving to x 110 from x 10 covers 100 units.
Anim Move(Vec3 to, float duration, float delay = 0) {
    return Record(Types::movement, to, duration, delay);
}
Anim Scale(Vec3 to, float duration, float delay = 0) {
    return Record(Types::scale, to, duration, delay);
}
// A colour record leaves changeVector at zero and carries its two ends in startColor and endColor.
Anim Tint(Color from, Color to, float duration, float delay = 0) {
    Anim a = Record(Types::color, {}, duration, delay);
    a.startColor = from;
    a.endColor = to;
    return a;
}

class TweenAppendSequenceTest : public ::testing::Test {
protected:
    // Tweens left by an earlier test would disturb the ActiveCount comparisons.
    void SetUp() override { TweenManager::Default().KillAll(); }
    // Runs before the harness member is destroyed, so no tween is left to act on a node of a scene
    // that is gone.
    void TearDown() override { TweenManager::Default().KillAll(); }

    // A node with an image and the component, authored before it wakes.
    TweenAppendSequence* Make(const std::function<void(TweenAppendSequence&)>& author,
                              bool plain = false) {
        Scene& s = harness.GetScene();
        s.BeginBuild();
        GameObject& o = s.CreateObject("Node", nullptr, plain);
        // A node has either a rect or a plain transform, and both branches must place it before
        // the component wakes, since a standard position left at zero is taken from the node.
        if (RectTransform* rect = o.GetRectTransform())
            rect->SetAnchoredPosition(kStart);
        else
            o.GetTransform().SetLocalPosition(kStart);
        // Each call overwrites this member, so it refers to the image of the node made last.
        image = o.AddComponent<Image>();
        auto* a = o.AddComponent<TweenAppendSequence>();
        // Must come before EndBuild: the flags and records decide what the component does on
        // waking.
        author(*a);
        s.EndBuild();
        return a;
    }
    // Reads the position from whichever kind of transform the node has; depth is dropped.
    static Vec2 Pos(const TweenAppendSequence* a) {
        if (RectTransform* r = a->GetRectTransform()) return r->AnchoredPosition();
        return a->GetTransform().LocalPosition().XY();
    }
    static float ScaleX(const TweenAppendSequence* a) { return a->GetTransform().LocalScale().x; }

    // Nonzero on both axes, so a restored start cannot be confused with a position of zero.
    static constexpr Vec2 kStart{10, 20};
    Harness harness;
    Image* image = nullptr;
};

// A zero _stdPos or _stdScale means "take it from the node": a node at 10, 20 with scale 1 ends up
// with exactly those values. Nonzero values are kept even though the node stands elsewhere.
TEST_F(TweenAppendSequenceTest, AuthoredStandardPoseIsKeptAndZeroIsCaptured) {
    struct Case {
        const char* name;
        bool plain;
        Vec3 stdPos, stdScale;
        Vec3 wantPos, wantScale;
    };
    const Case cases[] = {
        {"rect, captured", false, {}, {}, {10, 20, 0}, {1, 1, 1}},
        {"rect, authored", false, {1, 2, 3}, {4, 4, 4}, {1, 2, 3}, {4, 4, 4}},
        {"plain, captured", true, {}, {}, {10, 20, 0}, {1, 1, 1}},
        {"plain, authored", true, {5, 6, 0}, {2, 2, 2}, {5, 6, 0}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        TweenAppendSequence* a = Make(
            [&](TweenAppendSequence& t) {
                // Keeps the component from starting its own play, which these pose checks do not
                // want.
                t.controlableByScript = true;
                t._stdPos = c.stdPos;
                t._stdScale = c.stdScale;
            },
            c.plain);
        EXPECT_EQ(a->_stdPos, c.wantPos) << c.name;
        EXPECT_EQ(a->_stdScale, c.wantScale) << c.name;
        EXPECT_EQ(a->IsTransform(), c.plain) << c.name;
    }
}

TEST_F(TweenAppendSequenceTest, ASelfPlayingComponentIgnoresScriptCalls) {
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        // With both flags set, a StopAnim that was obeyed would restore position and scale, so an
        // ignored call can be told from one with nothing to do.
        t.hasMovement = true;
        t.hasScale = true;
        t._animationsSequence = {Group{{Move({100, 0, 0}, 0.1f)}, {3, 3, 3}}};
    });
    harness.AdvanceSeconds(0.5);  // its own play is over
    ASSERT_EQ(Pos(a), Vec2(100, 0));
    // Scale 2 is neither the standard 1 nor the group's start scale 3, so either a reset or a snap
    // would show.
    a->GetTransform().SetLocalScale({2, 2, 2});
    const int before = TweenManager::Default().ActiveCount();
    a->PlayAnim();
    a->PlayAnim(0);
    a->StopAnim();
    EXPECT_EQ(Pos(a), Vec2(100, 0));
    EXPECT_EQ(ScaleX(a), 2);
    EXPECT_EQ(TweenManager::Default().ActiveCount(), before);
}

TEST_F(TweenAppendSequenceTest, ResetRestoresOnlyWhatTheFlagsSay) {
    struct Case {
        bool hasScale, hasMovement;
    };
    // With only hasScale set, for example, the scale goes from 2 back to 1 while the position
    // stays at -5, -5.
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        TweenAppendSequence* a = Make([&](TweenAppendSequence& t) {
            t.controlableByScript = true;
            t.hasScale = c.hasScale;
            t.hasMovement = c.hasMovement;
        });
        // The pose is disturbed by hand and no animation is authored, so the reset is the only
        // thing at work in StopAnim.
        a->GetRectTransform()->SetAnchoredPosition({-5, -5});
        a->GetTransform().SetLocalScale({2, 2, 2});
        a->StopAnim();
        EXPECT_EQ(Pos(a), c.hasMovement ? kStart : Vec2(-5, -5)) << c.hasScale << c.hasMovement;
        EXPECT_EQ(ScaleX(a), c.hasScale ? 1 : 2) << c.hasScale << c.hasMovement;
    }
}

TEST_F(TweenAppendSequenceTest, AColourRecordNeedsARectNode) {
    const Color grey = Color::Grey();
    for (bool plain : {true, false}) {
        TweenAppendSequence* a = Make(
            [](TweenAppendSequence& t) {
                t.controlableByScript = true;
                t._animationsSequence = {
                    Group{{Tint(Color::Red(), Color::Green(), 0.5f, 0.5f)}, {}}};
            },
            plain);
        // Grey is neither end of the tint, so an image that is still grey proves the start colour
        // was not applied either.
        image->SetColor(grey);
        harness.StepFrames(1);
        const int before = TweenManager::Default().ActiveCount();
        a->PlayAnim(0);
        if (plain) {
            EXPECT_EQ(image->GetColor(), grey) << "skipped on a plain node";
            // The unchanged count shows that no tween was built at all, not merely one without
            // visible effect.
            EXPECT_EQ(TweenManager::Default().ActiveCount(), before);
            continue;
        }
        EXPECT_EQ(image->GetColor(), Color::Red()) << "start colour at once, before the delay";
        // Still inside the half second of delay.
        harness.AdvanceSeconds(0.25);
        EXPECT_EQ(image->GetColor(), Color::Red());
        // 1.25 s in all, past the 0.5 s delay and the 0.5 s tint.
        harness.AdvanceSeconds(1);
        EXPECT_EQ(image->GetColor(), Color::Green());
    }
}

// A group's second member is its start scale, 3 here. PlayAnim(0) applies it at once, while
// PlayAnim() without an index leaves the node at its own scale of 1.
TEST_F(TweenAppendSequenceTest, OnlyTheIndexedPlaySnapsTheStartScale) {
    auto author = [](TweenAppendSequence& t) {
        t.controlableByScript = true;
        t._animationsSequence = {Group{{Scale({1, 1, 1}, 1)}, {3, 3, 3}}};
    };
    TweenAppendSequence* indexed = Make(author);
    indexed->PlayAnim(0);
    EXPECT_EQ(indexed->GetTransform().LocalScale(), Vec3(3, 3, 3));

    TweenAppendSequence* all = Make(author);
    all->PlayAnim();
    EXPECT_EQ(all->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

TEST_F(TweenAppendSequenceTest, GroupsStartTogetherAndOnlyTheirDelaysSeparateThem) {
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        t.controlableByScript = true;
        t._animationsSequence = {
            Group{{Move({110, 20, 0}, 1)}, {}},
            Group{{Scale({2, 2, 2}, 1)}, {}},
            Group{{Scale({5, 5, 5}, 1, 0.5f)}, {}},
        };
    });
    // Leaves one move and one scale to play, each a second long.
    a->_animationsSequence.pop_back();
    harness.StepFrames(1);
    a->PlayAnim();
    harness.AdvanceSeconds(0.5);
    // Halfway, x is 10 + 100 * 0.5 = 60 and the scale is 1 + 0.5 = 1.5. If the groups ran one
    // after the other, the scale would still be 1 here.
    EXPECT_NEAR(Pos(a).x, 60, 0.01f);
    EXPECT_NEAR(ScaleX(a), 1.5f, 0.001f);

    TweenAppendSequence* delayed = Make([](TweenAppendSequence& t) {
        t.controlableByScript = true;
        t._animationsSequence = {
            Group{{Move({110, 20, 0}, 1)}, {}},
            Group{{Scale({2, 2, 2}, 1, 0.5f)}, {}},
        };
    });
    harness.StepFrames(1);
    delayed->PlayAnim();
    harness.AdvanceSeconds(0.25);
    // At 0.25 s the move is under way while the scale is still waiting out its 0.5 s delay.
    EXPECT_GT(Pos(delayed).x, 10);
    EXPECT_EQ(ScaleX(delayed), 1);
    harness.AdvanceSeconds(0.5);
    // At 0.75 s the scale has run for 0.25 s of its second, which gives 1.25.
    EXPECT_NEAR(ScaleX(delayed), 1.25f, 0.001f);
}

TEST_F(TweenAppendSequenceTest, TheRecordsEaseAndLoopsReachTheTween) {
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        t.controlableByScript = true;
        Anim in = Move({110, 20, 0}, 1);
        in.Ease = Ease::InQuad;
        Anim yoyo = Scale({3, 3, 3}, 0.5f);
        // Two loops of 0.5 s each: out to scale 3 by 0.5 s, then back to 1 by 1 s, level with the
        // end of the move.
        yoyo.loopsAmoungt = 2;
        yoyo.loopType = LoopType::Yoyo;
        t._animationsSequence = {Group{{in, yoyo}, {}}};
    });
    harness.StepFrames(1);
    a->PlayAnim(0);
    harness.AdvanceSeconds(0.5);
    EXPECT_NEAR(Pos(a).x, 35, 0.01f);  // 10 + 100 * 0.5^2
    EXPECT_NEAR(ScaleX(a), 3, 0.001f);
    harness.AdvanceSeconds(0.5);
    EXPECT_NEAR(ScaleX(a), 1, 0.001f);  // back again on the second loop
}

// StopAnim has to kill the move as well as reset the position, but the tint in the same group
// keeps running.
TEST_F(TweenAppendSequenceTest, StopAnimKillsMovesButNotColours) {
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        t.controlableByScript = true;
        t.hasMovement = true;
        t._animationsSequence = {
            Group{{Move({110, 20, 0}, 1), Tint(Color::Black(), Color::White(), 1)}, {}}};
    });
    harness.StepFrames(1);
    a->PlayAnim(0);
    harness.AdvanceSeconds(0.5);
    const float midway = image->GetColor().r;
    a->StopAnim();
    EXPECT_EQ(Pos(a), kStart);
    // The extra time tells a killed move from one that was only reset: a living tween would carry
    // the node away from its start again.
    harness.AdvanceSeconds(0.25);
    EXPECT_EQ(Pos(a), kStart);
    EXPECT_GT(image->GetColor().r, midway);
}

TEST_F(TweenAppendSequenceTest, DisablingMidwayLeavesTheTweensRunning) {
    // controlableByScript stays unset, so the component starts the move without any call from the
    // test.
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        t.hasMovement = true;
        t._animationsSequence = {Group{{Move({110, 20, 0}, 1)}, {}}};
    });
    EXPECT_EQ(Pos(a), kStart);
    harness.StepFrames(1);  // the enable path builds one frame after creation
    harness.AdvanceSeconds(0.5);
    const float midway = Pos(a).x;
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 110);
    a->SetEnabled(false);
    EXPECT_EQ(Pos(a).x, midway) << "nothing jumps to its end";
    harness.AdvanceSeconds(0.25);
    EXPECT_GT(Pos(a).x, midway);

    // Shown again: the running move is killed and the pose restored at once,
    // and everything plays again from there a frame later.
    a->SetEnabled(true);
    EXPECT_EQ(Pos(a), kStart);
    harness.StepFrames(2);
    // At 100 units a second, x below 15 means that less than 0.05 s of the new move has passed.
    EXPECT_LT(Pos(a).x, 15);
    harness.AdvanceSeconds(1.5);
    EXPECT_EQ(Pos(a).x, 110);
}

TEST_F(TweenAppendSequenceTest, ShowingASelfPlayingNodeRestoresTheWholePose) {
    // The enable path ignores hasScale and hasMovement.
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        // Neither hasScale nor hasMovement is set, yet both parts of the pose are expected back.
        t._animationsSequence = {Group{{Scale({2, 2, 2}, 0.1f)}, {}}};
    });
    harness.AdvanceSeconds(0.5);
    ASSERT_EQ(ScaleX(a), 2);
    a->GetRectTransform()->SetAnchoredPosition({-1, -1});
    // Hiding and showing the whole object goes through the same enable path as SetEnabled on the
    // component.
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(ScaleX(a), 1);
    EXPECT_EQ(Pos(a), kStart);
}

// Whether a tween is completed on disable depends on when it was played. In the creation frame it
// joins the component's sequence and jumps to its end; a frame later it stands alone and stays
// where it is.
TEST_F(TweenAppendSequenceTest, OnlyTweensJoinedInTheCreationFrameAreCompletedOnDisable) {
    struct Case {
        const char* name;
        int framesBeforePlay;
        bool jumpsToEnd;
    };
    const Case cases[] = {
        {"played in the creation frame: held by the sequence", 0, true},
        {"played a frame later: plays on its own", 1, false},
    };
    for (const Case& c : cases) {
        TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
            t.controlableByScript = true;
            t._animationsSequence = {Group{{Move({110, 20, 0}, 1)}, {}}};
        });
        // Zero frames keeps PlayAnim in the frame that created the node.
        harness.StepFrames(c.framesBeforePlay);
        a->PlayAnim(0);
        harness.AdvanceSeconds(0.25);
        a->SetEnabled(false);
        // A quarter of the way the move is near x 35, so exactly 110 can only come from a jump to
        // the end.
        EXPECT_EQ(Pos(a).x == 110, c.jumpsToEnd) << c.name << " at " << Pos(a).x;
    }
}

TEST_F(TweenAppendSequenceTest, AnUnknownGroupIsReportedAndBuildsNothing) {
    TweenAppendSequence* a = Make([](TweenAppendSequence& t) {
        t.controlableByScript = true;
        t.hasMovement = true;
        // The start scale of 2 is there to show, through the final scale of 1, that a rejected
        // index does not snap it.
        t._animationsSequence = {Group{{Move({110, 20, 0}, 1)}, {2, 2, 2}}};
    });
    harness.StepFrames(1);
    // Moves the node off its start, so that the reset made by the failing calls can be seen.
    a->GetRectTransform()->SetAnchoredPosition({0, 0});
    const int before = TweenManager::Default().ActiveCount();
    LogCapture log;
    a->PlayAnim(3);
    a->PlayAnim(-1);
    // One error for an index past the end and one for a negative index.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no animation group"), 2);
    EXPECT_EQ(TweenManager::Default().ActiveCount(), before);
    EXPECT_EQ(Pos(a), kStart) << "the reset still happens";
    EXPECT_EQ(ScaleX(a), 1);
}

}  // namespace
