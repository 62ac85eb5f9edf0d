#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CylinderOccluder.h"
#include "platform/render/EdgeFilter.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderInternal.h"

namespace platform {

struct RendererAccess {
  static void Seen(MeshRenderer* r, bool seen) { r->_seenThisFrame = seen; }
  static bool WasSeen(const MeshRenderer* r) { return r->_seenThisFrame; }
  static void SetVisible(MeshRenderer* r, bool v) { r->_visible = v; }
};

namespace {

using detail::FrameSignature;

// Lighting is worked out per vertex (diffuse, ambient, rim): the game's shapes are low-poly and
// flat-faced, where that looks the same as per pixel, and it keeps software rasterisers fast.
// Only the optional highlight is per pixel.
// Variants of one program: with or without a texture (untextured surfaces, such as the tower's
// core, the ground and the sky, skip the texture read every pixel would pay for), and matte or
// glossy (GLOSS defined) with its per-pixel highlight; and unlit and matte (UNLIT: the sky, the
// ball shadows), with neither rim nor fog to add. Few varyings on the matte ones: interpolating
// them is a real cost on software rasterisers.
// The highlight is Blinn's, with the half vector of a directional light worked out per vertex
// (l + v, normalised per pixel) and its exponent and strength per draw (uniforms). A glossy mesh
// with one normal per triangle (FLAT: the blocks) also gets the normal's dot with the half vector
// per vertex: across a triangle it is the dot of the interpolated half vector, so its pixels
// need no normal of their own (what a round mesh, such as a ball, still interpolates).
const char* MESH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec3 aNormal0;  // inverse-transpose of the model's 3 x 3 part, from the CPU
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform int uLit;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour * intensity
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uRim;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
uniform int uOrtho;
uniform vec4 uFog;       // distance start, 1 / distance range, depth below the camera start, 1 / its range
uniform vec4 uFogColor;  // rgb, and the most fog there is (0: none)
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vTint;  // vertex colour times light
#ifndef UNLIT
out vec4 vAdd;   // rgb added on top (rim), a the fog amount
#endif
#ifdef GLOSS
out vec3 vHalf;    // towards the light plus towards the eye, both unit
#ifdef FLAT
out float vNdotH;  // the face's normal . vHalf; -1 on a face turned from the light
#else
out vec3 vNormal;
#endif
#endif
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vec3 v = uOrtho == 1 ? -uCamFwd : normalize(uCamPos - world.xyz);
#ifdef GLOSS
  vHalf = v - uLightDir;
#ifdef FLAT
  vNdotH = dot(n, uLightDir) < 0.0 ? dot(n, vHalf) : -1.0;
#else
  vNormal = n;
#endif
#endif
#ifdef TEXTURED
  vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#ifdef UNLIT
  vTint = aColor;
#else
  if (uLit == 1) {
    float ndl = dot(n, -uLightDir);
    float diffuse = clamp((ndl + 0.6) / 1.6, 0.0, 1.0);  // wrapped: the dark side stays soft
    diffuse *= diffuse * 0.35 + 0.65;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    vTint = aColor * vec4(ambient + uLightColor * diffuse, 1.0);
    // Light fog on lit surfaces only (the unlit sky keeps its own colours): far away, and far below the camera.
    float far = clamp((length(uCamPos - world.xyz) - uFog.x) * uFog.y, 0.0, 1.0);
    float below = clamp((uCamPos.y - world.y - uFog.z) * uFog.w, 0.0, 1.0);
    vAdd = vec4(uLightColor * (edge * edge * edge * uRim * 0.5), max(far, below) * uFogColor.a);
  } else {
    vTint = aColor;
    vAdd = vec4(0.0);
  }
#endif
  gl_Position = uViewProj * world;
}
)";

const char* MESH_FS = R"(
#ifdef TEXTURED
in vec2 vUv;
#ifndef PATTERN
uniform sampler2D uTex;
#endif
#endif
in vec4 vTint;
#ifndef UNLIT
in vec4 vAdd;
#endif
uniform vec4 uFogColor;
#ifdef GLOSS
in vec3 vHalf;
#ifdef FLAT
in float vNdotH;
#else
in vec3 vNormal;
uniform vec3 uLightDir;
#endif
uniform float uFalloff;  // the highlight's exponent over -ln 2
uniform vec3 uSpecular;  // and its colour at the peak
// pow(n . h, exponent), as exp2(exponent * log2(x)) with ln(x) from its series about 1 up to the
// cube: off by under a thousandth of itself wherever the highlight shows at all, and on a software
// rasteriser far cheaper than the log2 a pow works out.
float Highlight(float x) {
  float t = 1.0 - max(x, 0.0);
  return exp2(uFalloff * t * (1.0 + t * (0.5 + t * (1.0 / 3.0))));
}
#endif
uniform vec4 uColor;
out vec4 fragColor;
void main() {
#if defined(PATTERN)
  vec4 base = Pattern(vUv) * uColor;
#elif defined(TEXTURED)
  vec4 base = texture(uTex, vUv) * uColor;
#else
  vec4 base = uColor;
#endif
  vec4 c = base * vTint;
#ifdef UNLIT
  fragColor = vec4(min(c.rgb, vec3(1.0)), c.a);
#else
  c.rgb += vAdd.rgb;
#if defined(GLOSS) && defined(FLAT)
  c.rgb += uSpecular * Highlight(vNdotH * inversesqrt(dot(vHalf, vHalf)));
#elif defined(GLOSS)
  vec3 n = normalize(vNormal);
  if (dot(n, uLightDir) < 0.0) c.rgb += uSpecular * Highlight(dot(n, normalize(vHalf)));
#endif
  c.rgb = mix(c.rgb, uFogColor.rgb, vAdd.a);
  fragColor = vec4(min(c.rgb, vec3(1.0)), c.a);
#endif
}
)";

