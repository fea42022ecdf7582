/*
 * Keeps a list of refs to sources and walks it either to sum the voices into one buffer or to move
 * them on without sound. Both walks first drop refs that test false, so the calls through the rest
 * need no check.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace Engine {

void AudioMixer::Add(AudioSource& source) {
    for (const auto& s : _sources) {
        // A second entry would sound the source and move it on twice.
        if (s.Get() == &source) return;
    }
    _sources.emplace_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    std::erase_if(_sources, [&](const Ref<AudioSource>& s) { return !s || s.Get() == &source; });
}

void AudioMixer::Mix(float* stereo, int frames, int sampleRate) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    std::erase_if(_sources, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : _sources) s->MixInto(stereo, frames, sampleRate);
    // Volume comes before the clamp: two voices at 0.8 under master 0.5 give 0.8, not 0.5.
    for (int i = 0; i < 2 * frames; ++i)
        stereo[i] = std::clamp(stereo[i] * _masterVolume, -1.0f, 1.0f);
}

void AudioMixer::Advance(double seconds) {
    std::erase_if(_sources, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : _sources) s->Advance(seconds);
}

int AudioMixer::SourceCount() const {
    return static_cast<int>(
        std::count_if(_sources.begin(), _sources.end(), [](const auto& s) { return bool(s); }));
}

int AudioMixer::PlayingCount() const {
    return static_cast<int>(std::count_if(_sources.begin(), _sources.end(),
                                          [](const auto& s) { return s && s->IsPlaying(); }));
}

}  // namespace Engine
