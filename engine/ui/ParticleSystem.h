#pragma once
// ParticleSystem: a headless 2D particle simulation for effects (confetti,
// sparkles). Particles live in world space (pixels, y up) and are born at
// the node's position; the renderer draws each as a square of its size, or
// as the system's sprite, turned by the particle's rotation. Distances
// (speed, size, emitter box, gravity) are world pixels, or, with
// ScaleWithHierarchy, the node's own units (under a scaled canvas they
// scale with it, as the rest of the UI does). The simulation is
// deterministic: its own generator, seeded by SetSeed.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct Sprite;

// A value picked uniformly between min and max for every particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float min_, float max_) : min(min_), max(max_) {}
    friend constexpr bool operator==(FloatRange, FloatRange) = default;
};

struct ParticleBurst {
    float time = 0;  // seconds into each loop
    int count = 0;
};

enum class ParticleColorMode : std::uint8_t {
    Solid,        // every particle starts with one colour
    Gradient,     // the colour along the gradient at the system's normalized time
    RandomColor,  // each particle a colour picked at random from the gradient
};

struct ParticleStartColor {
    ParticleColorMode mode = ParticleColorMode::Solid;
    Color color = Color::White();
    Engine::Gradient gradient;
};

struct Particle {
    Vec2 position;  // world pixels
    Vec2 velocity;  // pixels per second
    float size = 0;
    Color startColor;
    Color color;  // start colour times the colour over lifetime
    float lifetime = 0;
    float age = 0;
    float rotation = 0;         // degrees, counter-clockwise
    float angularVelocity = 0;  // degrees per second
    float startSize = 0;        // size before the size over lifetime
    float Remaining() const { return lifetime - age; }
};

class ParticleSystem final : public Graphic {
public:
    ParticleSystem();

    // Settings. Times in seconds, distances in pixels, angles in degrees
    // (0 points right, 90 up).
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    // Plays whenever the component becomes enabled.
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond);
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts);
    void AddBurst(float time, int count);
    FloatRange StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(FloatRange seconds) { _startLifetime = seconds; }
    FloatRange StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(FloatRange pixelsPerSecond) { _startSpeed = pixelsPerSecond; }
    FloatRange StartSize() const { return _startSize; }
    void SetStartSize(FloatRange pixels) { _startSize = pixels; }
    float Direction() const { return _direction; }
    void SetDirection(float degrees) { _direction = degrees; }
    // The full width of the cone the particles fly out in.
    float Spread() const { return _spread; }
    void SetSpread(float degrees) { _spread = degrees; }
    // A box around the node's position that particles start in (0: a point).
    Vec2 EmitterSize() const { return _emitterSize; }
    void SetEmitterSize(Vec2 pixels) { _emitterSize = pixels; }
    // Acceleration in pixels per second squared; {0, -980} pulls down.
    Vec2 Gravity() const { return _gravity; }
    void SetGravity(Vec2 acceleration) { _gravity = acceleration; }
    // Starting turn of each particle and its spin, in degrees (per second).
    FloatRange StartRotation() const { return _startRotation; }
    void SetStartRotation(FloatRange degrees) { _startRotation = degrees; }
    FloatRange AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(FloatRange degreesPerSecond) { _angularVelocity = degreesPerSecond; }
    // Share of its speed a particle loses per second (air drag); 0 is none.
    float Drag() const { return _drag; }
    void SetDrag(float perSecond) { _drag = perSecond > 0 ? perSecond : 0; }
    // Size multiplier from birth to death, linear (1, 1: no change).
    void SetSizeOverLifetime(float start, float end) {
        _sizeStart = start;
        _sizeEnd = end;
    }
    float SizeAtBirth() const { return _sizeStart; }
    float SizeAtDeath() const { return _sizeEnd; }
    // Width over height of each particle as drawn (1: square; below 1 a
    // strand). With AlignToVelocity the long side follows the motion.
    float Aspect() const { return _aspect; }
    void SetAspect(float widthOverHeight) { _aspect = widthOverHeight > 0 ? widthOverHeight : 1; }
    bool AlignToVelocity() const { return _alignToVelocity; }
    void SetAlignToVelocity(bool align) { _alignToVelocity = align; }
    // Drawn for each particle (tinted by its colour); none draws squares.
    const Sprite* ParticleSprite() const { return _sprite; }
    void SetParticleSprite(const Sprite* sprite) { _sprite = sprite; }
    // The rotation a particle is drawn with (its own, or along its motion).
    float DrawRotation(const Particle& particle) const;

    bool ScaleWithHierarchy() const { return _scaleWithHierarchy; }
    void SetScaleWithHierarchy(bool scale) { _scaleWithHierarchy = scale; }

    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count > 0 ? count : 0; }

    const ParticleStartColor& StartColor() const { return _startColor; }
    void SetStartColor(const ParticleStartColor& startColor) { _startColor = startColor; }
    void SetStartColor(Color color);
    void SetStartColor(const Engine::Gradient& gradient);
    void SetStartColorRandom(const Engine::Gradient& gradient);
    // Multiplies each particle's start colour over its life (alpha keys make
    // it fade); off by default.
    bool HasColorOverLifetime() const { return _useColorOverLifetime; }
    const Engine::Gradient& ColorOverLifetime() const { return _colorOverLifetime; }
    void SetColorOverLifetime(const Engine::Gradient& gradient);
    void ClearColorOverLifetime() { _useColorOverLifetime = false; }

    void SetSeed(std::uint64_t seed) { _random = RandomGenerator(seed); }

    // Starts emitting from the loop's beginning; nothing while it still emits.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes the live particles; emission goes on as it was.
    void Clear();
    // Emits count particles now (also when not playing).
    void Emit(int count);

    // Played and not stopped, with something left to do (emission, or
    // particles alive).
    bool IsPlaying() const { return _playing && IsAlive(); }
    bool IsEmitting() const { return _emitting; }
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    bool NeedsFrames() const override { return IsAlive(); }
    // Seconds into the current loop.
    float PlaybackTime() const { return _time; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // A particle's colour as drawn: times the system's own colour, tint and
    // CanvasGroup alpha.
    Color DrawColor(const Particle& particle) const { return particle.color * EffectiveColor(); }

    // Advances the simulation (Update does this with the frame's delta):
    // live particles move and age first, then new ones are born at the
    // emitter and move from the next step on.
    void Simulate(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Births due in the loop time span [from, to).
    void EmitSpan(float from, float to);
    void EmitOne(float loopTime);
    float DistanceScale() const;
    float Pick(FloatRange range);

    std::vector<Particle> _particles;
    std::vector<ParticleBurst> _bursts;
    ParticleStartColor _startColor;
    Engine::Gradient _colorOverLifetime;
    RandomGenerator _random;
    FloatRange _startLifetime{5};
    FloatRange _startSpeed{100};
    FloatRange _startSize{10};
    FloatRange _startRotation{0};
    FloatRange _angularVelocity{0};
    const Sprite* _sprite = nullptr;
    float _drag = 0;
    float _sizeStart = 1, _sizeEnd = 1;
    float _aspect = 1;
    bool _alignToVelocity = false;
    bool _scaleWithHierarchy = false;
    Vec2 _emitterSize;
    Vec2 _gravity;
    float _duration = 5;
    float _emissionRate = 10;
    float _direction = 90;
    float _spread = 50;
    float _time = 0;
    float _emitDebt = 0;  // fractional particles owed by the rate
    int _maxParticles = 1000;
    bool _looping = true;
    bool _playOnAwake = false;
    bool _useColorOverLifetime = false;
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace Engine
