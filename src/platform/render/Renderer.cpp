#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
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

// Lighting is worked out per vertex (diffuse, ambient, rim): the game's shapes are low-poly and
// flat-faced, where that looks the same as per pixel, and it keeps software rasterisers fast.
// Only the optional highlight is per pixel.
// Two variants of one program: matte, and glossy (GLOSS defined) with its per-pixel highlight.
// Few varyings on the matte one: interpolating them is a real cost on software rasterisers.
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
out vec2 vUv;
out vec4 vTint;  // vertex colour times light
out vec3 vAdd;   // added on top (rim)
#ifdef GLOSS
out vec3 vNormal;
out vec3 vView;
#endif
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vec3 v = uOrtho == 1 ? -uCamFwd : normalize(uCamPos - world.xyz);
#ifdef GLOSS
  vNormal = n;
  vView = v;
#endif
  vUv = aUv * uTexST.xy + uTexST.zw;
  if (uLit == 1) {
    float ndl = dot(n, -uLightDir);
    float diffuse = clamp((ndl + 0.6) / 1.6, 0.0, 1.0);  // wrapped: the dark side stays soft
    diffuse *= diffuse * 0.35 + 0.65;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    vTint = aColor * vec4(ambient + uLightColor * diffuse, 1.0);
    vAdd = uLightColor * (edge * edge * edge * uRim * 0.5);
  } else {
    vTint = aColor;
    vAdd = vec3(0.0);
  }
  gl_Position = uViewProj * world;
}
)";

const char* MESH_FS = R"(
in vec2 vUv;
in vec4 vTint;
in vec3 vAdd;
#ifdef GLOSS
in vec3 vNormal;
in vec3 vView;
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
#endif
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTex, vUv) * uColor;
  vec4 c = base * vTint;
  c.rgb += vAdd;
#ifdef GLOSS
  vec3 n = normalize(vNormal);
  vec3 l = -uLightDir;
  if (dot(n, l) > 0.0) c.rgb += uLightColor * pow(max(dot(n, normalize(l + normalize(vView))), 0.0), mix(8.0, 64.0, uGloss)) * uGloss * 0.5;
#endif
  fragColor = vec4(min(c.rgb, vec3(1.0)), c.a);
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

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj, texST, tex, color, lit, lightDir, lightColor, sky, ground, rim, gloss, camPos, camFwd, ortho;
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

struct State {
  Renderer::Stats stats;
  int generation = -1;
  MeshProgram mesh[2];  // matte, glossy
  GLuint particleProgram = 0, particleVao = 0, particleVbo = 0, instanceVbo = 0;
  GLint pViewProj = -1, pTex = -1;
  TexturePtr dot;
  // Per-frame scratch kept between frames to avoid allocations.
  std::vector<Instance> instances;
  std::vector<ParticleVertex> particleVerts;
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

bool EnsureGl() {
  State& s = S();
  if (!gl::Available()) return false;
  if (s.generation == gl::Generation()) return s.mesh[0].id != 0 && s.mesh[1].id != 0;
  s.generation = gl::Generation();
  s.particleProgram = gl::BuildProgram("particles", PARTICLE_VS, PARTICLE_FS);
  for (int variant = 0; variant < 2; ++variant) {
    MeshProgram& m = s.mesh[variant];
    const std::string head = variant ? "#version 330 core\n#define GLOSS\n" : "#version 330 core\n";
    m.id = gl::BuildProgram(variant ? "mesh (glossy)" : "mesh", (head + MESH_VS).c_str(), (head + MESH_FS).c_str());
    if (!m.id || !s.particleProgram) return false;
    auto u = [&](const char* name) { return glGetUniformLocation(m.id, name); };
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
    m.gloss = u("uGloss");
    m.camPos = u("uCamPos");
    m.camFwd = u("uCamFwd");
    m.ortho = u("uOrtho");
  }
  s.pViewProj = glGetUniformLocation(s.particleProgram, "uViewProj");
  s.pTex = glGetUniformLocation(s.particleProgram, "uTex");
  glGenBuffers(1, &s.instanceVbo);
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
  if (!s.dot) s.dot = SoftDot();
  return true;
}

void ReleaseGl() {
  State& s = S();
  if (gl::Available() && s.generation == gl::Generation()) {
    for (MeshProgram& m : s.mesh)
      if (m.id) glDeleteProgram(m.id);
    if (s.particleProgram) glDeleteProgram(s.particleProgram);
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.particleVbo);
    glDeleteVertexArrays(1, &s.particleVao);
  }
  s.mesh[0].id = s.mesh[1].id = s.particleProgram = s.instanceVbo = s.particleVbo = s.particleVao = 0;
  s.generation = -1;
}

