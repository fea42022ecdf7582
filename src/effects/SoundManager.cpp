#include "src/effects/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
bool Named(const Engine::AudioClip* clip, const std::string& name) {
    return clip && clip->Name() == name;
}
}  // namespace

void SoundManager::Awake() {
    Engine::ComponentSingleton<SoundManager>::Awake();
    // There is one scene for the whole run, so the manager outlives every
    // screen change without more ado.
}

void SoundManager::SetSoundSpeed(float value) {
    soundSpeed = value;
    PlaySoundWithNewSpeed();
}

void SoundManager::PlaySoundWithNewSpeed() {
    for (const auto& ref : instantiatedAudioSources) {
        if (Engine::AudioSource* source = ref.Get()) source->SetPitch(soundSpeed);
    }
}

void SoundManager::TryPlay(const std::string& clipName, bool loop) {
    Engine::Scene* scene = Engine::Scene::Active();
    if (SoundManager* manager = scene ? scene->FindObjectOfType<SoundManager>() : nullptr) {
        manager->PlaySound(clipName, loop);
    }
}

bool SoundManager::HasClip(const std::string& clipName) const {
    return std::any_of(audioSources.begin(), audioSources.end(),
                       [&](const AudioSourceTemplate& t) { return Named(t.clip, clipName); });
}

bool SoundManager::Sounding(const Engine::AudioSource* source) const {
    return std::any_of(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                       [&](const auto& ref) { return ref.Get() == source; });
}

void SoundManager::Overlap(const std::string& clipName) {
    // An idle clone of the clip serves before a new one is made, and a
    // clip never has more than kMaxClonesPerClip: a long game would
    // otherwise pile up one clone per overlap, each mixed every frame.
    Engine::AudioSource* idle = nullptr;
    int clones = 0;
    for (const auto& ref : instantiatedAudioSources) {
        Engine::AudioSource* s = ref.Get();
        if (!s || !Named(s->Clip(), clipName)) continue;
        ++clones;
        if (!idle && !Sounding(s)) idle = s;
    }
    if (!idle && clones < kMaxClonesPerClip) {
        instantiateSound(clipName);
        return;
    }
    if (!idle) {
        // All busy: the one started longest ago starts over.
        for (const auto& ref : playingSoundAudioSourcesList) {
            if (Engine::AudioSource* s = ref.Get(); s && Named(s->Clip(), clipName)) {
                idle = s;
                break;
            }
        }
    }
    const auto it =
        std::find_if(audioSources.begin(), audioSources.end(),
                     [&](const AudioSourceTemplate& t) { return Named(t.clip, clipName); });
    if (!idle || it == audioSources.end()) return;
    // As a fresh clone would sound: its template's loop flag and pitch.
    idle->SetLoop(it->loop);
    idle->SetPitch(it->pitch);
    idle->Play();
    addPlayingSoundTemporarily(idle);
}

void SoundManager::PlaySound(const std::string& clipName, bool loop) {
    for (const auto& ref : playingSoundAudioSourcesList) {
        if (Engine::AudioSource* s = ref.Get(); s && Named(s->Clip(), clipName)) {
            // Still sounding: another clone overlaps it, as its template says.
            Overlap(clipName);
            return;
        }
    }
    Engine::AudioSource* source = nullptr;
    for (const auto& ref : instantiatedAudioSources) {
        if (Engine::AudioSource* s = ref.Get(); s && Named(s->Clip(), clipName)) {
            source = s;
            break;
        }
    }
    if (!source) {
        source = instantiateSound(clipName);
        if (!source) return;
    } else {
        source->Play();
        addPlayingSoundTemporarily(source);
    }
    source->SetLoop(loop);
    source->SetPitch(soundSpeed);
}

Engine::AudioSource* SoundManager::instantiateSound(const std::string& clipName) {
    const auto it =
        std::find_if(audioSources.begin(), audioSources.end(),
                     [&](const AudioSourceTemplate& t) { return Named(t.clip, clipName); });
    if (it == audioSources.end()) {
        Engine::Log::Warning("no audio required");
        return nullptr;
    }
    Engine::Scene& scene = GetScene();
    scene.BeginBuild();
    Engine::GameObject& node = scene.CreateObject(clipName, &GetGameObject(), true);
    Engine::AudioSource* clone = node.AddComponent<Engine::AudioSource>();
    clone->SetClip(it->clip);
    clone->SetLoop(it->loop);
    clone->SetPitch(it->pitch);
    clone->SetVolume(it->volume);
    clone->SetPlayOnAwake(it->playOnAwake);
    // It starts playing here, on its creation, as its template is set to.
    scene.EndBuild();
    instantiatedAudioSources.emplace_back(clone);
    addPlayingSoundTemporarily(clone);
    return clone;
}

void SoundManager::addPlayingSoundTemporarily(Engine::AudioSource* parSoundAudioSource) {
    playingSoundAudioSourcesList.emplace_back(parSoundAudioSource);
    StartRoutine(removePlayingSoundFromList(parSoundAudioSource));
}

Engine::Routine SoundManager::removePlayingSoundFromList(
    Engine::Ref<Engine::AudioSource> parSoundAudioSource) {
    const Engine::AudioSource* source = parSoundAudioSource.Get();
    const float length = source && source->Clip() ? source->Clip()->Length() : 0;
    co_await Engine::WaitSeconds(length);
    const auto it = std::find(playingSoundAudioSourcesList.begin(),
                              playingSoundAudioSourcesList.end(), parSoundAudioSource);
    if (it != playingSoundAudioSourcesList.end()) playingSoundAudioSourcesList.erase(it);
}
