/*
 * Plays the game's mix through an SDL audio queue and loads WAV files as float clips.
 * InstallSdlAudio opens the device and hands it to AudioOutput; from then on each Pump call tops
 * the queue up from the mixer. Loading is separate from the device: LoadWavClips fills the shared
 * library by way of LoadWavClip and works without an open device.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/Log.h"
#include "engine/storage/Json.h"

namespace Engine {

namespace {
// How far ahead of the speaker the queue is kept: enough for a slow frame.
constexpr double kQueueSeconds = 0.07;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (!SdlRuntime::EnsureAudio(error)) return nullptr;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the game's thread
    // Only the frequency may differ from the request, so SDL converts behind the scenes if the
    // hardware wants another format or channel count. Pump relies on this when it queues stereo
    // floats.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->_device = id;
    device->_rate = have.freq;
    // SDL opens devices paused; without this call the queue would never drain.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
}

// Mixes just enough frames to bring the queue back to its target. At 48000 Hz the target is 3360
// frames, so with 1360 still queued it mixes 2000 frames, or 4000 floats. If calls come further
// apart than the queue lasts, the sound breaks up.
void SdlAudioDevice::Pump(AudioMixer& mixer) {
    const int queuedFrames =
        static_cast<int>(SDL_GetQueuedAudioSize(_device) / (2 * sizeof(float)));
    const int target = static_cast<int>(kQueueSeconds * _rate);
    const int frames = target - queuedFrames;
    if (frames <= 0) return;
    _buffer.resize(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(_buffer.data(), frames, _rate);
    SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(_buffer.size() * sizeof(float)));
}

bool InstallSdlAudio() {
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    if (!device) {
        Log::Warning("no audio device (" + error + "); playing without sound");
        AudioOutput::SetDevice(nullptr);
        return false;
    }
    AudioOutput::SetDevice(std::move(device));
    return true;
}

std::unique_ptr<AudioClip> LoadWavClip(const std::string& path, const std::string& name,
                                       std::string& error) {
    std::string bytes;
    if (!ReadTextFile(path, bytes, error)) return nullptr;
    // The stream reads straight from `bytes` without copying, so the string must outlive the load.
    // SDL_LoadWAV_RW closes the stream itself, even on failure, because of its argument 1.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // A compressed file's last block is padded; its fact chunk has the length.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &data, &length)) {
        error = path + ": not a WAV file SDL can read: " + SDL_GetError();
        return nullptr;
    }
    // Mono stays mono, and anything above two channels is mixed down to stereo by the converter
    // below.
    const int channels = std::min<int>(format.channels, 2);
    if (format.format == AUDIO_S16SYS && format.channels <= 2) {
        // The 16-bit samples tools/make-sounds writes: floats scaled as SDL's
        // converter scales them, without its working copies.
        const auto* in = reinterpret_cast<const Sint16*>(data);
        std::vector<float> samples(in, in + length / sizeof(Sint16));
        // Maps the 16-bit range to -1 up to just under 1: 16384 becomes 0.5 and -32768 becomes -1.
        for (float& v : samples) v *= 1.0f / 32768.0f;
        SDL_FreeWAV(data);
        return std::make_unique<AudioClip>(name, format.freq, channels, std::move(samples));
    }
    SDL_AudioCVT cvt;
    // Source and target rates are the same, so nothing is resampled and the clip keeps the file's
    // own rate.
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), format.freq) < 0) {
        error = path + ": cannot convert its samples: " + SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the growth: 1000 bytes of 8-bit mono
    // become 4000 bytes of floats.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = path + ": cannot convert its samples: " + SDL_GetError();
        return nullptr;
    }
    // Without a conversion the data is already float and `length` stands; otherwise len_cvt is the
    // real size, which can be less than the buffer's.
    const std::size_t bytesOut = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytesOut / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_unique<AudioClip>(name, format.freq, channels, std::move(samples));
}

// A failed file does not stop the rest; its path and reason go into the returned list, which is
// empty when all went well. Names already in the library are skipped without touching the disk.
std::vector<std::string> LoadWavClips(const std::string& folder,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> problems;
    AudioClipLibrary& library = AudioClipLibrary::Shared();
    for (const std::string& name : names) {
        if (library.Find(name)) continue;
        const std::string path = folder + "/" + name + ".wav";
        std::string error;
        std::unique_ptr<AudioClip> clip = LoadWavClip(path, name, error);
        if (clip)
            library.Add(std::move(clip));
        else
            problems.push_back(path + " (" + error + ")");
    }
    return problems;
}

}  // namespace Engine
