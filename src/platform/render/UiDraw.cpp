#include "platform/render/UiDraw.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderInternal.h"

namespace platform {
namespace {

constexpr size_t MAX_QUEUED = 256;  // lists waiting for the end of the frame; more means nobody draws them

const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";
const char* UI_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";
// Commands without a picture (plain panels, masks, the solid middles of sliced images) skip the
// texture read, which is most of a UI pixel's cost on a software rasteriser.
const char* UI_PLAIN_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A submitted list, with the textures it shows held until it is drawn (a picture of an object
// destroyed in the same frame must outlive the frame's end, where the lists are drawn).
struct Queued {
  UiDrawList list;
  std::vector<std::shared_ptr<const Texture>> pins;
};

// Whether every pixel a command draws is opaque: an opaque picture (or none) and only opaque
// vertex colours. Such commands are drawn without blending, which software rasterisers do faster.
bool Opaque(const UiDrawList& list, const UiDrawCommand& c) {
  if (c.texture && !c.texture->opaque()) return false;
  for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
    if (list.vertices[list.indices[i]].color.a < 1.0f) return false;
  return true;
}

// Whether the command holds one of the painter's axis-aligned quads (bottom-left, top-left,
// top-right, bottom-right; indices 0 1 2 0 2 3) over the whole w x h screen.
bool HasScreenQuad(const UiDrawList& list, const UiDrawCommand& c, int w, int h) {
  if (c.scissor && (c.scissorRect.x > 0 || c.scissorRect.y > 0 || c.scissorRect.x + c.scissorRect.width < w ||
                    c.scissorRect.y + c.scissorRect.height < h))
    return false;
  for (uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
    const uint32_t* q = &list.indices[i];
    if (q[3] != q[0] || q[4] != q[2]) continue;
    const Vec2 bl = list.vertices[q[0]].position, tl = list.vertices[q[1]].position, tr = list.vertices[q[2]].position,
               br = list.vertices[q[5]].position;
    const bool rect = bl.x == tl.x && tr.x == br.x && bl.y == br.y && tl.y == tr.y;
    if (rect && bl.x <= 0 && bl.y <= 0 && tr.x >= static_cast<float>(w) && tr.y >= static_cast<float>(h)) return true;
  }
  return false;
}

struct Drawer {
  std::deque<Queued> queue;
  int generation = -1;
  GLuint program = 0, plain = 0, vao = 0, vbo = 0, ibo = 0;
  GLint uTarget = -1, uTex = -1, uPlainTarget = -1;
  bool warnedQueue = false;
  // Where drawing starts: an opaque full-screen command hides everything drawn before it.
  size_t coverList = 0, coverCommand = 0;
  bool covered = false;

  bool Ready() {
    if (!gl::Available()) return false;
    if (generation == gl::Generation()) return program != 0;
    generation = gl::Generation();
    program = gl::BuildProgram("ui", UI_VS, UI_FS);
    plain = 0;
    if (!program) return false;
    uTarget = glGetUniformLocation(program, "uTarget");
    uTex = glGetUniformLocation(program, "uTex");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    // Without the plain program, plain colour reads the white texture instead.
    plain = gl::BuildProgram("ui plain", UI_VS, UI_PLAIN_FS);
    if (plain) uPlainTarget = glGetUniformLocation(plain, "uTarget");
    if (gl::IsSoftwareRenderer()) Warm();
    return true;
  }

  // A software rasteriser compiles a program for the blending it is drawn with at its first draw
  // of that kind. The splash draws both programs, blended and not, in its first frames, and each
  // compile there held back the first picture with content (about 20 ms in all): both are drawn
  // here, once each way, as three vertices in one point that cover no pixel.
  void Warm() {
    const UiVertex point[3] = {};
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof point, point, GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const GLuint p : {program, plain}) {
      if (!p) continue;
      glUseProgram(p);
      glUniform2f(p == program ? uTarget : uPlainTarget, 1.0f, 1.0f);
      for (const bool blend : {false, true}) {
        if (blend)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  void Release() {
    if (gl::Available() && generation == gl::Generation()) {
      if (program) glDeleteProgram(program);
      if (plain) glDeleteProgram(plain);
      if (vao) glDeleteVertexArrays(1, &vao);
      if (vbo) glDeleteBuffers(1, &vbo);
      if (ibo) glDeleteBuffers(1, &ibo);
    }
    program = plain = vao = vbo = ibo = 0;
    generation = -1;
  }

  void FindCover(int w, int h) {
    covered = false;
    for (size_t l = 0; l < queue.size(); ++l) {
      const UiDrawList& list = queue[l].list;
      for (size_t k = 0; k < list.commands.size(); ++k) {
        const UiDrawCommand& c = list.commands[k];
        if (c.indexCount > 0 && HasScreenQuad(list, c, w, h) && Opaque(list, c)) {
          covered = true;
          coverList = l;
          coverCommand = k;
        }
      }
    }
  }

  // Draws the commands of `list` from `first` on; returns the draw calls made.
  int Draw(const UiDrawList& list, size_t first, int w, int h) {
    if (first >= list.commands.size() || list.vertices.empty() || !Ready()) return 0;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uTarget, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    GLuint used = program;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(UiVertex), list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.indices.size() * sizeof(uint32_t), list.indices.data(), GL_STREAM_DRAW);
    bool scissorOn = false;
    int blend = -1;  // unknown
    GLuint bound = 0;
    int calls = 0;
    for (size_t k = first; k < list.commands.size(); ++k) {
      const UiDrawCommand& c = list.commands[k];
      if (c.indexCount == 0) continue;
      if (c.scissor != scissorOn) {
        if (c.scissor)
          glEnable(GL_SCISSOR_TEST);
        else
          glDisable(GL_SCISSOR_TEST);
        scissorOn = c.scissor;
      }
      if (c.scissor)
        glScissor(c.scissorRect.x, c.scissorRect.y, std::max(0, c.scissorRect.width),
                  std::max(0, c.scissorRect.height));
      const int wantBlend = Opaque(list, c) ? 0 : 1;
      if (wantBlend != blend) {
        if (wantBlend)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
        blend = wantBlend;
      }
      // A texture the GPU cannot have (no picture made) shows white, as plain colour does.
      GLuint tex = c.texture ? c.texture->glTexture() : 0;
      const GLuint want = tex || !plain ? program : plain;
      if (want != used) {
        glUseProgram(want);
        if (want == plain) glUniform2f(uPlainTarget, static_cast<float>(w), static_cast<float>(h));
        used = want;
      }
      if (want == program) {
        if (!tex) tex = gl::WhiteTexture();
        if (tex != bound) glBindTexture(GL_TEXTURE_2D, tex);
        bound = tex;
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
      ++calls;
    }
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return calls;
  }
};

Drawer& TheDrawer() {
  static Drawer d;
  return d;
}

// Keeps only commands whose index range fits and whose indices name existing vertices.
bool Valid(const UiDrawList& list) {
  for (const UiDrawCommand& c : list.commands) {
    if (static_cast<uint64_t>(c.firstIndex) + c.indexCount > list.indices.size()) return false;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
      if (list.indices[i] >= list.vertices.size()) return false;
  }
  return true;
}

}  // namespace

void SubmitUiDrawList(const UiDrawList& list) {
  if (!gl::Available()) return;
  if (!Valid(list)) {
    Log::Warning("ui draw list has indices out of range; not drawn");
    return;
  }
  Drawer& d = TheDrawer();
  if (d.queue.size() >= MAX_QUEUED) {
    if (!d.warnedQueue) Log::Warning("ui draw lists are piling up (no renderer running?); dropping the oldest");
    d.warnedQueue = true;
    d.queue.pop_front();
  }
  Queued& q = d.queue.emplace_back();
  q.list = list;
  for (const UiDrawCommand& c : list.commands)
    if (c.texture)
      if (auto held = c.texture->weak_from_this().lock()) q.pins.push_back(std::move(held));
}

namespace detail {

void UiAddSignature(FrameSignature& sig) {
  for (const Queued& q : TheDrawer().queue) {
    const UiDrawList& l = q.list;
    sig.Add(l.vertices.size());
    sig.AddBytes(l.vertices.data(), l.vertices.size() * sizeof(UiVertex));
    sig.Add(l.indices.size());
    sig.AddBytes(l.indices.data(), l.indices.size() * sizeof(uint32_t));
    for (const UiDrawCommand& c : l.commands) {
      sig.Add(c.texture ? c.texture->serial() : 0);
      sig.Add(c.texture ? c.texture->version() : 0);
      sig.Add(c.firstIndex);
      sig.Add(c.indexCount);
      const int clip[5] = {c.scissor ? 1 : 0, c.scissorRect.x, c.scissorRect.y, c.scissorRect.width,
                           c.scissorRect.height};
      sig.Add(clip);
    }
  }
}

bool UiCoversScreen(int width, int height) {
  Drawer& d = TheDrawer();
  d.FindCover(width, height);
  return d.covered;
}

int UiDrawQueued(unsigned framebuffer, int width, int height) {
  Drawer& d = TheDrawer();
  if (d.queue.empty()) return 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  int calls = 0;
  for (size_t l = d.covered ? d.coverList : 0; l < d.queue.size(); ++l)
    calls += d.Draw(d.queue[l].list, d.covered && l == d.coverList ? d.coverCommand : 0, width, height);
  return calls;
}

void UiClearQueue() {
  Drawer& d = TheDrawer();
  d.queue.clear();
  d.covered = false;
}

void UiPrepareGl() { TheDrawer().Ready(); }

void UiReleaseGl() {
  TheDrawer().Release();
  UiClearQueue();
}

}  // namespace detail
}  // namespace platform
