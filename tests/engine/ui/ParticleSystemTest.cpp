/*
 * Runs a particle emitter frame by frame with a fixed time step and checks births, movement,
 * colours and deaths against exact counts and positions. Particles come either from Play, which
 * emits by rate and bursts as frames pass, or from Emit, which makes them on the spot. The fixture
 * starts from an emitter that produces nothing, and each test switches on just what it measures.
 * Much of the care goes into step boundaries, where summed float times may land on either side of
 * the exact value. Random choices follow a fixed seed, so a run can be repeated.
 */
#include "engine/ui/ParticleSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// An emitter 100 units right of the middle of a 540 x 960 canvas at scale
// 0.5: world position (320, 480). Frames are 0.1 s unless a test says.
class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // Static state that TearDown resets to 0. The parameterised tests replace this step with
        // their own before they play.
        Time::SetFixedStep(0.1f);
        Time::Reset();
        GameObject& canvas = _scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>()->SetScreenSize({540, 960});
        _node = &_scene.CreateObject("Confetti", &canvas);
        // The offset of 100 counts in canvas units and is scaled by 0.5: 540 / 2 + 50 = 320
        // across, 960 / 2 = 480 up.
        _node->GetRectTransform()->Place({0.5f, 0.5f}, {10, 10}, {100, 0});
        _system = _node->AddComponent<ParticleSystem>();
        _system->SetSeed(1);
        _system->SetEmissionRate(0);
        _system->SetLooping(false);
        _system->SetDuration(1);
        // Longer than the tests with default lifetime run, so their counts are sums of births with
        // no deaths mixed in.
        _system->SetStartLifetime(10);
        _system->SetStartSpeed(0);
    }
    void TearDown() override { Time::SetFixedStep(0); }

    // The time each frame covers comes from Time::SetFixedStep, so a test that changes the step
    // changes what n frames mean.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _scene.Frame(0);
    }

    Scene _scene;
    GameObject* _node = nullptr;
    ParticleSystem* _system = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtTheNodesWorldPosition) {
    _system->AddBurst(0, 1);
    _system->Play();
    Frames(1);
    ASSERT_EQ(_system->ParticleCount(), 1);
    EXPECT_FLOAT_EQ(_system->Particles()[0].position.x, 320);
    EXPECT_FLOAT_EQ(_system->Particles()[0].position.y, 480);
}

struct BurstCase {
    // Counted from Play, not from the row before, so the rows must be in rising order.
    int frames;
    int count;
    bool emitting;
};

class ParticleBurstTest
    : public ParticleSystemTest,
      public testing::WithParamInterface<std::tuple<bool, std::vector<BurstCase>>> {};

// Bursts of 5 at 0 and 3 at 0.5 in a 1 s loop; each frame covers [t, t + 0.1).
TEST_P(ParticleBurstTest, BurstsEmitTheirCountOncePerLoop) {
    const auto& [looping, cases] = GetParam();
    _system->SetLooping(looping);
    _system->SetBursts({{0, 5}, {0.5f, 3}});
    _system->Play();
    int done = 0;
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.frames << " frames");
        // Runs just the frames still missing to reach this row's total.
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_EQ(_system->ParticleCount(), c.count);
        EXPECT_EQ(_system->IsEmitting(), c.emitting);
        // Playing outlasts emitting: without looping, emission ends at frame 10, yet the system
        // still counts as playing at frame 30 with its 8 particles alive.
        EXPECT_TRUE(_system->IsPlaying());
    }
}

// Frame 6 covers [0.5, 0.6), so the second burst makes 5 + 3 = 8. With looping, frame 11 opens the
// second loop and gives 13, frame 16 gives 16 and frame 21 gives 21. Without looping the count
// stays at 8.
INSTANTIATE_TEST_SUITE_P(
    Loops, ParticleBurstTest,
    testing::Values(std::make_tuple(true, std::vector<BurstCase>{{1, 5, true},
                                                                 {5, 5, true},
                                                                 {6, 8, true},
                                                                 {10, 8, true},
                                                                 {11, 13, true},
                                                                 {16, 16, true},
                                                                 {21, 21, true}}),
                    std::make_tuple(false, std::vector<BurstCase>{{1, 5, true},
                                                                  {6, 8, true},
                                                                  {9, 8, true},
                                                                  {10, 8, false},
                                                                  {30, 8, false}})));

