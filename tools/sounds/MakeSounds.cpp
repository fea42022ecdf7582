// Synthesises the game's sound effects as WAV files (mono, 16-bit, 44.1 kHz):
// soft, short and rounded, one family of sine bells, plucks and filtered
// noise. Each clip is scaled to a low peak (about -12 dBFS) so that several
// overlapping ones still sum below full scale. Run through tools/make-sounds;
// the WAVs are committed under assets/sounds/. Deterministic: the noise has a
// fixed seed, so a rerun writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// A fixed-seed generator for the noise.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967295.0 * 2 - 1;
    }
};

// Attack then exponential decay, both in seconds.
double Envelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    return std::exp(-(t - attack) / decay);
}

// A sine whose frequency glides from f0 to f1 over the clip, with a few soft
// harmonics; added into out at offset seconds.
void Tone(Samples& out, double offset, double seconds, double f0, double f1, double attack,
          double decay, double gain, std::vector<double> harmonics = {1.0}) {
    double phase = 0;
    const auto start = static_cast<std::size_t>(offset * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < start + count) out.resize(start + count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = t / seconds;
        // Exponential glide sounds even to the ear.
        const double f = f0 * std::pow(f1 / f0, k);
        phase += 2 * kPi * f / kRate;
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
        // A short fade at the very end so nothing clicks.
        const double tail = std::min(1.0, (seconds - t) / 0.004);
        out[start + i] += gain * v * Envelope(t, attack, decay) * tail;
    }
}

// Noise through a one-pole band (low-pass of cutoff minus low-pass of lowCut),
// both sweeping linearly from their start to their end values.
void Hiss(Samples& out, double offset, double seconds, double low0, double low1, double high0,
          double high1, double attack, double decay, double gain, std::uint32_t seed) {
    Noise noise;
    noise.state ^= seed;
    double a = 0, b = 0;
    const auto start = static_cast<std::size_t>(offset * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < start + count) out.resize(start + count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = t / seconds;
        const double high = high0 + (high1 - high0) * k;
        const double low = low0 + (low1 - low0) * k;
        const double ca = 1 - std::exp(-2 * kPi * high / kRate);
        const double cb = 1 - std::exp(-2 * kPi * low / kRate);
        const double n = noise.Next();
        a += ca * (n - a);
        b += cb * (n - b);
        const double tail = std::min(1.0, (seconds - t) / 0.004);
        out[start + i] += gain * (a - b) * Envelope(t, attack, decay) * tail;
    }
}

void Normalize(Samples& s, double peak) {
    double max = 0;
    for (double v : s) max = std::max(max, std::fabs(v));
    if (max <= 0) return;
    for (double& v : s) v *= peak / max;
}

bool WriteWav(const std::string& path, const Samples& s) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        f.put(static_cast<char>(v & 0xFF));
        f.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(f);
}

// Notes of the one key the bells share (A major pentatonic, around A5).
constexpr double kA5 = 880.0, kCs6 = 1108.73, kE6 = 1318.51, kFs6 = 1479.98, kA6 = 1760.0,
                 kE5 = 659.26;
const std::vector<double> kBell{1.0, 0.0, 0.18, 0.0, 0.06};  // odd, soft partials
const std::vector<double> kPluck{1.0, 0.35, 0.12};

struct Sound {
    const char* name;
    double peak;
    std::function<Samples()> make;
};