// A renderer that may be drawn this frame, with its placement worked out once for all cameras.
struct Candidate {
  MeshRenderer* renderer;
  Mat4 model;
  Bounds bounds;
};

struct Visible {
  MeshRenderer* renderer;
  Mat4 model;
  float viewDepth;
};

// Picks the material's program variant and sets its uniforms and texture.
void BindMaterial(const MeshProgram (&programs)[2], const MeshProgram*& current, const Material& m) {
  const MeshProgram& p = programs[m.glossiness() > 0 ? 1 : 0];
  if (current != &p) glUseProgram(p.id);
  current = &p;
  Color c = m.color();
  glUniform4f(p.color, c.r, c.g, c.b, c.a);
  Vec2 sc = m.mainTextureScale(), of = m.mainTextureOffset();
  glUniform4f(p.texST, sc.x, sc.y, of.x, of.y);
  glUniform1i(p.lit, m.lit() ? 1 : 0);
  glUniform1f(p.gloss, m.glossiness());
  GLuint tex = m.mainTexture() ? m.mainTexture()->glTexture() : 0;
  glBindTexture(GL_TEXTURE_2D, tex ? tex : gl::WhiteTexture());
}

// Draws `count` instances of the mesh whose model matrices start at s.instances[first].
void DrawInstances(const Mesh& mesh, size_t first, size_t count) {
  State& s = S();
  GLuint vao = mesh.glVertexArray();
  if (!vao || mesh.data().indices.empty()) return;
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
  ++s.stats.drawCalls;
}

