#include "platform/render/UiDraw.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderInternal.h"

namespace platform {
namespace {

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

struct Drawer {
  int generation = -1;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLint uTarget = -1, uTex = -1;

  bool Ready() {
    if (!gl::Available()) return false;
    if (generation == gl::Generation()) return program != 0;
    generation = gl::Generation();
    program = gl::BuildProgram("ui", UI_VS, UI_FS);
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
    return true;
  }

  void Release() {
    if (gl::Available() && generation == gl::Generation()) {
      if (program) glDeleteProgram(program);
      if (vao) glDeleteVertexArrays(1, &vao);
      if (vbo) glDeleteBuffers(1, &vbo);
      if (ibo) glDeleteBuffers(1, &ibo);
    }
    program = vao = vbo = ibo = 0;
    generation = -1;
  }

  void Draw(const UiDrawList& list) {
    if (list.commands.empty() || list.vertices.empty() || !Ready()) return;
    const int w = gl::ScreenWidth(), h = gl::ScreenHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, gl::ScreenFramebuffer());
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uTarget, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(UiVertex), list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.indices.size() * sizeof(uint32_t), list.indices.data(), GL_STREAM_DRAW);
    bool scissorOn = false;
    for (const UiDrawCommand& c : list.commands) {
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
      GLuint tex = c.texture ? c.texture->glTexture() : 0;
      glBindTexture(GL_TEXTURE_2D, tex ? tex : gl::WhiteTexture());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    }
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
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
  TheDrawer().Draw(list);
}

namespace detail {

void UiReleaseGl() { TheDrawer().Release(); }

}  // namespace detail
}  // namespace platform