const char* PARTICLE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* PARTICLE_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

struct ParticleVertex {
  float p[3], uv[2], c[4];
};

// Per-instance data: the model matrix and the matrix for normals (columns padded to vec4).
struct Instance {
  Mat4 model;
  Vec4 normal[3];
};

Instance MakeInstance(const Mat4& model) {
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  return {model, {Vec4(n[0], 0), Vec4(n[1], 0), Vec4(n[2], 0)}};
}

enum ProgramFlags { GLOSS = 1, TEXTURED = 2, UNLIT = 4, FLAT = 8, PROGRAM_VARIANTS = 16 };

struct MeshProgram {
  GLuint id = 0;
  int generation = -1;  // the context it was built in (each variant is built on first use)
  int camera = -1;      // the camera whose uniforms it holds
  bool warmed = false;  // compiled by the driver ahead of its first use (WarmGlossy)
  GLint viewProj, texST, tex, color, lit, lightDir, lightColor, sky, ground, rim, falloff, specular, camPos, camFwd,
      ortho, fog, fogColor;
};

struct Frustum {
  std::array<Vec4, 6> planes;  // inside when dot(plane.xyz, p) + plane.w >= 0
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);  // rows of m
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  }
  bool Intersects(const Bounds& b) const {
    Vec3 c = b.center(), e = b.extents();
    for (const Vec4& p : planes) {
      float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

// What a material looked like when the frame was recorded (drawing happens at the frame's end).
struct MaterialState {
  Color color;
  Vec2 scale, offset;
  float gloss = 0;
  int lit = 1;
};

// One draw: `count` instances of a mesh with a material, their data from instances[first].
struct Batch {
  MeshPtr mesh;
  TexturePtr texture;
  std::shared_ptr<const std::string> pattern;  // worked out per pixel in place of the texture
  MaterialState material;
  uint32_t first = 0, count = 0;
  bool transparent = false;
  CylinderOccluder::Shadow::Pixels around;  // drawn round these pixels, which an occluder certainly covers
};

struct ParticleBatch {
  TexturePtr texture;  // nullptr: the soft dot
  bool additive = false;
  uint32_t first = 0, count = 0;  // vertices in particleVertices
};

// One camera's part of the frame.
struct CameraPlan {
  TexturePtr target;  // nullptr: the screen
  Mat4 viewProj;
  Vec3 position, forward;
  bool ortho = false;
  int x = 0, y = 0, width = 1, height = 1;  // viewport, pixels of the target
  CameraClear clear = CameraClear::SolidColor;
  Color background;
  std::vector<Batch> batches;  // opaque ones first (nearest first), then transparent (farthest first)
  std::vector<ParticleBatch> particles;
  bool DrawsSomething() const { return !batches.empty() || !particles.empty(); }
};

// An occluder in a camera's view: what lies beyond its axis from the eye is drawn after it.
struct Backstop {
  const GameObject* object;
  Vec2 axis, away;       // its axis (x, z), and the level way from the eye to it
  float key = -FLT_MAX;  // the far end of its own renderers (drawn once all of them are)
  bool Owns(const MeshRenderer& r) const {
    for (const Transform* t = &r.transform(); t; t = t->parent())
      if (&t->gameObject() == object) return true;
    return false;
  }
  bool Beyond(const Bounds& b) const {
    const Vec3 c = b.center(), e = b.extents();
    return glm::dot(Vec2(c.x, c.z) - axis, away) > e.x * std::fabs(away.x) + e.z * std::fabs(away.y);
  }
};

// Everything a frame draws, recorded in the camera slot and drawn in the screen slot.
struct FramePlan {
  std::vector<CameraPlan> cameras;  // in drawing order
  size_t cameraCount = 0;           // cameras[0, cameraCount) are this frame's (the rest are kept for reuse)
  std::vector<Instance> instances;
  std::vector<ParticleVertex> particleVertices;
  Vec3 lightDir{0, -1, 0};
  Vec3 lightColor{0, 0, 0};
  Color sky, ground;
  float rim = 0;
  Vec4 fog{0, 0, 0, 0};
  Color fogColor{0, 0, 0, 0};
  FrameSignature signature;  // of all the above
  void Clear() {
    for (size_t i = 0; i < cameraCount; ++i) {
      cameras[i].batches.clear();
      cameras[i].particles.clear();
      cameras[i].target.reset();
    }
    cameraCount = 0;
    instances.clear();
    particleVertices.clear();
    signature.Clear();
  }
  CameraPlan& AddCamera() {
    if (cameraCount == cameras.size()) cameras.emplace_back();
    return cameras[cameraCount++];
  }
};

struct State {
  Renderer::Stats stats;
  int generation = -1;
  MeshProgram mesh[PROGRAM_VARIANTS];
  std::unordered_map<std::string, MeshProgram> patterned[PROGRAM_VARIANTS];  // by the pattern's source
  GLuint particleProgram = 0, particleVao = 0, particleVbo = 0, instanceVbo = 0;
  GLint pViewProj = -1, pTex = -1;
  int particleGeneration = -1;
  TexturePtr dot;
  FramePlan plan;
  detail::EdgeFilter filter;
  // The last frame: the signature of its setup and UI, and of its 3D scene; and the 3D scene the
  // cameras last drew, when they drew the screen's part into the filter's target.
  FrameSignature frame, lastFrame, lastScene, drawnScene;
  bool haveLastFrame = false, haveDrawnScene = false;
  int cameraStamp = 0;
  // Per-frame scratch kept between frames to avoid allocations.
  std::vector<ParticleSystem*> systems;
  std::vector<CylinderOccluder::Shadow> shadows;
  std::vector<CylinderOccluder::Shadow::Pixels> wallPixels;  // for each shadow, what its wall certainly covers
  std::vector<Backstop> backstops;
};

State& S() {
  static State s;
  return s;
}

TexturePtr SoftDot() {
  const int n = 64;
  ImageData img{n, n, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = math::Clamp01(1.0f - d);
      a = a * a * (3 - 2 * a);
      uint8_t* px = &img.rgba[(y * n + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return Texture::FromImage(img);
}

// The buffers every frame uses; programs are built when first needed (see Program).
bool EnsureGl() {
  State& s = S();
  if (!gl::Available()) return false;
  if (s.generation == gl::Generation()) return true;
  s.generation = gl::Generation();
  glGenBuffers(1, &s.instanceVbo);
  return true;
}

// A material's per-pixel pattern (its GLSL source, or null) makes a variant of its own, with the
// texture's coordinates and no texture.
MeshProgram* Program(int flags, const std::string* pattern) {
  if (pattern) flags |= TEXTURED;
  MeshProgram& m = pattern ? S().patterned[flags][*pattern] : S().mesh[flags];
  if (m.generation == gl::Generation()) return m.id ? &m : nullptr;
  m.generation = gl::Generation();
  m.camera = -1;
  m.warmed = false;
  std::string head = "#version 330 core\n";
  if (flags & GLOSS) head += "#define GLOSS\n";
  if (flags & TEXTURED) head += "#define TEXTURED\n";
  if (flags & UNLIT) head += "#define UNLIT\n";
  if (flags & FLAT) head += "#define FLAT\n";
  if (pattern) head += "#define PATTERN\n";
  const std::string name = std::string("mesh") + (flags & UNLIT ? " unlit" : "") + (flags & GLOSS ? " glossy" : "") +
                           (flags & FLAT ? " flat" : "") +
                           (pattern            ? " patterned"
                            : flags & TEXTURED ? " textured"
                                               : "");
  m.id = gl::BuildProgram(name.c_str(), (head + MESH_VS).c_str(),
                          (head + (pattern ? *pattern : std::string()) + MESH_FS).c_str());
  if (!m.id) return nullptr;
  auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
  m.viewProj = u("uViewProj");
  m.texST = u("uTexST");
  m.tex = u("uTex");
  m.color = u("uColor");
  m.lit = u("uLit");
  m.lightDir = u("uLightDir");
  m.lightColor = u("uLightColor");
  m.sky = u("uSky");
  m.ground = u("uGround");
  m.rim = u("uRim");
  m.falloff = u("uFalloff");
  m.specular = u("uSpecular");
  m.camPos = u("uCamPos");
  m.camFwd = u("uCamFwd");
  m.ortho = u("uOrtho");
  m.fog = u("uFog");
  m.fogColor = u("uFogColor");
  return &m;
}

bool EnsureParticleProgram() {
  State& s = S();
  if (s.particleGeneration == gl::Generation()) return s.particleProgram != 0;
  s.particleGeneration = gl::Generation();
  s.particleProgram = gl::BuildProgram("particles", PARTICLE_VS, PARTICLE_FS);
  if (!s.particleProgram) return false;
  s.pViewProj = glGetUniformLocation(s.particleProgram, "uViewProj");
  s.pTex = glGetUniformLocation(s.particleProgram, "uTex");
  glGenVertexArrays(1, &s.particleVao);
  glGenBuffers(1, &s.particleVbo);
  glBindVertexArray(s.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  const GLsizei stride = sizeof(ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, c)));
  glBindVertexArray(0);
  return true;
}

void ReleaseGl() {
  State& s = S();
  const bool live = gl::Available();
  auto release = [live](MeshProgram& m) {
    if (live && m.id && m.generation == gl::Generation()) glDeleteProgram(m.id);
    m = MeshProgram{};
  };
  for (MeshProgram& m : s.mesh) release(m);
  for (auto& variants : s.patterned) {
    for (auto& [source, m] : variants) release(m);
    variants.clear();
  }
  if (live && s.particleGeneration == gl::Generation()) {
    if (s.particleProgram) glDeleteProgram(s.particleProgram);
    glDeleteBuffers(1, &s.particleVbo);
    glDeleteVertexArrays(1, &s.particleVao);
  }
  if (live && s.generation == gl::Generation()) glDeleteBuffers(1, &s.instanceVbo);
  s.particleProgram = s.instanceVbo = s.particleVbo = s.particleVao = 0;
  s.generation = s.particleGeneration = -1;
  s.filter.Release();
  s.plan.Clear();
  s.haveLastFrame = s.haveDrawnScene = false;
}

// ---------------------------------------------------------------------------------------------
// Recording (the camera slot): what each camera sees, in the order it is drawn.

// A renderer that may be drawn this frame, with its placement worked out once for all cameras.
struct Candidate {
  MeshRenderer* renderer;
  Mat4 model;
  Bounds bounds;
};

struct Visible {
  const Candidate* c;
  float depth;      // of the bounds' centre, along the view
  float farDepth;   // of the bounds' far end: big backdrops (ground, sky) reach far and go last
  int behind = -1;  // the occluder (Backstop) it lies wholly beyond, seen from the eye
  int under = -1;   // the shadow whose wall's pixels certainly cover it (it lies wholly under the wall's foot)
};

void AddMaterial(FrameSignature& sig, const Batch& b) {
  sig.Add(b.mesh->serial());
  sig.Add(b.texture ? b.texture->serial() : 0);
  sig.Add(b.texture ? b.texture->version() : 0);
  sig.Add(b.pattern ? std::hash<std::string>()(*b.pattern) : 0);
  const MaterialState& m = b.material;
  const float values[10] = {m.color.r, m.color.g,  m.color.b,  m.color.a, m.scale.x,
                            m.scale.y, m.offset.x, m.offset.y, m.gloss,   static_cast<float>(m.lit)};
  sig.Add(values);
  const uint32_t range[3] = {b.first, b.count, b.transparent ? 1u : 0u};
  sig.Add(range);
}

Batch MakeBatch(const MeshRenderer& r, uint32_t first, uint32_t count, bool transparent) {
  const Material& m = *r.material();
  return {r.mesh(),
          m.mainTexture(),
          m.pattern(),
          MaterialState{m.color(), m.mainTextureScale(), m.mainTextureOffset(), m.glossiness(), m.lit() ? 1 : 0},
          first,
          count,
          transparent,
          {}};
}

void RecordParticles(const Camera& cam, const Mat4& view, CameraPlan& out) {
  State& s = S();
  std::vector<ParticleSystem*>& systems = s.systems;
  systems.clear();
  for (ParticleSystem* ps : ParticleSystem::all())
    if (ps->IsAlive() && ps->isActiveAndEnabled() && ps->particleCount() > 0) systems.push_back(ps);
  // Farthest effect first.
  std::stable_sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
    return (view * Vec4(a->transform().position(), 1)).z > (view * Vec4(b->transform().position(), 1)).z;
  });
  const Quat rot = cam.transform().rotation();
  const Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
  auto& v = s.plan.particleVertices;
  for (ParticleSystem* ps : systems) {
    const size_t first = v.size();
    const Material* mat = ps->material().get();
    const Color tint = mat ? mat->color() : Color::White();
    for (const auto& p : ps->particles()) {
      Vec3 c = ps->WorldPosition(p);
      float h = ps->SizeOf(p) * 0.5f;
      if (h <= 0) continue;
      Color col = ps->ColorOf(p);
      col = Color(col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a * tint.a);
      Vec3 corners[4] = {c - right * h - up * h, c - right * h + up * h, c + right * h + up * h,
                         c + right * h - up * h};
      const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order)
        v.push_back({{corners[k].x, corners[k].y, corners[k].z}, {uvs[k][0], uvs[k][1]}, {col.r, col.g, col.b, col.a}});
    }
    if (v.size() == first) continue;
    s.stats.particles += static_cast<int>((v.size() - first) / 6);
    out.particles.push_back({mat && mat->mainTexture() ? mat->mainTexture() : s.dot, ps->settings().additive,
                             static_cast<uint32_t>(first), static_cast<uint32_t>(v.size() - first)});
  }
}

// Renderers wholly in an occluder's shadow from the eye are left out, and opaque ones beyond
// its axis go after its own renderers (CylinderOccluder.h).
// Opaque renderers go in one instanced call per (mesh, material); the calls are ordered by how
// near their nearest member's far end is, and each call's instances nearest first, so the depth
// test rejects hidden pixels before they are shaded (big backdrops come last whatever order the
// scene made them in). Transparent ones follow, farthest first, one call each.
void RecordCamera(Camera& cam, const std::vector<Candidate>& candidates, bool withGl) {
  State& s = S();
  const Mat4 vp = cam.viewProjectionMatrix();
  const Frustum frustum(vp);
  const Vec3 eye = cam.transform().position(), fwd = cam.transform().forward();
  // What the occluders certainly hide from this eye (a perspective camera's rays all start there).
  std::vector<CylinderOccluder::Shadow>& shadows = s.shadows;
  std::vector<CylinderOccluder::Shadow::Pixels>& wallPixels = s.wallPixels;
  std::vector<Backstop>& backstops = s.backstops;
  shadows.clear();
  wallPixels.clear();
  backstops.clear();
  const ViewportRect rc = cam.rect();
  CylinderOccluder::Shadow::Pixels viewport;
  viewport.x0 = static_cast<int>(std::lround(rc.x * cam.targetWidth()));
  viewport.y0 = static_cast<int>(std::lround(rc.y * cam.targetHeight()));
  viewport.x1 = viewport.x0 + cam.pixelWidth();
  viewport.y1 = viewport.y0 + cam.pixelHeight();
  if (withGl && !cam.orthographic())
    for (const CylinderOccluder* o : CylinderOccluder::all()) {
      CylinderOccluder::World w;
      if (!o->IsAlive() || !o->isActiveAndEnabled() || !o->HoldsFor(cam) || !o->WorldShape(&w)) continue;
      CylinderOccluder::Shadow shadow(w, eye, CylinderOccluder::UnclippedDistance(cam));
      if (shadow.empty()) continue;
      shadows.push_back(shadow);
      wallPixels.push_back(shadow.WallPixels(vp, viewport));
      const Vec2 away = w.axis - Vec2(eye.x, eye.z);
      if (glm::length(away) > w.shape.outerRadius)
        backstops.push_back({&o->gameObject(), w.axis, glm::normalize(away)});
    }
  std::vector<Visible> opaque, transparent;
  for (const Candidate& c : candidates) {
    if (!frustum.Intersects(c.bounds)) continue;
    RendererAccess::Seen(c.renderer, true);  // in view, hidden or not: what the game reads
    if (std::any_of(shadows.begin(), shadows.end(),
                    [&](const CylinderOccluder::Shadow& sh) { return sh.Hides(c.bounds); })) {
      ++s.stats.hiddenRenderers;
      continue;
    }
    const Vec3 e = c.bounds.extents();
    const float depth = glm::dot(c.bounds.center() - eye, fwd);
    const float reach = std::fabs(e.x * fwd.x) + std::fabs(e.y * fwd.y) + std::fabs(e.z * fwd.z);
    if (c.renderer->material()->transparent()) {
      transparent.push_back({&c, depth, depth + reach});
      continue;
    }
    Visible v{&c, depth, depth + reach};
    for (size_t i = 0; i < shadows.size() && v.under < 0; ++i)
      if (!wallPixels[i].empty() && shadows[i].Under(c.bounds)) v.under = static_cast<int>(i);
    for (size_t i = 0; i < backstops.size(); ++i) {
      Backstop& b = backstops[i];
      if (b.Owns(*c.renderer))
        b.key = std::max(b.key, v.farDepth);
      else if (v.behind < 0 && b.Beyond(c.bounds))
        v.behind = static_cast<int>(i);
    }
    opaque.push_back(v);
  }
  if (!withGl) return;

  CameraPlan& plan = s.plan.AddCamera();
  plan.target = cam.targetTexture();
  plan.viewProj = vp;
  plan.position = eye;
  plan.forward = fwd;
  plan.ortho = cam.orthographic();
  plan.x = viewport.x0;
  plan.y = viewport.y0;
  plan.width = cam.pixelWidth();
  plan.height = cam.pixelHeight();
  plan.clear = cam.clearFlags();
  plan.background = cam.backgroundColor();

  struct Group {
    const Mesh* mesh;
    const Material* material;
    int behind;  // its members' Visible::behind
    int under;   // and Visible::under
    float key;   // the nearest far end of its members
    std::vector<const Visible*> members;
  };
  std::vector<Group> groups;
  std::unordered_map<const Mesh*, std::vector<size_t>> byMesh;
  for (const Visible& v : opaque) {
    const Mesh* mesh = v.c->renderer->mesh().get();
    const Material* mat = v.c->renderer->material().get();
    size_t gi = SIZE_MAX;
    for (size_t cand : byMesh[mesh])
      if (groups[cand].material == mat && groups[cand].behind == v.behind && groups[cand].under == v.under) gi = cand;
    if (gi == SIZE_MAX) {
      gi = groups.size();
      groups.push_back({mesh, mat, v.behind, v.under, v.farDepth, {}});
      byMesh[mesh].push_back(gi);
    }
    groups[gi].key = std::min(groups[gi].key, v.farDepth);
    groups[gi].members.push_back(&v);
  }
  // What lies beyond an occluder comes after it: where the occluder covers it, the depth test
  // throws its pixels away before they are shaded.
  for (Group& g : groups)
    if (g.behind >= 0 && backstops[static_cast<size_t>(g.behind)].key > -FLT_MAX)
      g.key = std::max(g.key, std::nextafter(backstops[static_cast<size_t>(g.behind)].key, FLT_MAX));
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });
  auto& instances = s.plan.instances;
  for (Group& g : groups) {
    std::stable_sort(g.members.begin(), g.members.end(),
                     [](const Visible* a, const Visible* b) { return a->depth < b->depth; });
    const auto first = static_cast<uint32_t>(instances.size());
    for (const Visible* v : g.members) instances.push_back(MakeInstance(v->c->model));
    plan.batches.push_back(
        MakeBatch(*g.members.front()->c->renderer, first, static_cast<uint32_t>(g.members.size()), false));
    if (g.under >= 0) {
      plan.batches.back().around = wallPixels[static_cast<size_t>(g.under)];
      s.stats.drawnAround += static_cast<int>(g.members.size());
    }
  }
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
  for (const Visible& v : transparent) {
    plan.batches.push_back(MakeBatch(*v.c->renderer, static_cast<uint32_t>(instances.size()), 1, true));
    instances.push_back(MakeInstance(v.c->model));
  }
  RecordParticles(cam, cam.worldToCameraMatrix(), plan);
}