TEST_F(ParticleSystemTest, RateSpreadsBirthsOverTime) {
    Time::SetFixedStep(1.0f / 60.0f);
    _system->SetEmissionRate(10);
    _system->SetDuration(10);
    _system->Play();
    // At 10 per second a birth falls due every 6 frames of 1/60 s. The first comes after 0.1 s and
    // not at 0, so 5 frames give none, 6 to 11 give one and 12 give two.
    const std::vector<std::pair<int, int>> expected = {{5, 0},  {6, 1},   {11, 1},
                                                       {12, 2}, {60, 10}, {120, 20}};
    int done = 0;
    for (const auto& [frames, count] : expected) {
        Frames(frames - done);
        done = frames;
        EXPECT_EQ(_system->ParticleCount(), count) << "after " << frames << " frames";
    }
}

// Summed float steps land a little above or below exact times: ten steps of
// 0.1 s pass 1 s, sixty of 1/60 s fall short of it, five of 0.02 s fall
// short of 0.1 s.
struct StepCase {
    float step;
    // The number of steps that make up 0.5 s: 5 of 0.1, 30 of 1/60 or 25 of 0.02.
    int ticksPerHalfSecond;
    float lifetime;
    int lifeTicks;  // lifetime / step
};

class ParticleStepTest : public ParticleSystemTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ParticleStepTest, ParticleDiesOnTheStepItsAgeReachesItsLifetime) {
    const StepCase& c = GetParam();
    Time::SetFixedStep(c.step);
    _system->SetStartLifetime(c.lifetime);
    _system->AddBurst(0, 4);
    _system->Play();
    // A particle does not age in the frame that bears it. With a step of 0.1 and a lifetime of
    // 0.5, five frames are one for the birth and four of ageing, which leaves one step to live.
    Frames(1 + c.lifeTicks - 1);  // born in the first frame
    ASSERT_EQ(_system->ParticleCount(), 4);
    EXPECT_NEAR(_system->Particles()[0].Remaining(), c.step, 1e-5f);
    Frames(1);
    EXPECT_EQ(_system->ParticleCount(), 0);
}

TEST_P(ParticleStepTest, EmissionEndsOnTheStepThatReachesTheDuration) {
    const StepCase& c = GetParam();
    Time::SetFixedStep(c.step);
    // At 1 per second the single birth falls due exactly when the 1 s duration ends, so the last
    // step must still emit it before emission stops.
    _system->SetEmissionRate(1);
    _system->Play();
    Frames(2 * c.ticksPerHalfSecond - 1);
    EXPECT_TRUE(_system->IsEmitting());
    EXPECT_EQ(_system->ParticleCount(), 0);
    Frames(1);
    EXPECT_FALSE(_system->IsEmitting());
    EXPECT_EQ(_system->ParticleCount(), 1);  // due at 1 s, just in time
    EXPECT_TRUE(_system->IsPlaying());
}

// A burst exactly on a step boundary fires once, in the step that starts
// there; the next loop's burst at 0 likewise.
TEST_P(ParticleStepTest, BurstOnAStepBoundaryFiresOnceInTheStepStartingThere) {
    const StepCase& c = GetParam();
    const int n = c.ticksPerHalfSecond;
    Time::SetFixedStep(c.step);
    _system->SetLooping(true);
    // The counts differ so that the totals tell which burst fired: a second one at 0 gives 12, a
    // repeated one at 0.5 would give 21.
    _system->SetBursts({{0, 1}, {0.5f, 10}});
    _system->Play();
    // These n steps cover [0, 0.5), so the burst at 0.5 is not due yet even if the summed time has
    // drifted slightly past it. The next step starts at the boundary and must fire it.
    Frames(n);
    EXPECT_EQ(_system->ParticleCount(), 1);
    Frames(1);
    EXPECT_EQ(_system->ParticleCount(), 11);
    // Completes the first loop at 2n steps. The step after that opens the second loop, and n more
    // steps reach its burst at 0.5.
    Frames(n - 1);
    EXPECT_EQ(_system->ParticleCount(), 11);
    Frames(1);
    EXPECT_EQ(_system->ParticleCount(), 12);
    Frames(n);
    EXPECT_EQ(_system->ParticleCount(), 22);
}

INSTANTIATE_TEST_SUITE_P(Steps, ParticleStepTest,
                         testing::Values(StepCase{0.1f, 5, 0.5f, 5},
                                         StepCase{1.0f / 60, 30, 0.75f, 45},
                                         StepCase{0.02f, 25, 0.1f, 5}));

