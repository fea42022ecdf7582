#pragma once
// AudioSource: plays one clip, from its start, with a loop flag, a pitch (a
// real change of speed and pitch: the clip is resampled) and a volume. While
// enabled it is one voice of the AudioMixer; the audio device moves it on.

#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;

class AudioSource final : public Component {
public:
    const AudioClip* Clip() const { return _clip; }
    // A new clip stops the one playing.
    void SetClip(const AudioClip* clip);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Playback speed; 2 plays an octave up in half the time. Negative reads as 0.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch > 0 ? pitch : 0; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Plays each time the component becomes enabled (a template set to start
    // playing when it is created).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // From the start of the clip, also when it is playing already. Nothing
    // without a clip or while disabled.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // A playing sound is fed to the device frame by frame.
    bool NeedsFrames() const override { return _playing; }
    // Seconds into the clip (clip time: at pitch 2 it runs twice as fast).
    float Time() const;
    void SetTime(float seconds);

    // The mixer's side. Adds frames of this voice to interleaved stereo
    // output at outputRate and moves it on; Advance moves it without sound.
    void MixInto(float* stereo, int frames, int outputRate);
    void Advance(double seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Past the end: wraps when looping, else stops. False when it stopped.
    bool Wrap();

    const AudioClip* _clip = nullptr;
    double _position = 0;  // in clip frames
    float _pitch = 1;
    float _volume = 1;
    bool _loop = false;
    bool _playing = false;
    bool _playOnAwake = false;
    bool _registered = false;
};

}  // namespace Engine
