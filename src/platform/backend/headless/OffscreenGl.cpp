/*
 * Sets up an OpenGL context without a window and gives the renderer framebuffer objects to draw
 * into, from which a frame can be read back. Create opens a display, makes a context current,
 * allocates the targets and announces the size to the GL layer and Input; Destroy undoes this and
 * also cleans up after Create's later failures. With more than one sample, drawing goes to the
 * multisampled framebuffer and ReadPixels resolves it into the plain one; otherwise drawing goes
 * straight to the plain one. Finish, rendererName and ReadPixels do not switch contexts, so they
 * need this one to be current.
 */
#include "platform/backend/headless/OffscreenGl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderInternal.h"

namespace platform {
namespace {

// Prefers Mesa's surfaceless platform, which needs no display server, and otherwise asks for the
// default display. The extension is queried on EGL_NO_DISPLAY because it belongs to the EGL
// client, before any display exists.
EGLDisplay OpenDisplay() {
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (d != EGL_NO_DISPLAY) return d;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Colour, and depth where the cameras draw straight in: the multisampled frame, or the
// single-sampled one when there is no multisampled one (the resolve target needs no depth).
void MakeTargets(int w, int h, int samples, bool withDepth, unsigned& fbo, unsigned& color, unsigned& depth) {
  // Samples of 0 or 1 give plain storage. Colour and depth take the same count, which a complete
  // framebuffer requires.
  auto storage = [&](unsigned& rb, GLenum format) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  };
  // The new framebuffer is still bound on return; Create's completeness check relies on that.
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  storage(color, GL_RGBA8);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (withDepth) {
    storage(depth, GL_DEPTH_COMPONENT24);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
}

}  // namespace

bool OffscreenGl::Create(int width, int height, int samples) {
  Destroy();
  // A width of 0 becomes 1 and one of 10000 becomes 8192.
  _width = std::clamp(width, 1, 8192);
  _height = std::clamp(height, 1, 8192);
  EGLDisplay d = OpenDisplay();
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    _error = "no EGL display";
    return false;
  }
  _display = d;
  // Must come before the context is created: EGL's default API is OpenGL ES, and eglCreateContext
  // makes a context for the API bound on this thread.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    _error = "EGL has no desktop OpenGL";
    Destroy();
    return false;
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT,
                                  EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both are tested.
  const bool haveConfig = eglChooseConfig(d, configAttribs, &config, 1, &count) && count > 0;
  const EGLint ctxAttribs[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // Surfaceless contexts may be made without a config (EGL_KHR_no_config_context).
  EGLContext ctx = eglCreateContext(d, haveConfig ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    _error = "cannot create an OpenGL 3.3 core context";
    Destroy();
    return false;
  }
  _context = ctx;
  // The glGet and glGen calls below need a current context. No surface is bound, since drawing
  // goes to framebuffer objects.
  if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    _error = "cannot make the context current without a surface";
    Destroy();
    return false;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Caps the request at the driver's limit: 4 with a limit of 8 stays 4, with a limit of 2 becomes
  // 2, and 0 stays 0.
  _samples = std::min(samples, static_cast<int>(maxSamples));
  if (_samples > 1) MakeTargets(_width, _height, _samples, true, _msFbo, _msColor, _msDepth);
  // Depth goes to just one of the two targets: at 4 samples the multisampled one has it, at 0 this
  // one does. Being made last, this one is bound for the check below.
  MakeTargets(_width, _height, 0, _samples <= 1, _fbo, _color, _depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    _error = "offscreen framebuffer incomplete";
    Destroy();
    return false;
  }
  gl::ContextCreated();
  gl::SetScreenTarget(_samples > 1 ? _msFbo : _fbo, _width, _height, _samples);
  Input::SetScreenSize(_width, _height);
  // With multisampling, the resolve target is still bound from MakeTargets; drawing must start in
  // the screen target instead.
  glBindFramebuffer(GL_FRAMEBUFFER, gl::ScreenFramebuffer());
  return true;
}

// Without a context it only resets the fields, so it may be called repeatedly or before Create.
void OffscreenGl::Destroy() {
  if (_context) {
    // What is deleted below must be this context's, not the names of whichever is current.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    detail::RendererReleaseGl();
    if (_msFbo) glDeleteFramebuffers(1, &_msFbo);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    const GLuint rbs[] = {_msColor, _msDepth, _color, _depth};
    for (GLuint rb : rbs)
      if (rb) glDeleteRenderbuffers(1, &rb);
    gl::ContextLost();
    gl::SetScreenTarget(0, 1, 1);
    // Released before destruction, because EGL keeps a context alive for as long as it is current.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
  }
  // The display stays initialised (EGL displays are per process; a later Create reuses it): a
  // terminate would unload the driver, and its few exit-time allocations could then no longer be
  // told apart from ours by the leak checker.
  _display = _context = nullptr;
  _msFbo = _msColor = _msDepth = _fbo = _color = _depth = 0;
}

std::string OffscreenGl::rendererName() const {
  if (!_context) return "none";
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return r ? r : "unknown";
}

void OffscreenGl::Finish() {
  if (_context) glFinish();
}

ImageData OffscreenGl::ReadPixels() {
  ImageData img;
  if (!_context) return img;
  // glReadPixels cannot read a multisampled framebuffer, so the blit first averages the samples
  // into _fbo, with equal rectangles as a resolve requires.
  if (_samples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  img.width = _width;
  img.height = _height;
  std::vector<uint8_t> raw(static_cast<size_t>(_width) * _height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  img.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(_width) * 4;
  // GL returns the bottom row first, so rows are copied in reverse: at height 3, image row 0 comes
  // from raw row 2.
  for (int y = 0; y < _height; ++y) std::memcpy(img.rgba.data() + y * row, raw.data() + (_height - 1 - y) * row, row);
  // Rebinds the screen target, so that later drawing does not land in the resolve target.
  glBindFramebuffer(GL_FRAMEBUFFER, gl::ScreenFramebuffer());
  return img;
}

}  // namespace platform