const std::vector<Sound>& Sounds() {
    static const std::vector<Sound> sounds{
        // A light tick for taps on the board.
        {"tap", 0.22,
         [] {
             Samples s = Silence(0.05);
             Tone(s, 0, 0.05, 1800, 1500, 0.001, 0.010, 1.0, {1.0, 0.2});
             Hiss(s, 0, 0.02, 2000, 2000, 7000, 7000, 0.0005, 0.004, 0.4, 1);
             return s;
         }},
        // Picking a tile up: a small rising pluck.
        {"tile_lift", 0.22,
         [] {
             Samples s = Silence(0.09);
             Tone(s, 0, 0.09, 520, 780, 0.004, 0.035, 1.0, kPluck);
             return s;
         }},
        // Setting it down: a low, rounded knock.
        {"tile_place", 0.26,
         [] {
             Samples s = Silence(0.11);
             Tone(s, 0, 0.11, 330, 220, 0.002, 0.030, 1.0, kPluck);
             Hiss(s, 0, 0.03, 150, 150, 1500, 900, 0.001, 0.008, 0.5, 2);
             return s;
         }},
        // A solved word: three rising bell notes.
        {"word_right", 0.24,
         [] {
             Samples s = Silence(0.55);
             Tone(s, 0.00, 0.30, kA5, kA5, 0.003, 0.10, 1.0, kBell);
             Tone(s, 0.08, 0.30, kCs6, kCs6, 0.003, 0.10, 0.9, kBell);
             Tone(s, 0.16, 0.38, kE6, kE6, 0.003, 0.14, 0.9, kBell);
             return s;
         }},
        // A wrong word: two soft falling notes, low and short.
        {"word_wrong", 0.24,
         [] {
             Samples s = Silence(0.36);
             Tone(s, 0.00, 0.16, 311, 294, 0.006, 0.07, 1.0, {1.0, 0.3, 0.15});
             Tone(s, 0.14, 0.22, 262, 233, 0.006, 0.09, 1.0, {1.0, 0.3, 0.15});
             return s;
         }},
        // Sending the reply: a short airy whoosh rising away.
        {"send", 0.22,
         [] {
             Samples s = Silence(0.28);
             Hiss(s, 0, 0.28, 300, 1400, 1200, 6000, 0.08, 0.09, 1.0, 3);
             Tone(s, 0.05, 0.2, 600, 1200, 0.05, 0.06, 0.15);
             return s;
         }},
        // A message arrives: a two-note "bloop" up a fourth.
        {"message_received", 0.24,
         [] {
             Samples s = Silence(0.30);
             Tone(s, 0.00, 0.14, kE5, kE5 * 1.02, 0.004, 0.05, 1.0, kPluck);
             Tone(s, 0.09, 0.21, kA5, kA5, 0.004, 0.07, 0.9, kPluck);
             return s;
         }},
        // The contact typing: three quiet taps of keys.
        {"typing", 0.12,
         [] {
             Samples s = Silence(0.60);
             const double at[] = {0.0, 0.16, 0.27, 0.45};
             for (int i = 0; i < 4; ++i) {
                 Hiss(s, at[i], 0.04, 800, 800, 5000, 5000, 0.0008, 0.007, 1.0,
                      10 + static_cast<std::uint32_t>(i));
                 Tone(s, at[i], 0.03, 1400 + 120.0 * i, 1300, 0.0008, 0.006, 0.25);
             }
             return s;
         }},
        // The closing sticker: a playful springy boing.
        {"sticker", 0.22,
         [] {
             Samples s = Silence(0.45);
             double phase = 0;
             for (std::size_t i = 0; i < s.size(); ++i) {
                 const double t = static_cast<double>(i) / kRate;
                 const double f =
                     420 + 260 * std::exp(-t * 9) * std::sin(2 * kPi * 11 * t) + 140 * t;
                 phase += 2 * kPi * f / kRate;
                 const double tail = std::min(1.0, (0.45 - t) / 0.004);
                 s[i] = (std::sin(phase) + 0.25 * std::sin(2 * phase)) * Envelope(t, 0.004, 0.13) *
                        tail;
             }
             return s;
         }},
        // Confetti: a soft pop and a sprinkle of high bells.
        {"confetti", 0.24,
         [] {
             Samples s = Silence(0.9);
             Hiss(s, 0, 0.08, 200, 200, 3000, 1500, 0.001, 0.015, 1.0, 4);
             const double notes[] = {kA6, kE6, kFs6, kA6 * 1.122, kCs6 * 2, kE6};
             for (int i = 0; i < 6; ++i)
                 Tone(s, 0.05 + 0.09 * i, 0.3, notes[i], notes[i], 0.002, 0.08, 0.35, kBell);
             return s;
         }},
        // A star filling on the result card: a bright bell with a sparkle above.
        {"star", 0.24,
         [] {
             Samples s = Silence(0.45);
             Tone(s, 0.00, 0.40, kE6, kE6, 0.002, 0.12, 1.0, kBell);
             Tone(s, 0.05, 0.30, kA6, kA6, 0.002, 0.08, 0.45, kBell);
             return s;
         }},
        // A coin landing in the counter: a short, high metallic ding.
        {"coin", 0.2,
         [] {
             Samples s = Silence(0.22);
             Tone(s, 0.00, 0.06, kFs6, kFs6, 0.001, 0.02, 0.6, {1.0, 0.0, 0.3});
             Tone(s, 0.04, 0.18, kA6 * 1.5, kA6 * 1.5, 0.001, 0.05, 1.0, {1.0, 0.0, 0.25});
             return s;
         }},
        // Buttons: a short round pop.
        {"button", 0.22,
         [] {
             Samples s = Silence(0.08);
             Tone(s, 0, 0.08, 700, 980, 0.002, 0.025, 1.0, {1.0, 0.15});
             return s;
         }},
    };
    return sounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const Sound& sound : Sounds()) {
        Samples s = sound.make();
        Normalize(s, sound.peak);
        const std::string path = dir + "/" + sound.name + ".wav";
        if (!WriteWav(path, s)) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
