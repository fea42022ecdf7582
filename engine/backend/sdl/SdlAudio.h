#pragma once
// Sound through SDL: an audio device that mixes the playing AudioSources into
// SDL's queue on the game's thread (no audio callback thread), and WAV
// loading into AudioClips.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class AudioClip;

class SdlAudioDevice final : public IAudioDevice {
public:
    // Opens the default output (stereo float); nullptr and the reason when
    // there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    std::string_view Name() const override { return "sdl"; }
    bool PlaysSound() const override { return true; }
    // Tops SDL's queue up to a little ahead of the frame.
    void Pump(AudioMixer& mixer) override;
    int SampleRate() const { return _rate; }

private:
    SdlAudioDevice() = default;
    std::uint32_t _device = 0;
    int _rate = 48000;
    std::vector<float> _buffer;
};

// Installs an SDL device as the audio output; with no audio device this is
// not an error: the game plays silently through the null device, with one
// warning. Returns whether sound will be heard.
bool InstallSdlAudio();

// Loads a WAV file (any format SDL reads) as a float clip of its own rate,
// mono or stereo.
std::unique_ptr<AudioClip> LoadWavClip(const std::string& path, const std::string& name,
                                       std::string& error);

// Start-up: reads FOLDER/NAME.wav for each name into the shared clip
// library, where the game finds its clips by name (a clip already there is
// kept). Returns "PATH (reason)" for each file that could not be read; its
// clip is left out.
std::vector<std::string> LoadWavClips(const std::string& folder,
                                      const std::vector<std::string>& names);

}  // namespace Engine
