#pragma once
// AudioClip: a sound held in memory as float samples (-1..1), mono or
// interleaved stereo, with its name and rate. Clips are assets: loaded once
// (the SDL backend reads WAV files) and kept for the run.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<float>& Samples() const { return _samples; }
    // Sample frames (one sample per channel each).
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds at pitch 1.
    float Length() const;
    // Channel c of frame i (the left channel of stereo for c 0).
    float Sample(std::size_t frame, int channel) const {
        return _samples[frame * static_cast<std::size_t>(_channels) +
                        static_cast<std::size_t>(channel % _channels)];
    }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};

// Owns the clips by name for the whole run.
class AudioClipLibrary {
public:
    static AudioClipLibrary& Shared();
    // Replaces a clip of the same name (earlier pointers to it stay valid
    // until the library is cleared).
    const AudioClip* Add(std::unique_ptr<AudioClip> clip);
    const AudioClip* Find(std::string_view name) const;
    std::size_t Count() const { return _byName.size(); }

private:
    std::vector<std::unique_ptr<AudioClip>> _clips;
    std::map<std::string, const AudioClip*, std::less<>> _byName;
};

}  // namespace Engine
