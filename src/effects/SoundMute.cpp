/*
 * Keeps the mute state in file-level variables and turns it into the mixer's master volume, 0 or
 * 1. A toggle is stored only once SetUp has supplied a store.
 */
#include "src/effects/SoundMute.h"

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/storage/Prefs.h"

namespace {
Engine::Prefs* gStore = nullptr;
bool gMuted = false;

void Apply() {
    Engine::AudioOutput::Mixer().SetMasterVolume(gMuted ? 0.0f : 1.0f);
}
}  // namespace

void SoundMute::SetUp(Engine::Prefs* store, bool muteThisRun) {
    gStore = store;
    gMuted = muteThisRun || (store && store->GetString(std::string(PrefsKey)) == "1");
    Apply();
}

bool SoundMute::IsMuted() {
    return gMuted;
}

void SoundMute::SetMuted(bool muted) {
    gMuted = muted;
    if (gStore) gStore->SetString(std::string(PrefsKey), muted ? "1" : "0");
    // Applied before the event, so listeners find the mixer already switched.
    Apply();
    Changed().Raise(muted);
}

Engine::Event<bool>& SoundMute::Changed() {
    static Engine::Event<bool> event;
    return event;
}

void SoundMute::Reset() {
    gStore = nullptr;
    gMuted = false;
    Apply();
}