// The signature of the recorded 3D scene: what each camera draws, where, and with what light.
void SignPlan() {
  FramePlan& p = S().plan;
  FrameSignature& sig = p.signature;
  const float light[13] = {p.lightDir.x,   p.lightDir.y, p.lightDir.z, p.lightColor.x, p.lightColor.y,
                           p.lightColor.z, p.sky.r,      p.sky.g,      p.sky.b,        p.ground.r,
                           p.ground.g,     p.ground.b,   p.rim};
  sig.Add(light);
  sig.Add(p.fog);
  sig.Add(p.fogColor);
  for (size_t i = 0; i < p.cameraCount; ++i) {
    const CameraPlan& c = p.cameras[i];
    sig.Add(c.target ? c.target->serial() : 0);
    sig.Add(c.viewProj);
    sig.Add(c.position);
    sig.Add(c.forward);
    const int view[7] = {
        c.ortho ? 1 : 0, c.x, c.y, c.width, c.height, static_cast<int>(c.clear), static_cast<int>(c.batches.size())};
    sig.Add(view);
    sig.Add(c.background);
    for (const Batch& b : c.batches) AddMaterial(sig, b);
    for (const ParticleBatch& pb : c.particles) {
      sig.Add(pb.texture ? pb.texture->serial() : 0);
      sig.Add(pb.texture ? pb.texture->version() : 0);
      const uint32_t range[3] = {pb.first, pb.count, pb.additive ? 1u : 0u};
      sig.Add(range);
    }
  }
  for (const Instance& in : p.instances) sig.Add(in.model);
  sig.AddBytes(p.particleVertices.data(), p.particleVertices.size() * sizeof(ParticleVertex));
}

