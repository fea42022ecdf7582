/*
 * Advances particles in time steps and adds new ones from bursts and a steady rate. Update passes
 * the frame's delta to Simulate, which moves, ages and removes the live particles, then walks the
 * loop time in spans; EmitSpan finds the births due in each span and EmitOne makes them. Loop time
 * and the fraction of a particle still owed carry over between steps. Random numbers come from one
 * generator, so the order of the draws is part of the result.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Summed frame deltas fall a hair short of exact times (ten steps of 0.1 s
// are not quite 1 s); births and deaths that close count as due.
constexpr float kTimeSlack = 1e-5f;

// Systems without an explicit seed still differ from one another, and a run
// is the same every time.
std::uint64_t NextDefaultSeed() {
    // The seed depends on how many systems were constructed before this one.
    static std::uint64_t next = 0x5eed;
    return next++;
}

}  // namespace

ParticleSystem::ParticleSystem() : Graphic(DrawKind::Particles), _random(NextDefaultSeed()) {
    SetRaycastTarget(false);
}

void ParticleSystem::SetDuration(float seconds) {
    // The lower limit keeps the division by _duration in EmitOne away from zero and gives each
    // loop in Simulate some time to cover.
    _duration = std::max(seconds, 0.01f);
}

void ParticleSystem::SetEmissionRate(float perSecond) {
    _emissionRate = std::max(0.0f, perSecond);
}

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
    _bursts = std::move(bursts);
}

void ParticleSystem::AddBurst(float time, int count) {
    _bursts.push_back({time, count});
}

void ParticleSystem::SetStartColor(Color color) {
    _startColor.mode = ParticleColorMode::Solid;
    _startColor.color = color;
}

void ParticleSystem::SetStartColor(const Engine::Gradient& gradient) {
    _startColor.mode = ParticleColorMode::Gradient;
    _startColor.gradient = gradient;
}

void ParticleSystem::SetStartColorRandom(const Engine::Gradient& gradient) {
    _startColor.mode = ParticleColorMode::RandomColor;
    _startColor.gradient = gradient;
}

void ParticleSystem::SetColorOverLifetime(const Engine::Gradient& gradient) {
    _colorOverLifetime = gradient;
    _useColorOverLifetime = true;
}

void ParticleSystem::Play() {
    _playing = true;
    // A one-shot system that ran out has _emitting off while _playing is still on, so testing
    // _emitting lets it start again.
    if (_emitting) return;
    _emitting = true;
    _time = 0;
    _emitDebt = 0;
}

void ParticleSystem::Stop() {
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Clear() {
    if (_particles.empty()) return;
    _particles.clear();
    SetVisualDirty();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(_time);
}

float ParticleSystem::Pick(FloatRange range) {
    // Always draw, so one setting's range never shifts the others' numbers.
    const float u = static_cast<float>(_random.NextDouble());
    return range.min + (range.max - range.min) * u;
}

void ParticleSystem::EmitOne(float loopTime) {
    // At the limit the birth is dropped before any draw, so it uses up no random numbers.
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;
    Particle p;
    const float scale = DistanceScale();
    p.lifetime = Pick(_startLifetime);
    const float speed = Pick(_startSpeed) * scale;
    p.startSize = Pick(_startSize) * scale;
    p.size = p.startSize * _sizeStart;
    // Half the spread lies on each side: direction 90 with spread 50 gives angles from 65 to 115.
    const float degrees = _direction + (static_cast<float>(_random.NextDouble()) - 0.5f) * _spread;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    const float ox = (static_cast<float>(_random.NextDouble()) - 0.5f) * _emitterSize.x * scale;
    const float oy = (static_cast<float>(_random.NextDouble()) - 0.5f) * _emitterSize.y * scale;
    // Drawn only when set, so systems without them keep their numbers.
    if (_startRotation.min != 0 || _startRotation.max != 0) p.rotation = Pick(_startRotation);
    if (_angularVelocity.min != 0 || _angularVelocity.max != 0)
        p.angularVelocity = Pick(_angularVelocity);
    p.position = GetTransform().Position().XY() + Vec2(ox, oy);
    switch (_startColor.mode) {
        case ParticleColorMode::Solid:
            p.startColor = _startColor.color;
            break;
        case ParticleColorMode::Gradient:
            p.startColor = _startColor.gradient.Evaluate(loopTime / _duration);
            break;
        case ParticleColorMode::RandomColor:
            p.startColor = _startColor.gradient.Evaluate(static_cast<float>(_random.NextDouble()));
            break;
    }
    p.color = _useColorOverLifetime ? p.startColor * _colorOverLifetime.Evaluate(0) : p.startColor;
    _particles.push_back(p);
}

void ParticleSystem::EmitSpan(float from, float to) {
    // A burst on a step boundary belongs to the step that starts there.
    for (const ParticleBurst& b : _bursts) {
        // Both ends shift by the same slack, so neighbouring spans meet without a gap and a burst
        // on their border fires once.
        if (b.time >= from - kTimeSlack && b.time < to - kTimeSlack) {
            for (int i = 0; i < b.count; ++i) EmitOne(b.time);
        }
    }
    if (_emissionRate <= 0) return;
    // With 0.3 owed, a rate of 10 and a span of 0.25 s, owed is 2.8: two particles are born, 0.07
    // s and 0.17 s into the span, and 0.8 carries over.
    const float owed = _emitDebt + _emissionRate * (to - from);
    const int due = static_cast<int>(std::floor(owed + kTimeSlack));
    for (int k = 1; k <= due; ++k) {
        const float at = std::clamp(from + (k - _emitDebt) / _emissionRate, from, to);
        EmitOne(at);
    }
    // The slack can count a particle as due slightly early, which would otherwise leave a tiny
    // negative debt.
    _emitDebt = std::max(0.0f, owed - static_cast<float>(due));
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    const bool hadParticles = !_particles.empty();
    const Vec2 gravity = _gravity * DistanceScale();
    // Exponential decay makes the drag itself independent of the step length: two steps of 0.5 s
    // multiply to the same factor as one of 1 s.
    const float keep = _drag > 0 ? std::exp(-_drag * seconds) : 1;
    const bool sized = _sizeStart != 1 || _sizeEnd != 1;
    for (Particle& p : _particles) {
        p.age += seconds;
        // Velocity is updated before position, so this step's move already includes its gravity
        // and drag.
        p.velocity += gravity * seconds;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        if (sized) {
            const float life = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1;
            p.size = p.startSize * (_sizeStart + (_sizeEnd - _sizeStart) * life);
        }
    }
    // Removing the dead before emission frees their places under _maxParticles for this step's
    // births.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime - kTimeSlack; });
    if (_useColorOverLifetime) {
        for (Particle& p : _particles) {
            const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
            p.color = p.startColor * _colorOverLifetime.Evaluate(life);
        }
    }

    // With a 1 s loop at 0.8 s and a step of 0.5 s, the span 0.8 to 1 is emitted first, then the
    // time wraps to 0 and the remaining 0.3 s runs as 0 to 0.3.
    float left = seconds;
    // A step longer than many loops still ends; the cap only guards silly settings.
    for (int guard = 0; _emitting && left > 0 && guard < 1000; ++guard) {
        const float end = _time + left;
        if (end < _duration - kTimeSlack) {
            EmitSpan(_time, end);
            _time = end;
            left = 0;
            break;
        }
        EmitSpan(_time, _duration);
        left = end - _duration;
        if (left < kTimeSlack) left = 0;
        if (_looping) {
            _time = 0;
        } else {
            _time = _duration;
            // _playing stays on, so IsPlaying holds until the last particle is gone.
            _emitting = false;
        }
    }
    // hadParticles covers the step in which the last particle dies, which still has to be redrawn.
    if (hadParticles || !_particles.empty()) SetVisualDirty();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::DistanceScale() const {
    // Only the x scale counts, and its absolute value keeps a mirrored parent from reversing
    // speeds.
    return _scaleWithHierarchy ? std::fabs(GetTransform().LossyScale().x) : 1.0f;
}

float ParticleSystem::DrawRotation(const Particle& particle) const {
    // A particle at rest has no direction to follow, so it keeps its own rotation.
    if (!_alignToVelocity || (particle.velocity.x == 0 && particle.velocity.y == 0))
        return particle.rotation;
    // The long side (height when the aspect is below 1) along the motion.
    const float along =
        std::atan2(particle.velocity.y, particle.velocity.x) * 180.0f / std::numbers::pi_v<float>;
    // An unturned particle has its height pointing up, while atan2 measures from the right: moving
    // up gives 90 - 90 = 0, moving right gives -90.
    return along - 90.0f + particle.rotation;
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

// Stop also turns _emitting off, so the next Play starts the loop from zero.
void ParticleSystem::OnDisable() {
    // A parked effect comes back clean.
    Stop();
    Clear();
}

}  // namespace Engine
