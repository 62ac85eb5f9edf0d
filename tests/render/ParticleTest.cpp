/*
 * Drives particle systems through engine frames or direct simulation steps and checks which
 * particles live, where they sit and how they look. The fixture resets the engine before each
 * test, and playOnStart is off throughout, so particles come from Play or Emit alone.
 */
#include "render/RenderFixture.h"

using namespace platform;

TEST_F(RenderTest, ParticlesPlayStopAndFinishTheirLives) {
  auto* o = GameObject::Create("Fx");
  ParticleSettings s;
  s.rate = 100;
  s.lifetime = 0.5f;
  s.lifetimeSpread = 0;
  s.maxParticles = 30;
  s.playOnStart = false;
  auto* ps = o->AddComponent<ParticleSystem>(s);
  Engine::Get().Frame(0.1f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  // Thirty frames are 0.5 s, so a rate of 100 would have emitted about 50 particles; maxParticles
  // holds the count at 30.
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 30) << "capped at maxParticles";

  ps->Stop();
  EXPECT_TRUE(ps->isPlaying()) << "stopped, but particles are still alive";
  // Forty frames are about 0.67 s, longer than the 0.5 s lifetime, so even the youngest particle
  // dies.
  for (int i = 0; i < 40; ++i) Engine::Get().Frame(1.0f / 60);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  Engine::Get().Frame(1.0f / 60);
  ps->Stop(true);
  EXPECT_FALSE(ps->isPlaying()) << "stop with clear ends at once";

  // Time scale 0 freezes the effect.
  ps->Emit(5);
  Time::SetTimeScale(0);
  // A full second of frames, twice the lifetime: unfrozen, the five would be gone.
  for (int i = 0; i < 60; ++i) Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 5);
  Time::SetTimeScale(1);
}

TEST_F(RenderTest, ParticleSpaceDecidesWhetherParticlesFollowTheEmitter) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    auto* o = GameObject::Create("Fx");
    ParticleSettings s;
    s.speed = 0;
    s.playOnStart = false;
    s.lifetime = 10;
    s.space = space;
    auto* ps = o->AddComponent<ParticleSystem>(s);
    // With speed 0 the particle stays where it was emitted, so a difference in x can come only
    // from moving the emitter afterwards.
    ps->Emit(1);
    o->transform().SetPosition({5, 0, 0});
    Vec3 p = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(p.x, space == ParticleSpace::Local ? 5.0f : 0.0f, 1e-5f);
  }
}

TEST_F(RenderTest, ParticleSizeAndColourFollowLife) {
  auto* o = GameObject::Create("Fx");
  ParticleSettings s;
  s.playOnStart = false;
  s.lifetime = 1;
  s.lifetimeSpread = 0;
  s.startSize = 1;
  s.endSize = 0;
  s.colorOverLife = Gradient({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}});
  auto* ps = o->AddComponent<ParticleSystem>(s);
  ps->Emit(1);
  // A quarter of the 1 s life: size falls from 1 to 0.75, red and alpha likewise, while blue rises
  // to 0.25.
  ps->Simulate(0.25f);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(ps->SizeOf(p), 0.75f, 1e-4f);
  Color c = ps->ColorOf(p);
  EXPECT_NEAR(c.r, 0.75f, 1e-4f);
  EXPECT_NEAR(c.b, 0.25f, 1e-4f);
  EXPECT_NEAR(c.a, 0.75f, 1e-4f);
}
