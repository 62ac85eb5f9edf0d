#include "platform/render/EdgeFilter.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"

namespace platform::detail {
namespace {

// One triangle over the whole screen, made from the vertex number (no vertex buffer).
const char* FILTER_VS = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Per pixel, from the pixel and its four neighbours (five reads: a software rasteriser pays for
// every read of every pixel, and runs both sides of any branch): where the brightness range is
// high, the edge runs across the larger brightness change (level or upright), and the pixel is
// blended with its neighbour across the edge, the more the further it stands out from the mean
// of its neighbours (the corner of a stair step stands out most). Low-contrast pixels stay.
const char* FILTER_FS = R"(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
const float CONTRAST_MIN = 1.0 / 24.0;   // brightness range below which nothing is an edge
const float CONTRAST_REL = 1.0 / 8.0;    // ...or below this part of the brightest neighbour
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec4 m = texelFetch(uScene, p, 0);
  vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lm = dot(m.rgb, LUMA), ln = dot(n, LUMA), ls = dot(s, LUMA), le = dot(e, LUMA), lw = dot(w, LUMA);
  float lmin = min(lm, min(min(ln, ls), min(le, lw)));
  float lmax = max(lm, max(max(ln, ls), max(le, lw)));
  float range = lmax - lmin;
  bool level = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
  float l1 = level ? ln : le, l2 = level ? ls : lw;
  vec3 across = abs(l1 - lm) >= abs(l2 - lm) ? (level ? n : e) : (level ? s : w);
  float standsOut = clamp(abs(0.25 * (ln + ls + le + lw) - lm) / max(range, 1.0 / 255.0), 0.0, 1.0);
  float blend = 0.5 * smoothstep(0.0, 1.0, standsOut);
  bool edge = range >= max(CONTRAST_MIN, lmax * CONTRAST_REL);
  fragColor = vec4(edge ? mix(m.rgb, across, blend) : m.rgb, m.a);
}
)";

}  // namespace

bool EdgeFilter::HasTarget(int width, int height) const {
  return _fbo && _generation == gl::Generation() && _width == width && _height == height;
}

unsigned EdgeFilter::Target(int width, int height) {
  if (!gl::Available()) return 0;
  if (HasTarget(width, height)) return _fbo;
  ReleaseTarget();
  _generation = gl::Generation();
  _width = width;
  _height = height;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &_color);
  glBindTexture(GL_TEXTURE_2D, _color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  if (!complete) {
    Log::Warning("edge filter: no scene target; the 3D scene is not drawn");
    ReleaseTarget();
    return 0;
  }
  return _fbo;
}

bool EdgeFilter::EnsureProgram() {
  if (_programGeneration == gl::Generation()) return _program != 0;
  _programGeneration = gl::Generation();
  _program = gl::BuildProgram("edge filter", FILTER_VS, FILTER_FS);
  glGenVertexArrays(1, &_vao);
  return _program != 0;
}

void EdgeFilter::Apply(unsigned framebuffer, int width, int height) {
  if (!HasTarget(width, height)) return;
  if (!EnsureProgram()) {  // copied as it is
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(_program);
  glUniform1i(glGetUniformLocation(_program, "uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _color);
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void EdgeFilter::ReleaseTarget() {
  if (gl::Available() && _generation == gl::Generation()) {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_color) glDeleteTextures(1, &_color);
  }
  _fbo = _color = _depth = 0;
  _width = _height = 0;
  _generation = -1;
}

void EdgeFilter::Release() {
  ReleaseTarget();
  if (gl::Available() && _programGeneration == gl::Generation()) {
    if (_program) glDeleteProgram(_program);
    if (_vao) glDeleteVertexArrays(1, &_vao);
  }
  _program = _vao = 0;
  _programGeneration = -1;
}

}  // namespace platform::detail
