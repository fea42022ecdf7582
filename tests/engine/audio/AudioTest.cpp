/*
 * Checks resampling and mixing, playback timing, the life of a source and the clip library. The
 * fixture sets no audio device, so tests either pull samples straight from the mixer or step the
 * scene frame by frame. The mixer and the clock are reached through static calls and outlive a
 * single test, so the fixture resets the time settings and sources must be gone before the next
 * count or mix.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// Samples 0.0, 0.1, 0.2 ... so each output value tells which frame it came from.
std::vector<float> Ramp(int frames, int channels = 1, float rightOffset = 0.5f) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        out.push_back(i * 0.1f);
        // The offset tells the channels apart: frame 1 holds 0.1 on the left and -0.4 on the
        // right.
        if (channels == 2) out.push_back(i * 0.1f - rightOffset);
    }
    return out;
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        AudioOutput::SetDevice(nullptr);
        Time::SetFixedStep(kStep);
        Time::Reset();
    }
    void TearDown() override {
        // The time scale is global, and the null device test ends with it at 0.25, which would
        // leak into later tests.
        Time::SetTimeScale(1);
        Time::SetFixedStep(0);
    }

    AudioSource* Source(const AudioClip& clip) {
        AudioSource* source = _scene.CreateObject("Sound").AddComponent<AudioSource>();
        source->SetClip(&clip);
        return source;
    }
    // Left channel of `frames` mixed frames.
    std::vector<float> MixLeft(int frames, int rate) {
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
        AudioOutput::Mixer().Mix(stereo.data(), frames, rate);
        std::vector<float> left;
        // Mix writes left and right in turn, so the left sample of frame 3 is at index 6.
        for (int i = 0; i < frames; ++i) left.push_back(stereo[2 * static_cast<std::size_t>(i)]);
        return left;
    }

    static constexpr float kStep = 0.05f;
    Scene _scene;
};

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A size mismatch returns from this helper before the loop can read past the shorter vector;
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "frame " << i;
}

TEST_F(AudioTest, PitchResamplesTheClip) {
    const AudioClip clip("ramp", 8, 1, Ramp(8));
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        float volume;
        int outputRate;
        std::vector<float> expected;
        bool stillPlaying;
    };
    // Each output frame moves the clip by pitch times clip rate over output rate. Pitch 2 at 8 Hz
    // moves two frames, so the 8-frame clip is over after four outputs. Pitch 0.5, or a 16 Hz
    // output, moves half a frame, giving 0, 0.05, 0.1, and ten outputs only reach frame 5, so the
    // source is still playing.
    const Case cases[] = {
        {"as recorded", 1, false, 1, 8, {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, 0, 0}, false},
        {"pitch 2 skips every other frame and ends early",
         2,
         false,
         1,
         8,
         {0, .2f, .4f, .6f, 0, 0, 0, 0, 0, 0},
         false},
        {"pitch 0.5 interpolates between frames",
         0.5f,
         false,
         1,
         8,
         {0, .05f, .1f, .15f, .2f, .25f, .3f, .35f, .4f, .45f},
         true},
        {"a faster device interpolates too",
         1,
         false,
         1,
         16,
         {0, .05f, .1f, .15f, .2f, .25f, .3f, .35f, .4f, .45f},
         true},
        {"looping wraps to the start",
         2,
         true,
         1,
         8,
         {0, .2f, .4f, .6f, 0, .2f, .4f, .6f, 0, .2f},
         true},
        {"volume scales",
         1,
         false,
         0.5f,
         8,
         {0, .05f, .1f, .15f, .2f, .25f, .3f, .35f, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* source = Source(clip);
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->SetVolume(c.volume);
        source->Play();
        ExpectSamples(MixLeft(10, c.outputRate), c.expected);
        EXPECT_EQ(source->IsPlaying(), c.stillPlaying);
        // A source that is still playing, such as the looping one, would otherwise be added to the
        // next case's output.
        _scene.Destroy(&source->GetGameObject());
        _scene.FlushDestroyed();
    }
}

TEST_F(AudioTest, StereoChannelsStayApartAndVoicesSumClamped) {
    const AudioClip stereo("stereo", 8, 2, Ramp(4, 2));
    Source(stereo)->Play();
    std::vector<float> out(8);
    // Mixing all four frames uses up the stereo clip, so it adds nothing to the sums below.
    AudioOutput::Mixer().Mix(out.data(), 4, 8);
    ExpectSamples(out, {0, -.5f, .1f, -.4f, .2f, -.3f, .3f, -.2f});

    const AudioClip loud("loud", 8, 1, std::vector<float>(4, 0.7f));
    Source(loud)->Play();
    Source(loud)->Play();
    const AudioClip low("low", 8, 1, std::vector<float>(4, -0.9f));
    Source(low)->Play();
    Source(low)->Play();
    // The voices have to be summed before clamping. Clamping after each voice in this order would
    // give 1.0, then 0.1, then -0.8 instead of -0.4.
    AudioOutput::Mixer().Mix(out.data(), 1, 8);
    EXPECT_NEAR(out[0], -0.4f, 1e-6);  // 0.7 + 0.7 - 0.9 - 0.9
    // One frame of each clip is already used, so three remain; only the first output is checked,
    // and it has the same sum.
    AudioOutput::Mixer().Mix(out.data(), 4, 8);
    EXPECT_NEAR(out[0], -0.4f, 1e-6);
}

// The null device moves sources with the frame loop's unscaled time.
TEST_F(AudioTest, NullDeviceEndsAClipAfterItsLengthOverPitch) {
    const AudioClip second("second", 100, 1, std::vector<float>(100, 0.1f));
    struct Case {
        float pitch;
        float timeScale;
        float seconds;
    };
    // The expected time is the one-second clip divided by the pitch. The last case matches the
    // second despite its time scale of 0.25, which shows that slowed game time does not stretch
    // the sound.
    const Case cases[] = {{1, 1, 1.0f}, {2, 1, 0.5f}, {0.5f, 1, 2.0f}, {2, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        AudioSource* source = Source(second);
        source->SetPitch(c.pitch);
        source->Play();
        int frames = 0;
        // The cap ends the loop if a source never stops, so the test fails on the duration instead
        // of hanging.
        while (source->IsPlaying() && frames < 1000) {
            _scene.Frame(kStep);
            ++frames;
        }
        // The end is only noticed on whole frames, so the count may be one step off; the small
        // extra absorbs float rounding.
        EXPECT_NEAR(frames * kStep, c.seconds, kStep + 1e-4);
        // A clip that has run out leaves its source back at the start.
        EXPECT_EQ(source->Time(), 0);
        _scene.Destroy(&source->GetGameObject());
    }
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsItsTime) {
    const AudioClip second("second", 100, 1, std::vector<float>(100, 0.1f));
    AudioSource* source = Source(second);
    source->SetLoop(true);
    source->SetPitch(2);
    source->Play();
    for (int i = 0; i < 25; ++i) _scene.Frame(kStep);  // 1.25 s: 2.5 loops
    EXPECT_TRUE(source->IsPlaying());
    // At pitch 2, 1.25 s covers 2.5 s of a one-second clip, so after two wraps the position is 0.5
    // s.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
}

TEST_F(AudioTest, EnablingDisablingAndClips) {
    const AudioClip clip("c", 100, 1, std::vector<float>(100, 0.1f));
    AudioSource* source = Source(clip);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    // An exact count on the shared mixer also fails if an earlier test left a source playing.
    EXPECT_EQ(AudioOutput::Mixer().PlayingCount(), 1);

    source->GetGameObject().SetActive(false);  // stops and leaves the mixer
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioOutput::Mixer().SourceCount(), 0);
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "a disabled source played";

    // Set while the object is inactive, so that the activation below is what starts playback, with
    // no Play call.
    source->SetPlayOnAwake(true);
    source->GetGameObject().SetActive(true);  // plays on enable
    EXPECT_TRUE(source->IsPlaying());

    const AudioClip other("other", 100, 1, std::vector<float>(10, 0.1f));
    source->SetClip(&other);
    EXPECT_FALSE(source->IsPlaying()) << "a new clip keeps playing the old one";
    // With no clip set, Play has nothing to start and must leave the source stopped.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    // Enabling put the source back in the mixer. Destroying must take it out at once, as the count
    // is read without FlushDestroyed.
    _scene.Destroy(&source->GetGameObject());
    EXPECT_EQ(AudioOutput::Mixer().SourceCount(), 0);
}

TEST(AudioClipTest, LengthAndLibrary) {
    // With two channels, 41 samples make 20 whole frames, and at 10 frames per second that is 2.0
    // s.
    const AudioClip stereo("s", 10, 2,
                           std::vector<float>(41, 0));  // a cut-off last frame is dropped
    EXPECT_EQ(stereo.FrameCount(), 20u);
    EXPECT_FLOAT_EQ(stereo.Length(), 2.0f);

    AudioClipLibrary library;
    const AudioClip* first =
        library.Add(std::make_unique<AudioClip>("pop", 10, 1, std::vector<float>(10, 0)));
    EXPECT_EQ(library.Find("pop"), first);
    EXPECT_EQ(library.Find("missing"), nullptr);
    // Adding a name again makes Find return the newer clip, but pointers handed out earlier must
    // stay valid. The lengths differ, 10 frames against 20, so the 1.0 s read below can only
    // belong to the first clip.
    const AudioClip* second =
        library.Add(std::make_unique<AudioClip>("pop", 10, 1, std::vector<float>(20, 0)));
    EXPECT_EQ(library.Find("pop"), second);
    EXPECT_FLOAT_EQ(first->Length(), 1.0f);  // the replaced clip is still alive
}

}  // namespace
