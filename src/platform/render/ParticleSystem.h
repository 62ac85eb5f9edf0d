#pragma once
// A particle effect: camera-facing soft dots emitted from the object's position in a cone around
// its +z (or in all directions), moving at a start speed under optional gravity, their size and
// colour following the particle's life. Simulated in the frame tick from Time::deltaTime (so
// time scale pauses it), with its own random source so effects never disturb the game's.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace platform {

enum class ParticleSpace { World, Local };

struct ParticleSettings {
  float duration = 1.0f;    // seconds of one cycle of emission
  bool loop = true;         // start again after `duration`
  bool playOnStart = true;  // begin playing before the first frame
  float rate = 20.0f;       // particles per second while emitting
  int burst = 0;            // particles emitted at once at the start of each cycle
  int maxParticles = 500;
  float lifetime = 1.0f;  // seconds (a random factor of 1 - lifetimeSpread .. 1 applies)
  float lifetimeSpread = 0.3f;
  float speed = 2.0f;        // world units per second at birth
  float speedSpread = 0.3f;  // fraction of speed, random per particle
  float coneAngle = 25.0f;   // degrees around +z; 180 sends particles every way
  float emitRadius = 0.0f;   // birth points spread in a sphere of this radius
  float gravity = 0.0f;      // world units per second^2, downward (-y)
  float startSize = 0.3f;    // world units (diameter)
  float endSize = 0.0f;      // size at the end of life (linear between)
  Gradient colorOverLife{{{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}}};
  ParticleSpace space = ParticleSpace::World;
  bool additive = false;  // glowing sparks add light instead of covering
};

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;  // world or local, by `space`
    Vec3 velocity;
    float age = 0, lifetime = 1;
  };

  ParticleSystem();
  explicit ParticleSystem(ParticleSettings settings);
  ~ParticleSystem() override;

  ParticleSettings& settings() { return _settings; }
  const ParticleSettings& settings() const { return _settings; }
  // The look of each particle: the material's texture (the default is a soft round dot) times its
  // colour times the colour over life. The effect draws itself; this is its renderer's material,
  // and swapping it (e.g. a different sparkle for a top jump) takes effect on the next frame.
  const MaterialPtr& material() const { return _material; }
  void SetMaterial(MaterialPtr m) { _material = std::move(m); }

  // Starts (or restarts) emitting from the start of a cycle. Living particles stay.
  void Play();
  // Stops emitting; living particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { _particles.clear(); }
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // True while emitting or while particles are alive.
  bool isPlaying() const { return _emitting || !_particles.empty(); }
  bool isEmitting() const { return _emitting; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }

  // The world position of a particle, and its size and colour now.
  Vec3 WorldPosition(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  // Advances the effect by `seconds` (the frame tick does this with Time::deltaTime).
  void Simulate(float seconds);

  static const std::vector<ParticleSystem*>& all();

 protected:
  void OnStart() override;
  void OnTick() override;

 private:
  float Rand01();
  void Spawn();

  ParticleSettings _settings;
  MaterialPtr _material;
  std::vector<Particle> _particles;
  bool _emitting = false;
  float _cycleTime = 0;
  float _emitDebt = 0;
  uint32_t _rng = 0x9E3779B9u;
};

}  // namespace platform
