#pragma once
// AudioMixer: the enabled AudioSources, summed into stereo float frames at
// the device's rate (each resampled for its pitch), or moved on silently by
// a device that plays nothing.

#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class AudioSource;

class AudioMixer {
public:
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    // Writes frames of interleaved stereo (2 * frames floats), the sum of
    // the playing sources clamped to -1..1, and moves them on.
    void Mix(float* stereo, int frames, int sampleRate);
    // Moves the playing sources on by seconds of playback.
    void Advance(double seconds);

    // Scales everything mixed (0 silences, for a mute); sources still move on.
    float MasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume) { _masterVolume = volume < 0 ? 0 : volume; }

    int SourceCount() const;
    int PlayingCount() const;

private:
    std::vector<Ref<AudioSource>> _sources;
    float _masterVolume = 1;
};

}  // namespace Engine