TEST_F(ParticleSystemTest, GravityPullsDownAndLiveParticlesStayInTheWorld) {
    _system->SetGravity({0, -100});
    _system->AddBurst(0, 1);
    _system->Play();
    // The birth frame leaves the particle where it is, so the loop below counts steps from rest.
    Frames(1);
    // Velocity first, then position, per 0.1 s step: y falls by 1, 2, 3...
    for (int k = 1; k <= 4; ++k) {
        Frames(1);
        const Particle& p = _system->Particles()[0];
        EXPECT_NEAR(p.velocity.y, -10.0f * k, 1e-4f);
        // The falls add up to k(k + 1) / 2: after four steps 1 + 2 + 3 + 4 = 10, so y is 470.
        EXPECT_NEAR(p.position.y, 480 - 0.5f * k * (k + 1), 1e-3f);
        EXPECT_FLOAT_EQ(p.position.x, 320);
    }
    // Moves the emitter to x = 270 - 150 = 120. The live particle keeps its own world position and
    // stays at 320.
    _node->GetRectTransform()->SetAnchoredPosition({-300, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(_system->Particles()[0].position.x, 320);
}

TEST_F(ParticleSystemTest, ParticlesFlyOutAlongTheDirection) {
    struct Case {
        float degrees;
        Vec2 step;  // movement in one frame at 50 pixels per second
    };
    const std::vector<Case> cases = {
        {0, {5, 0}}, {90, {0, 5}}, {180, {-5, 0}}, {270, {0, -5}}, {45, {3.535534f, 3.535534f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        _system->Clear();
        _system->SetDirection(c.degrees);
        _system->SetSpread(0);
        _system->SetStartSpeed(50);
        // Emit works without Play, and the frame that follows moves the particle by a full step:
        // 50 * 0.1 = 5. The canvas scale does not halve that distance. At 45 degrees each axis
        // gets 5 * 0.7071 = 3.535534.
        _system->Emit(1);
        Frames(1);
        const Particle& p = _system->Particles()[0];
        EXPECT_NEAR(p.position.x - 320, c.step.x, 1e-3f);
        EXPECT_NEAR(p.position.y - 480, c.step.y, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, SpreadAndEmitterBoxBoundTheStart) {
    _system->SetDirection(90);
    // The full opening angle, half of it on each side of the direction. The 0.866 below is the
    // cosine of 30 degrees.
    _system->SetSpread(60);
    _system->SetStartSpeed({10, 20});
    _system->SetStartSize({4, 8});
    // The box is centred on the emitter, so x may vary by 50 either way around 320. Its height of
    // 0 keeps y at exactly 480.
    _system->SetEmitterSize({100, 0});
    _system->Emit(200);
    for (const Particle& p : _system->Particles()) {
        EXPECT_GE(p.position.x, 270);
        EXPECT_LE(p.position.x, 370);
        EXPECT_FLOAT_EQ(p.position.y, 480);
        const float speed = p.velocity.Length();
        EXPECT_GE(speed, 10 - 1e-3f);
        EXPECT_LE(speed, 20 + 1e-3f);
        // Within 30 degrees of straight up.
        EXPECT_GE(p.velocity.y, speed * 0.866f - 1e-3f);
        EXPECT_GE(p.size, 4);
        EXPECT_LE(p.size, 8);
    }
}

TEST_F(ParticleSystemTest, StartColourAlongTheGradientFollowsTheLoopTime) {
    // Births at 0.1, 0.2, ... 1.0 s of a 1 s loop.
    _system->SetEmissionRate(10);
    // The red key sits at 0.55, between two births, so rounding in the summed time cannot move one
    // across the edge. The birth at 0.5 is still red, the one at 0.6 is green.
    _system->SetStartColor(
        Gradient({{Color::Red(), 0.55f}, {Color::Green(), 1}}, {}, GradientMode::Fixed));
    _system->Play();
    Frames(10);
    ASSERT_EQ(_system->ParticleCount(), 10);
    for (int i = 0; i < 10; ++i) {
        // Relies on particles being kept in birth order while none has died: index i was born at
        // (i + 1) / 10 s.
        EXPECT_EQ(_system->Particles()[static_cast<std::size_t>(i)].startColor,
                  i < 5 ? Color::Red() : Color::Green())
            << "particle " << i;
    }
}

TEST_F(ParticleSystemTest, RandomColourModePicksColoursFromTheGradient) {
    const Color blue(0, 0, 1, 1);
    // Fixed mode yields just the three key colours, each over a third of the range. Blending would
    // produce mixtures, which the check below rejects as -1.
    _system->SetStartColorRandom(
        Gradient({{Color::Red(), 1.0f / 3}, {Color::Green(), 2.0f / 3}, {blue, 1}}, {},
                 GradientMode::Fixed));
    _system->Emit(60);
    int seen[3] = {0, 0, 0};
    for (const Particle& p : _system->Particles()) {
        const int which = p.startColor == Color::Red()     ? 0
                          : p.startColor == Color::Green() ? 1
                          : p.startColor == blue           ? 2
                                                           : -1;
        ASSERT_GE(which, 0) << "a colour not on the gradient";
        ++seen[which];
        // No colour over lifetime is set, so the current colour equals the start colour.
        EXPECT_EQ(p.color, p.startColor);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);

    // A plain colour also ends the random picking. The old particles are cleared first because the
    // check covers every live one.
    _system->SetStartColor(Color::Green());
    _system->Clear();
    _system->Emit(5);
    for (const Particle& p : _system->Particles()) EXPECT_EQ(p.startColor, Color::Green());
}

TEST_F(ParticleSystemTest, ColourOverLifetimeFadesTheStartColour) {
    _system->SetStartLifetime(1);
    _system->SetStartColor({1, 0.5f, 0, 0.8f});
    // With no colour keys the gradient reads as white, so it leaves the RGB alone and fades alpha
    // from 1 to 0 over the particle's life.
    _system->SetColorOverLifetime(Gradient({}, {{1, 0}, {0, 1}}));
    _system->Emit(1);
    Frames(5);
    const Particle& p = _system->Particles()[0];
    // Five frames of 0.1 s are half the lifetime of 1 s: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(p.color.a, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    _system->SetColor({1, 1, 1, 0.5f});
    // The component's colour is multiplied in when the draw colour is asked for: 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(_system->DrawColor(p).a, 0.2f, 1e-5f);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
    _system->SetLooping(true);
    _system->SetEmissionRate(10);
    _system->SetStartLifetime(0.5f);
    _system->Play();
    // One birth per frame and a life of five frames: by now the ages are spread one step apart,
    // which is why a single particle dies in each frame after Stop.
    Frames(10);
    const int live = _system->ParticleCount();
    ASSERT_GT(live, 0);

    _system->Stop();
    EXPECT_FALSE(_system->IsPlaying());
    EXPECT_FALSE(_system->IsEmitting());
    EXPECT_TRUE(_system->IsAlive());
    int previous = live;
    // The limit of 10 makes a system that does not run dry fail the test instead of hanging it.
    for (int i = 0; i < 10 && _system->IsAlive(); ++i) {
        Frames(1);
        EXPECT_LT(_system->ParticleCount(), previous);  // one dies each frame, none born
        previous = _system->ParticleCount();
    }
    EXPECT_FALSE(_system->IsAlive());

    _system->Play();
    // Playing again emits at the usual pace: 10 per second over 0.1 s makes one birth.
    Frames(1);
    EXPECT_EQ(_system->ParticleCount(), 1);
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesButKeepsEmitting) {
    _system->SetEmissionRate(10);
    _system->Play();
    Frames(3);
    _system->Clear();
    EXPECT_EQ(_system->ParticleCount(), 0);
    EXPECT_TRUE(_system->IsEmitting());
    // Clear drops the particles but not the emission clock, so the next birth comes in the very
    // next frame.
    Frames(1);
    EXPECT_EQ(_system->ParticleCount(), 1);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    // Clears and seeds anew on each call, so the result depends on the seed alone and not on the
    // run before. Velocity and lifetime are recorded because both are drawn from ranges.
    auto run = [&](std::uint64_t seed) {
        _system->Clear();
        _system->SetSeed(seed);
        _system->SetStartSpeed({10, 100});
        _system->SetSpread(180);
        _system->SetStartLifetime({1, 2});
        _system->Emit(20);
        std::vector<float> values;
        for (const Particle& p : _system->Particles()) {
            values.push_back(p.velocity.x);
            values.push_back(p.velocity.y);
            values.push_back(p.lifetime);
        }
        return values;
    };
    const auto a = run(7);
    EXPECT_EQ(run(7), a);
    EXPECT_NE(run(8), a);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    _system->SetMaxParticles(20);
    _system->AddBurst(0, 50);
    _system->Play();
    // The burst asks for 50 in one step and stops at the limit of 20.
    Frames(1);
    EXPECT_EQ(_system->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, DeactivatingParksTheSystemClean) {
    _system->SetLooping(true);
    _system->SetEmissionRate(10);
    _system->Play();
    Frames(5);
    // Deactivating drops the live particles and ends playing at once, with no frame needed.
    _node->SetActive(false);
    EXPECT_EQ(_system->ParticleCount(), 0);
    EXPECT_FALSE(_system->IsPlaying());
    _node->SetActive(true);
    Frames(5);
    EXPECT_EQ(_system->ParticleCount(), 0);  // it waits to be played

    _system->SetPlayOnAwake(true);
    _node->SetActive(false);
    // With play on awake set, becoming active starts the system. The check runs before a frame has
    // passed.
    _node->SetActive(true);
    EXPECT_TRUE(_system->IsPlaying());
}

}  // namespace
