/*
 * Plays a clip by keeping a fractional position in clip frames and reading the samples around it.
 * Enabling registers the source with the shared mixer; disabling stops it and takes it out. The
 * position moves in MixInto when a device asks for sound, or in Advance, which Update calls when
 * the device plays none. Both finish in Wrap, which loops the position or stops the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"

namespace Engine {

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == _clip) return;
    Stop();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled() || _clip->FrameCount() == 0) return;
    _position = 0;
    _playing = true;
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0;
}

float AudioSource::Time() const {
    return _clip ? static_cast<float>(_position / _clip->SampleRate()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!_clip) return;
    const double frames = static_cast<double>(_clip->FrameCount());
    // The limit is the last frame, so the position stays a valid index for MixInto.
    _position = std::clamp(static_cast<double>(seconds) * _clip->SampleRate(), 0.0,
                           std::max(0.0, frames - 1));
}

void AudioSource::OnEnable() {
    if (!_registered) {
        AudioOutput::Mixer().Add(*this);
        _registered = true;
    }
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (_registered) {
        AudioOutput::Mixer().Remove(*this);
        _registered = false;
    }
}

void AudioSource::OnDestroy() {
    OnDisable();
}

void AudioSource::Update() {
    // With a sounding device MixInto already moves the position; advancing here too would count
    // the time twice.
    if (!AudioOutput::Device().PlaysSound()) Advance(::Engine::Time::UnscaledDeltaTime());
}

bool AudioSource::Wrap() {
    const double frames = static_cast<double>(_clip->FrameCount());
    if (_position < frames) return true;
    if (_loop && frames > 0) {
        // The overshoot is kept, even over several loops: in a 100-frame clip 250.5 becomes 50.5.
        _position = std::fmod(_position, frames);
        return true;
    }
    Stop();
    return false;
}

void AudioSource::Advance(double seconds) {
    if (!_playing || !_clip) return;
    _position += seconds * _clip->SampleRate() * _pitch;
    Wrap();
}

void AudioSource::MixInto(float* stereo, int frames, int outputRate) {
    if (!_playing || !_clip || outputRate <= 0) return;
    const AudioClip& clip = *_clip;
    const std::size_t count = clip.FrameCount();
    // Clip frames per output frame: the resampling that makes the pitch.
    const double step = static_cast<double>(_pitch) * clip.SampleRate() / outputRate;
    const bool stereoClip = clip.Channels() == 2;
    for (int i = 0; i < frames; ++i) {
        const auto index = static_cast<std::size_t>(_position);
        const float t = static_cast<float>(_position - static_cast<double>(index));
        std::size_t next = index + 1;
        // A loop blends its last frame into its first; otherwise the last frame blends with
        // itself, so no read passes the end.
        if (next >= count) next = _loop ? 0 : index;
        const float l0 = clip.Sample(index, 0), l1 = clip.Sample(next, 0);
        const float left = l0 + (l1 - l0) * t;
        float right = left;
        if (stereoClip) {
            const float r0 = clip.Sample(index, 1), r1 = clip.Sample(next, 1);
            right = r0 + (r1 - r0) * t;
        }
        stereo[2 * i] += left * _volume;
        stereo[2 * i + 1] += right * _volume;
        _position += step;
        // Wrap has to run before the next read. If it stops the voice, the rest of the buffer
        // keeps what other voices added.
        if (!Wrap()) return;
    }
}

}  // namespace Engine