void Record(bool withGl) {
  State& s = S();
  s.stats = {};
  s.plan.Clear();
  if (withGl && !s.dot) s.dot = SoftDot();
  std::vector<Candidate> candidates;
  candidates.reserve(MeshRenderer::all().size());
  for (MeshRenderer* r : MeshRenderer::all()) {
    RendererAccess::Seen(r, false);
    if (r->IsAlive() && r->isActiveAndEnabled() && r->mesh() && r->material()) {
      Mat4 model = r->transform().localToWorldMatrix();
      candidates.push_back({r, model, TransformBounds(r->mesh()->bounds(), model)});
    }
  }
  std::vector<Camera*> cams;
  for (Camera* c : Camera::all())
    if (c->IsAlive() && c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  for (Camera* c : cams) RecordCamera(*c, candidates, withGl);
  s.stats.cameras = static_cast<int>(cams.size());
  for (MeshRenderer* r : MeshRenderer::all()) {
    RendererAccess::SetVisible(r, RendererAccess::WasSeen(r));
    if (r->isVisible()) ++s.stats.visibleRenderers;
  }
  if (!withGl) return;
  FramePlan& p = s.plan;
  const Light* light = nullptr;
  for (const Light* l : Light::all())
    if (l->IsAlive() && l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  p.lightDir = light ? light->transform().forward() : glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
  const Color lc = light ? light->color() : Color(0, 0, 0, 1);
  const float li = light ? light->intensity() : 0.0f;
  p.lightColor = Vec3(lc.r * li, lc.g * li, lc.b * li);
  p.sky = RenderSettings::ambientSky();
  p.ground = RenderSettings::ambientGround();
  p.rim = RenderSettings::rimStrength();
  p.fog = RenderSettings::fogParams();
  p.fogColor = RenderSettings::fogColor();
  SignPlan();
}

// ---------------------------------------------------------------------------------------------
// Drawing (the end of the frame).

// Picks the batch's program variant, with the camera's uniforms, and sets the material's.
const MeshProgram* BindMaterial(const Batch& b, const CameraPlan& cam, int camera, const MeshProgram*& current) {
  const FramePlan& plan = S().plan;
  const bool gloss = b.material.gloss > 0;
  const int flags = (gloss ? GLOSS | (b.mesh->flatFaced() ? FLAT : 0) : 0) | (b.texture ? TEXTURED : 0) |
                    (!b.material.lit && !gloss ? UNLIT : 0);
  MeshProgram* pp = Program(flags, b.pattern.get());
  if (!pp) return nullptr;
  MeshProgram& p = *pp;
  if (current != pp) glUseProgram(p.id);
  current = pp;
  if (p.camera != camera) {
    p.camera = camera;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &cam.viewProj[0][0]);
    glUniform1i(p.tex, 0);
    glUniform3f(p.lightDir, plan.lightDir.x, plan.lightDir.y, plan.lightDir.z);
    glUniform3f(p.lightColor, plan.lightColor.x, plan.lightColor.y, plan.lightColor.z);
    glUniform3f(p.sky, plan.sky.r, plan.sky.g, plan.sky.b);
    glUniform3f(p.ground, plan.ground.r, plan.ground.g, plan.ground.b);
    glUniform1f(p.rim, plan.rim);
    glUniform4f(p.fog, plan.fog.x, plan.fog.y, plan.fog.z, plan.fog.w);
    glUniform4f(p.fogColor, plan.fogColor.r, plan.fogColor.g, plan.fogColor.b, plan.fogColor.a);
    glUniform3f(p.camPos, cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(p.camFwd, cam.forward.x, cam.forward.y, cam.forward.z);
    glUniform1i(p.ortho, cam.ortho ? 1 : 0);
  }
  const MaterialState& m = b.material;
  glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform4f(p.texST, m.scale.x, m.scale.y, m.offset.x, m.offset.y);
  glUniform1i(p.lit, m.lit);
  if (gloss) {
    glUniform1f(p.falloff, -(8.0f + 56.0f * m.gloss) / std::log(2.0f));
    const float strength = m.gloss * 0.5f;
    glUniform3f(p.specular, plan.lightColor.x * strength, plan.lightColor.y * strength, plan.lightColor.z * strength);
  }
  if (b.texture && !b.pattern) {
    GLuint tex = b.texture->glTexture();
    glBindTexture(GL_TEXTURE_2D, tex ? tex : gl::WhiteTexture());
  }
  return pp;
}

// A software rasteriser compiles a program for the state it is drawn in at its first draw, tens of
// MB of compiler code paged in: a glossy object first seen mid-race (an item, a ball's skin) made
// the race's memory peak. Drawn once here, next to the first opaque matte batch of its kind with
// the mesh still bound, the glossy sibling is compiled with the start-up's other programs. Its
// view matrix is still zero, so the three vertices meet in one point and nothing is drawn. Both
// glossy siblings are warmed, the flat-faced and the round: either may come first mid-race.
void WarmGlossy(const Batch& b, const MeshProgram*& current) {
  for (const int shape : {0, static_cast<int>(FLAT)}) {
    MeshProgram* m = Program(GLOSS | shape | (b.texture ? TEXTURED : 0), nullptr);
    if (!m || m->warmed || m->camera != -1) continue;
    m->warmed = true;
    glUseProgram(m->id);
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    current = nullptr;  // the batch's program is bound again by the next BindMaterial
  }
}

// Draws `count` instances of the mesh whose data starts at instances[first].
int DrawInstances(const Mesh& mesh, size_t first, size_t count) {
  State& s = S();
  GLuint vao = mesh.glVertexArray();
  if (!vao || mesh.data().indices.empty()) return 0;
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  for (int i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, i < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(first * sizeof(Instance) + i * sizeof(Vec4)));
    glVertexAttribDivisor(4 + i, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.data().indices.size()), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  return 1;
}

// Draws a batch; one an occluder's wall partly covers, in up to four bands round what it covers
// (the rasteriser's work for pixels that would all fail the depth test is left out).
int DrawAround(const CameraPlan& cam, const Batch& b) {
  const CylinderOccluder::Shadow::Pixels& a = b.around;
  if (a.empty()) return DrawInstances(*b.mesh, b.first, b.count);
  const int x1 = cam.x + cam.width, y1 = cam.y + cam.height;
  const int bands[4][4] = {
      {cam.x, a.y1, x1, y1}, {cam.x, cam.y, x1, a.y0}, {cam.x, a.y0, a.x0, a.y1}, {a.x1, a.y0, x1, a.y1}};
  glEnable(GL_SCISSOR_TEST);
  int calls = 0;
  for (const auto& band : bands)
    if (band[2] > band[0] && band[3] > band[1]) {
      glScissor(band[0], band[1], band[2] - band[0], band[3] - band[1]);
      calls += DrawInstances(*b.mesh, b.first, b.count);
    }
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

int DrawParticles(const CameraPlan& cam) {
  State& s = S();
  if (cam.particles.empty() || !EnsureParticleProgram()) return 0;
  glUseProgram(s.particleProgram);
  glUniformMatrix4fv(s.pViewProj, 1, GL_FALSE, &cam.viewProj[0][0]);
  glUniform1i(s.pTex, 0);
  glBindVertexArray(s.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  glDisable(GL_CULL_FACE);
  int calls = 0;
  for (const ParticleBatch& b : cam.particles) {
    if (b.additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLuint tex = b.texture ? b.texture->glTexture() : 0;
    glBindTexture(GL_TEXTURE_2D, tex ? tex : gl::WhiteTexture());
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++calls;
  }
  return calls;
}

// Draws one camera's plan into `framebuffer`; returns the draw calls made.
int DrawCamera(const CameraPlan& cam, unsigned framebuffer) {
  State& s = S();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(cam.x, cam.y, cam.width, cam.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(cam.x, cam.y, cam.width, cam.height);
  glDepthMask(GL_TRUE);
  if (cam.clear == CameraClear::SolidColor) {
    glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clear == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  if (!cam.DrawsSomething()) return 0;

  const int camera = ++s.cameraStamp;
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our front faces wind clockwise on screen
  glDisable(GL_BLEND);
  const MeshProgram* current = nullptr;
  bool blending = false;
  int calls = 0;
  for (const Batch& b : cam.batches) {
    if (b.transparent && !blending) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    if (!BindMaterial(b, cam, camera, current)) continue;
    const int drawn = DrawAround(cam, b);
    calls += drawn;
    if (drawn && !blending && !b.pattern && !(b.material.gloss > 0) && gl::IsSoftwareRenderer()) WarmGlossy(b, current);
  }
  if (!blending) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  }
  calls += DrawParticles(cam);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return calls;
}

// The frame's instance data and particle quads go up once, for every camera.
void UploadFrameData() {
  State& s = S();
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, s.plan.instances.size() * sizeof(Instance), s.plan.instances.data(), GL_STREAM_DRAW);
  if (!s.plan.particleVertices.empty() && EnsureParticleProgram()) {
    glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
    glBufferData(GL_ARRAY_BUFFER, s.plan.particleVertices.size() * sizeof(ParticleVertex),
                 s.plan.particleVertices.data(), GL_STREAM_DRAW);
  }
}

// Draws every recorded camera: those with a target texture into it, the screen's into
// `screenTarget` (the screen, or the filter's target when `viaFilter`) unless the UI covers it.
void DrawCameras(unsigned screenTarget, bool viaFilter, bool covered) {
  State& s = S();
  FramePlan& plan = s.plan;
  UploadFrameData();
  for (size_t i = 0; i < plan.cameraCount; ++i) {
    const CameraPlan& c = plan.cameras[i];
    if (c.target) {
      if (const unsigned fbo = c.target->glFramebuffer()) s.stats.drawCalls += DrawCamera(c, fbo);
    } else if (!covered) {
      s.stats.drawCalls += DrawCamera(c, screenTarget);
    }
  }
  s.drawnScene = plan.signature;
  s.haveDrawnScene = viaFilter;
}

// Whether the screen's cameras draw anything but clears.
bool Screen3d() {
  const FramePlan& plan = S().plan;
  for (size_t i = 0; i < plan.cameraCount; ++i)
    if (!plan.cameras[i].target && plan.cameras[i].DrawsSomething()) return true;
  return false;
}

// Draws the recorded frame: cameras (the screen's into the filter's target when the screen is
// single-sampled), the filter pass, then the UI. A frame that would draw exactly what the last
// one drew draws nothing: the screen keeps that picture.
void Compose() {
  State& s = S();
  if (!gl::Available() || !EnsureGl()) {
    detail::UiClearQueue();
    return;
  }
  gl::TrimDriverCode();
  FramePlan& plan = s.plan;
  const unsigned screen = gl::ScreenFramebuffer();
  const int w = gl::ScreenWidth(), h = gl::ScreenHeight();
  const bool invalid = gl::TakeScreenInvalidation();
  const bool covered = detail::UiCoversScreen(w, h);
  // A single-sampled screen may get the 3D scene through the edge filter (straight onto the
  // screen if the filter's target cannot be made).
  const bool filtered = gl::ScreenSamples() == 0 && gl::EdgeFilterWanted();
  // The filter may work on the screen itself, after the cameras (see EdgeFilter::FiltersInPlace).
  const bool inPlace = filtered && Screen3d() && !covered && detail::EdgeFilter::FiltersInPlace(screen);
  bool viaTarget = filtered && !inPlace && Screen3d() && !covered;
  const bool hadTarget = s.filter.HasTarget(w, h);  // and with it the last scene drawn into it
  const unsigned sceneTarget = viaTarget ? s.filter.Target(w, h) : screen;
  if (!sceneTarget && viaTarget) viaTarget = false;

  FrameSignature& frame = s.frame;
  frame.Clear();
  const int setup[7] = {static_cast<int>(screen), w, h, gl::ScreenSamples(), gl::Generation(), covered ? 1 : 0,
                        filtered ? 1 : 0};
  frame.Add(setup);
  detail::UiAddSignature(frame);
  if (!invalid && s.haveLastFrame && frame == s.lastFrame && plan.signature == s.lastScene) {
    s.stats.unchanged = true;
    gl::SetFrameDrawn(false);
    detail::UiClearQueue();
    plan.Clear();  // lets go of what the frame held (meshes, textures of objects gone since)
    return;
  }

  // The 3D scene: again unless the filter's target already holds this very scene.
  const bool keepScene = viaTarget && hadTarget && s.haveDrawnScene && plan.signature == s.drawnScene;
  if (!keepScene) DrawCameras(viaTarget ? sceneTarget : screen, viaTarget, covered);
  if (viaTarget) s.filter.Apply(screen, w, h, !keepScene);
  if (inPlace) s.filter.FilterInPlace(screen, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  detail::UiDrawQueued(screen, w, h);
  detail::UiClearQueue();
  glBindFramebuffer(GL_FRAMEBUFFER, screen);

  s.lastFrame.Swap(frame);
  s.lastScene.Swap(plan.signature);
  s.haveLastFrame = true;
  gl::SetFrameDrawn(true);
  plan.Clear();
}

}  // namespace

void Renderer::Install() {
  // The UI's program is built before the first scene loads its pictures: the shader compiler's
  // working memory comes and goes before they arrive (not on top of them), and the first frame,
  // which needs the program anyway, comes no later.
  if (gl::Available()) detail::UiPrepareGl();
  Engine& e = Engine::Get();
  e.SetFrameSlot(FrameSlot::Cameras, [] { Record(gl::Available()); });
  e.SetFrameSlot(FrameSlot::Screen, Compose);
}

void Renderer::Uninstall() {
  Engine::Get().SetFrameSlot(FrameSlot::Cameras, nullptr);
  Engine::Get().SetFrameSlot(FrameSlot::Screen, nullptr);
}

bool Renderer::IsInstalled() { return Engine::Get().HasFrameSlot(FrameSlot::Cameras); }

const Renderer::Stats& Renderer::lastFrameStats() { return S().stats; }

void Renderer::RenderCameras() {
  State& s = S();
  const bool useGl = gl::Available() && EnsureGl();
  Record(useGl);
  if (!useGl) return;
  DrawCameras(gl::ScreenFramebuffer(), false, false);
  glBindFramebuffer(GL_FRAMEBUFFER, gl::ScreenFramebuffer());
  s.haveLastFrame = s.haveDrawnScene = false;  // the screen (and the targets) no longer show the last frame
}

namespace detail {
void RendererReleaseGl() {
  Texture::KeepPixelsOverContextLoss();
  ReleaseGl();
  UiReleaseGl();
  S().dot.reset();
}
}  // namespace detail

}  // namespace platform
