/*
 * Holds sound clips as float samples in memory, with a shared library that owns the clips added to
 * it and finds them by name.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)),
      _sampleRate(std::max(1, sampleRate)),
      _channels(std::clamp(channels, 1, 2)),
      _samples(std::move(samples)) {
    _samples.resize(FrameCount() * static_cast<std::size_t>(_channels));  // drop a cut-off frame
}

float AudioClip::Length() const {
    return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate);
}

AudioClipLibrary& AudioClipLibrary::Shared() {
    static AudioClipLibrary library;
    return library;
}

const AudioClip* AudioClipLibrary::Add(std::unique_ptr<AudioClip> clip) {
    const AudioClip* raw = clip.get();
    // A repeated name points the lookup at the newer clip; the older one stays in _clips, so
    // pointers to it remain valid.
    _byName[clip->Name()] = raw;
    _clips.push_back(std::move(clip));
    return raw;
}

const AudioClip* AudioClipLibrary::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

}  // namespace Engine
