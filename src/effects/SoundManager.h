#pragma once
// SoundManager: the game's one sound service. Sounds are asked for by clip
// name; the first request clones the clip's authored source, later ones
// replay that clone, and a request while the clip still counts as sounding
// plays another clone so the two overlap: an idle one if the clip has one,
// else a new one, up to kMaxClonesPerClip (then the oldest starts over).
// One speed, SoundSpeed, is the pitch of every clone.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"

namespace Engine {
class AudioClip;
}

// An authored audio source: what a clone of it is made with. Templates
// start playing when they are created.
struct AudioSourceTemplate {
    const Engine::AudioClip* clip = nullptr;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool playOnAwake = true;
};

class SoundManager : public Engine::ComponentSingleton<SoundManager> {
public:
    // Authored: one template per clip, found by the clip's name.
    std::vector<AudioSourceTemplate> audioSources;
    // Overlapping plays of one clip beyond this reuse the clone started first.
    static constexpr int kMaxClonesPerClip = 4;

    // Every clone so far, in creation order; never removed.
    std::vector<Engine::Ref<Engine::AudioSource>> instantiatedAudioSources;
    // The clones counted as sounding: each entry stays one clip length.
    std::vector<Engine::Ref<Engine::AudioSource>> playingSoundAudioSourcesList;

    float SoundSpeed() const { return soundSpeed; }
    void SetSoundSpeed(float value);
    void PlaySoundWithNewSpeed();

    void PlaySound(const std::string& clipName, bool loop = false);
    Engine::AudioSource* instantiateSound(const std::string& clipName);
    void addPlayingSoundTemporarily(Engine::AudioSource* parSoundAudioSource);
    Engine::Routine removePlayingSoundFromList(
        Engine::Ref<Engine::AudioSource> parSoundAudioSource);

    // Whether a template of that name exists (a request for it would play).
    bool HasClip(const std::string& clipName) const;
    // PlaySound on the scene's manager when there is one; nothing (and no
    // manager made) when there is none, as in scenes built for tests.
    static void TryPlay(const std::string& clipName, bool loop = false);

protected:
    void Awake() override;

private:
    bool Sounding(const Engine::AudioSource* source) const;
    // Plays clipName over itself with an idle or a new clone.
    void Overlap(const std::string& clipName);

    float soundSpeed = 1;
};
