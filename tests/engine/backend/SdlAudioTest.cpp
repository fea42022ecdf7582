// WAV files into clips.

#include "engine/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/storage/Json.h"

using namespace Engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's order: 0x1234 is
// written as 34 12. Put32 builds on this by sending its low half first.
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xffff));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

// 16-bit PCM WAV bytes.
std::string Wav(int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::string data;
    for (std::int16_t s : samples) Put16(data, static_cast<std::uint16_t>(s));
    std::string out = "RIFF";
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // samples. Four samples are 8 data bytes, so 44 is written here.
    Put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame, both at two bytes a sample: 22050 Hz stereo gives
    // 88200 and 4. They must agree with the rate, channels and bit depth around them.
    Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

TEST(WavClipTest, LoadsSamplesRateAndChannels) {
    struct Case {
        int rate, channels;
        std::vector<std::int16_t> samples;
        float length;
    };
    // One second of mono at 8000 Hz, silent but for one half-scale sample, which should read back
    // as 0.5. The stereo case has four interleaved samples, so two frames, hence a length of
    // 2/22050.
    std::vector<std::int16_t> second(8000, 0);
    second[1] = 16384;
    const Case cases[] = {
        {8000, 1, second, 1.0f},
        {22050, 2, {32767, -32768, 0, 16384}, 2.0f / 22050},
    };
    for (const Case& c : cases) {
        const std::string path = testing::TempDir() + "clip.wav";
        std::string error;
        ASSERT_TRUE(WriteTextFileAtomic(path, Wav(c.rate, c.channels, c.samples), error)) << error;
        auto clip = LoadWavClip(path, "blip", error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Name(), "blip");
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_NEAR(clip->Length(), c.length, 1e-6);
        // Checked before the loop, which indexes both lists by the same counter. The tolerance of
        // 1e-4 is about three 16-bit steps (1/32768 is roughly 3e-5), so rounding passes but a
        // wrong scale or swapped channels do not.
        ASSERT_EQ(clip->Samples().size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->Samples()[i], c.samples[i] / 32768.0f, 1e-4) << i;
    }
}

TEST(WavClipTest, ABadFileIsAnErrorNamingIt) {
    const std::string path = testing::TempDir() + "not_a.wav";
    std::string error;
    // The write has to succeed, so that the null clip below comes from the contents and not from
    // an absent file.
    ASSERT_TRUE(WriteTextFileAtomic(path, "RIFF garbage", error));
    EXPECT_EQ(LoadWavClip(path, "x", error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(LoadWavClip(testing::TempDir() + "missing.wav", "x", error), nullptr);
    // The same error string is used again; finding the second name shows that the message from the
    // first failure was not simply left there.
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

// Start-up reads the named clips of a folder into the shared library once;
// what cannot be read is named and left out, the rest still loads.
TEST(WavClipTest, AFolderOfClipsGoesIntoTheSharedLibrary) {
    const std::string folder = testing::TempDir() + "wav_folder";
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(folder + "/folder_ding.wav", Wav(8000, 1, {1, 2, 3, 4}), error))
        << error;
    ASSERT_TRUE(WriteTextFileAtomic(folder + "/folder_buzz.wav", "RIFF garbage", error)) << error;
    const std::vector<std::string> names{"folder_ding", "folder_buzz", "folder_hum"};
    std::vector<std::string> problems = LoadWavClips(folder, names);
    ASSERT_EQ(problems.size(), 2u);
    // rfind from position 0 matches only at the very start, so each problem must begin with the
    // full path and an opening bracket. The problems come in the order of the names asked for.
    EXPECT_EQ(problems[0].rfind(folder + "/folder_buzz.wav (", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind(folder + "/folder_hum.wav (", 0), 0u) << problems[1];
    const AudioClip* ding = AudioClipLibrary::Shared().Find("folder_ding");
    ASSERT_NE(ding, nullptr);
    EXPECT_EQ(ding->FrameCount(), 4u);
    EXPECT_EQ(AudioClipLibrary::Shared().Find("folder_buzz"), nullptr);

    // A second start-up keeps the clips it has (sources may point at them).
    ASSERT_TRUE(WriteTextFileAtomic(folder + "/folder_ding.wav", Wav(8000, 1, {1, 2}), error));
    // The file now holds two frames, but the name is already in the library. The same pointer and
    // the old count of four show that the clip was neither replaced nor reloaded in place.
    problems = LoadWavClips(folder, {"folder_ding"});
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(AudioClipLibrary::Shared().Find("folder_ding"), ding);
    EXPECT_EQ(ding->FrameCount(), 4u);
}

}  // namespace
