/*
 * Simulates particle effects on the CPU. OnStart may call Play, then OnTick feeds frame time to
 * Simulate, which ages and moves the living particles before turning the emission rate into new
 * ones through Emit and Spawn. WorldPosition, SizeOf and ColorOf derive a particle's current look
 * from its state and the settings. Live effects are listed in a registry in creation order.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> r;
  return r;
}
// Each effect gets a different stream, reproducibly in creation order.
uint32_t g_nextSeed = 0x2545F491u;
}  // namespace

ParticleSystem::ParticleSystem() {
  Registry().push_back(this);
  // The low bit is forced on because xorshift started from zero would return zero forever.
  _rng = (g_nextSeed += 0x9E3779B9u) | 1u;
}
ParticleSystem::ParticleSystem(ParticleSettings settings) : ParticleSystem() { _settings = std::move(settings); }
ParticleSystem::~ParticleSystem() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Registry(); }

float ParticleSystem::Rand01() {
  // xorshift32: cheap, and independent of the engine's random source.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never rounds up to 1.
  return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnStart() {
  // If Play was already called, a second call would restart the cycle and repeat the burst.
  if (_settings.playOnStart && !_emitting) Play();
}

void ParticleSystem::OnTick() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  _emitting = true;
  _cycleTime = 0;
  _emitDebt = 0;
  if (_settings.burst > 0) Emit(_settings.burst);
}

void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
  // The cap applies to bursts too: with 498 alive and a maximum of 500, Emit(10) adds two.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < std::max(0, _settings.maxParticles); ++i) Spawn();
}

void ParticleSystem::Spawn() {
  const ParticleSettings& s = _settings;
  // Direction inside the cone around +z: uniform over the cap's solid angle.
  float cone = math::Clamp(s.coneAngle, 0.0f, 180.0f) * DEG2RAD;
  // Even steps in the cosine give even coverage of the sphere's surface. At 180 degrees cos(cone)
  // is -1, so cosT runs from 1 to -1 and covers every direction.
  float cosT = 1.0f - Rand01() * (1.0f - std::cos(cone));
  float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  float phi = Rand01() * 2 * PI;
  Vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  Vec3 offset(0);
  if (s.emitRadius > 0) offset = Vec3(Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1) * s.emitRadius;
  float speed = s.speed * (1.0f - s.speedSpread * Rand01());
  Particle p;
  // The lower limit keeps age / lifetime in SizeOf and ColorOf from dividing by zero.
  p.lifetime = std::max(0.01f, s.lifetime * (1.0f - math::Clamp01(s.lifetimeSpread) * Rand01()));
  if (s.space == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.position() + t.rotation() * offset;
    p.velocity = t.rotation() * dir * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const ParticleSettings& s = _settings;
  // Age and move the living; the dead are swapped out (order does not matter for soft dots).
  Vec3 g(0, -s.gravity, 0);
  // Local velocities turn with the object, so world down is turned into its frame first.
  if (s.space == ParticleSpace::Local) g = glm::inverse(transform().rotation()) * g;
  for (size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved into this slot still needs its own step.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!_emitting) return;
  _cycleTime += dt;
  // Carries fractions between steps: at rate 20 and dt 0.016 the debt grows by 0.32, so the fourth
  // step reaches 1.28, emits one and keeps 0.28. Particles refused by the cap are not owed later.
  _emitDebt += s.rate * dt;
  int n = static_cast<int>(_emitDebt);
  _emitDebt -= static_cast<float>(n);
  Emit(n);
  if (_cycleTime >= s.duration) {
    if (s.loop) {
      // Keeps the overshoot so cycles do not drift: 1.02 seconds into a 1 second cycle restarts at
      // 0.02.
      _cycleTime = std::fmod(_cycleTime, std::max(s.duration, 1e-3f));
      if (s.burst > 0) Emit(s.burst);
    } else {
      _emitting = false;
    }
  }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return _settings.space == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return math::LerpUnclamped(_settings.startSize, _settings.endSize, p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& p) const { return _settings.colorOverLife.Evaluate(p.age / p.lifetime); }

}  // namespace platform
