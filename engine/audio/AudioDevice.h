#pragma once
// Where sound goes. A device that plays sound mixes the sources itself when
// the backend's loop pumps it, once per frame. The null device plays nothing:
// then each AudioSource moves itself on in its Update by the frame's
// unscaled time (Time's unscaled delta), so under a fixed step a one-second
// clip at pitch 2 ends after half a second of frames, and the time scale
// does not slow sound down, as it would not on a real speaker.
// AudioOutput holds the device in use: the null device until a backend
// installs a real one.

#include <memory>
#include <string_view>

namespace Engine {

class AudioMixer;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual std::string_view Name() const = 0;
    // False: the sources move themselves on with the frame time.
    virtual bool PlaysSound() const = 0;
    // Once per frame, from the backend's loop: mix what is due.
    virtual void Pump(AudioMixer& mixer) = 0;
};

class NullAudioDevice final : public IAudioDevice {
public:
    std::string_view Name() const override { return "null"; }
    bool PlaysSound() const override { return false; }
    void Pump(AudioMixer&) override {}
};

class AudioOutput {
public:
    static IAudioDevice& Device();
    // nullptr goes back to the null device.
    static void SetDevice(std::unique_ptr<IAudioDevice> device);
    static AudioMixer& Mixer();
    // The backend's loop calls this once per frame.
    static void Pump();
};

}  // namespace Engine
