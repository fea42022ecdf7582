/*
 * Keeps one process-wide output device and one mixer, and on each pump hands that mixer to the
 * installed device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixer.h"

namespace Engine {

namespace {
struct OutputState {
    std::unique_ptr<IAudioDevice> device = std::make_unique<NullAudioDevice>();
    AudioMixer mixer;
};

OutputState& State() {
    static OutputState state;
    return state;
}
}  // namespace

IAudioDevice& AudioOutput::Device() {
    return *State().device;
}

void AudioOutput::SetDevice(std::unique_ptr<IAudioDevice> device) {
    // The pointer is never left empty, so Device and Pump can dereference it unchecked.
    State().device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

AudioMixer& AudioOutput::Mixer() {
    return State().mixer;
}

void AudioOutput::Pump() {
    State().device->Pump(State().mixer);
}

}  // namespace Engine