void DrawParticles(const Camera& cam, const std::vector<ParticleSystem*>& systems) {
  State& s = S();
  if (systems.empty()) return;
  const Quat r = cam.transform().rotation();
  const Vec3 right = r * Vec3(1, 0, 0), up = r * Vec3(0, 1, 0);
  glUseProgram(s.particleProgram);
  Mat4 vp = cam.viewProjectionMatrix();
  glUniformMatrix4fv(s.pViewProj, 1, GL_FALSE, &vp[0][0]);
  glUniform1i(s.pTex, 0);
  glBindVertexArray(s.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  glDisable(GL_CULL_FACE);
  for (ParticleSystem* ps : systems) {
    auto& v = s.particleVerts;
    v.clear();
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
    if (v.empty()) continue;
    if (ps->settings().additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLuint tex = mat && mat->mainTexture() ? mat->mainTexture()->glTexture() : s.dot->glTexture();
    glBindTexture(GL_TEXTURE_2D, tex ? tex : gl::WhiteTexture());
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(ParticleVertex), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++s.stats.drawCalls;
    s.stats.particles += static_cast<int>(v.size() / 6);
  }
}

const Light* FindLight() {
  for (const Light* l : Engine::Get().FindAllOfType<Light>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void DrawCamera(Camera& cam, const std::vector<Candidate>& candidates, bool useGl) {
  State& s = S();
  const Mat4 vp = cam.viewProjectionMatrix();
  const Frustum frustum(vp);
  const Mat4 view = cam.worldToCameraMatrix();
  std::vector<Visible> opaque, transparent;
  for (const Candidate& c : candidates) {
    if (!frustum.Intersects(c.bounds)) continue;
    RendererAccess::Seen(c.renderer, true);
    float depth = (view * Vec4(c.bounds.center(), 1.0f)).z;
    (c.renderer->material()->transparent() ? transparent : opaque).push_back({c.renderer, c.model, depth});
  }
  if (!useGl) return;

  // Target and clear.
  const Texture* target = cam.targetTexture().get();
  GLuint fbo = target ? target->glFramebuffer() : gl::ScreenFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  const ViewportRect rc = cam.rect();
  const int tw = cam.targetWidth(), th = cam.targetHeight();
  const int vx = static_cast<int>(std::lround(rc.x * tw)), vy = static_cast<int>(std::lround(rc.y * th));
  glViewport(vx, vy, cam.pixelWidth(), cam.pixelHeight());
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, cam.pixelWidth(), cam.pixelHeight());
  glDepthMask(GL_TRUE);
  if (cam.clearFlags() == CameraClear::SolidColor) {
    Color b = cam.backgroundColor();
    glClearColor(b.r, b.g, b.b, b.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags() == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  // Shared uniforms, on both variants.
  const Light* light = FindLight();
  const Vec3 dir = light ? light->transform().forward() : glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
  const Color lc = light ? light->color() : Color(0, 0, 0, 1);
  const float li = light ? light->intensity() : 0.0f;
  const Color sky = RenderSettings::ambientSky(), ground = RenderSettings::ambientGround();
  const Vec3 cp = cam.transform().position(), cf = cam.transform().forward();
  for (const MeshProgram& p : s.mesh) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &vp[0][0]);
    glUniform1i(p.tex, 0);
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(p.sky, sky.r, sky.g, sky.b);
    glUniform3f(p.ground, ground.r, ground.g, ground.b);
    glUniform1f(p.rim, RenderSettings::rimStrength());
    glUniform3f(p.camPos, cp.x, cp.y, cp.z);
    glUniform3f(p.camFwd, cf.x, cf.y, cf.z);
    glUniform1i(p.ortho, cam.orthographic() ? 1 : 0);
  }
  glActiveTexture(GL_TEXTURE0);
  const MeshProgram* current = nullptr;

  // Opaque: one instanced call per (mesh, material), in order of first appearance.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our front faces wind clockwise on screen
  glDisable(GL_BLEND);
  struct Group {
    const Mesh* mesh;
    const Material* material;
    std::vector<const Visible*> members;
  };
  std::vector<Group> groups;
  std::unordered_map<const void*, std::vector<size_t>> byMesh;
  for (const Visible& v : opaque) {
    const Mesh* mesh = v.renderer->mesh().get();
    const Material* mat = v.renderer->material().get();
    size_t gi = SIZE_MAX;
    for (size_t cand : byMesh[mesh])
      if (groups[cand].material == mat) gi = cand;
    if (gi == SIZE_MAX) {
      gi = groups.size();
      groups.push_back({mesh, mat, {}});
      byMesh[mesh].push_back(gi);
    }
    groups[gi].members.push_back(&v);
  }
  s.instances.clear();
  for (Group& g : groups) {
    // Nearest first, so the depth test rejects hidden pixels before they are shaded.
    std::stable_sort(g.members.begin(), g.members.end(),
                     [](const Visible* a, const Visible* b) { return a->viewDepth < b->viewDepth; });
    for (const Visible* v : g.members) s.instances.push_back(MakeInstance(v->model));
  }
  for (const Visible& v : transparent) s.instances.push_back(MakeInstance(v.model));
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, s.instances.size() * sizeof(Instance), s.instances.data(), GL_STREAM_DRAW);
  size_t first = 0;
  for (const Group& g : groups) {
    BindMaterial(s.mesh, current, *g.material);
    DrawInstances(*g.mesh, first, g.members.size());
    first += g.members.size();
  }

  // Transparent: farthest first, blended, not writing depth.
  std::vector<size_t> order(transparent.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return transparent[a].viewDepth > transparent[b].viewDepth; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (size_t i : order) {
    const Visible& v = transparent[i];
    BindMaterial(s.mesh, current, *v.renderer->material());
    DrawInstances(*v.renderer->mesh(), first + i, 1);
  }

  // Particles last, farthest effect first.
  std::vector<ParticleSystem*> systems;
  for (ParticleSystem* ps : ParticleSystem::all())
    if (ps->IsAlive() && ps->isActiveAndEnabled() && ps->particleCount() > 0) systems.push_back(ps);
  std::stable_sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
    return (view * Vec4(a->transform().position(), 1)).z > (view * Vec4(b->transform().position(), 1)).z;
  });
  DrawParticles(cam, systems);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace

void Renderer::Install() { Engine::Get().SetFrameSlot(FrameSlot::Cameras, RenderCameras); }

void Renderer::Uninstall() { Engine::Get().SetFrameSlot(FrameSlot::Cameras, nullptr); }

bool Renderer::IsInstalled() { return Engine::Get().HasFrameSlot(FrameSlot::Cameras); }

const Renderer::Stats& Renderer::lastFrameStats() { return S().stats; }

void Renderer::RenderCameras() {
  State& s = S();
  s.stats = {};
  const bool useGl = EnsureGl();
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
  for (Camera* c : cams) DrawCamera(*c, candidates, useGl);
  s.stats.cameras = static_cast<int>(cams.size());
  for (MeshRenderer* r : MeshRenderer::all()) {
    RendererAccess::SetVisible(r, RendererAccess::WasSeen(r));
    if (r->isVisible()) ++s.stats.visibleRenderers;
  }
  if (useGl) glBindFramebuffer(GL_FRAMEBUFFER, gl::ScreenFramebuffer());
}

namespace detail {
void RendererReleaseGl() {
  ReleaseGl();
  UiReleaseGl();
  S().dot.reset();
}
}  // namespace detail

}  // namespace platform
