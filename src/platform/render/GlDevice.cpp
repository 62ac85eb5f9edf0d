#include "platform/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include "platform/backend/linux/FilePages.h"
#endif

#include "platform/core/Log.h"

namespace platform::gl {
namespace {
bool g_available = false;
int g_generation = 0;
unsigned g_screenFbo = 0;
int g_screenW = 1, g_screenH = 1, g_screenSamples = 0;
bool g_frameDrawn = true;
bool g_screenInvalid = true;
unsigned g_white = 0;

// The compiler's pages are given back the frame after shaders were built, and again this many
// frames after the last of them: the driver compiles a program's variants at its first draws,
// which may come a frame later. Giving them back each time rather than once after a run of
// compiles keeps the start-up's run (the title's programs, then the race's, over four or five
// frames) from holding the code of all its compiles at once: the 1080x1920 race's start-up peak
// is about 4 MB lower, for the few milliseconds it costs a start-up frame to page code back in.
constexpr int TRIM_DELAY_FRAMES = 2;
int g_framesSinceShaders = -1;  // -1: nothing to release
std::atomic<long long> g_released{0};

// The GL driver and the compiler library it loads.
[[maybe_unused]] bool IsDriver(const std::string& file) {
  const std::string name = file.substr(file.rfind('/') + 1);
  return name.rfind("libLLVM", 0) == 0 || name.find("_dri.so") != std::string::npos || name.rfind("libgallium", 0) == 0;
}

// What a release gives back: the clean read-only pages of the program and of every library loaded
// into it (or of the driver alone). The driver's compiler above all (each run of compiles pages in
// 23 MB of its code, little of which runs again), but also what only start-up ran or read (the
// driver's and the window system's set-up, the save's database library): the 1080x1920 race's
// start-up peak is about 6 MB lower than with the driver's code alone. What each frame runs is
// read in again from the file cache by the frame after, a few hundred page faults spread over its
// threads. A release takes 6-9 ms of its own thread (20 right after the context is made).
void ReleaseLibraryPages(bool driverOnly) {
  long long released = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const std::vector<FilePages::FileId> loaded = FilePages::LoadedObjects();
  released = FilePages::Drop([&loaded, driverOnly](const FilePages::Mapping& m) {
    if (driverOnly && !IsDriver(m.file)) return false;
    return std::binary_search(loaded.begin(), loaded.end(), FilePages::FileId{m.device, m.inode});
  });
  // No malloc_trim here: trimming the heap saved nothing at the race's peak, and the driver then
  // paid for its per-frame memory again every frame (about 2 ms a frame at 1080x1920).
#endif
  g_released.store(released);
}

// The release runs on a thread of its own: reading the process's map and dropping tens of MB of
// mappings takes a few milliseconds, which the frame that asked for it need not wait for.
struct BackgroundRelease {
  std::thread thread;
  void Start(bool driverOnly) {
    Wait();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    thread = std::thread(ReleaseLibraryPages, driverOnly);
#endif
  }
  void Wait() {
    if (thread.joinable()) thread.join();
  }
  ~BackgroundRelease() { Wait(); }
};
BackgroundRelease g_release;

// The shaders are written for GL 3.3 core. The browser's GL ES 3.00 reads the same language once
// the version line is its own and the precision is stated.
std::string ForThisGl(const char* src) {
  std::string text = src;
#ifdef __EMSCRIPTEN__
  const std::string desktop = "#version 330 core";
  if (text.rfind(desktop, 0) == 0)
    text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;");
#endif
  return text;
}

unsigned Compile(const char* name, GLenum type, const char* source) {
  const std::string text = ForThisGl(source);
  const char* src = text.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + ": " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

void ContextCreated() {
  g_available = true;
  ++g_generation;
  g_screenInvalid = true;
  // Making the context ran the compiler library's start-up code, tens of MB of it that never runs
  // again: given back at once, on the release's thread while the game goes on setting up. The
  // driver's alone: the rest of the game is busy starting up in its own pages, which the first
  // release after a compile gives back instead (first content about 10 ms sooner, no higher peak).
  g_release.Start(true);
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &g_white);
  glBindTexture(GL_TEXTURE_2D, g_white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void ContextLost() {
  if (!g_available) return;
  g_release.Wait();
  if (g_white) glDeleteTextures(1, &g_white);
  g_white = 0;
  g_available = false;
  ++g_generation;  // everything made so far belongs to the dead context
}

bool Available() { return g_available; }
int Generation() { return g_generation; }

void SetScreenTarget(unsigned framebuffer, int width, int height, int samples) {
  g_screenFbo = framebuffer;
  g_screenW = width > 0 ? width : 1;
  g_screenH = height > 0 ? height : 1;
  g_screenSamples = samples > 1 ? samples : 0;
  g_screenInvalid = true;
}
unsigned ScreenFramebuffer() { return g_screenFbo; }
int ScreenWidth() { return g_screenW; }
int ScreenHeight() { return g_screenH; }
int ScreenSamples() { return g_screenSamples; }

void SetFrameDrawn(bool drawn) { g_frameDrawn = drawn; }
bool FrameDrawn() { return g_frameDrawn; }
void InvalidateScreen() { g_screenInvalid = true; }
bool TakeScreenInvalidation() {
  const bool was = g_screenInvalid;
  g_screenInvalid = false;
  return was;
}

bool EdgeFilterWanted() {
  const char* env = std::getenv("BALLSPIRE_EDGE_FILTER");
  if (env && *env) return std::string(env) != "0";
  return !IsSoftwareRenderer();
}
unsigned WhiteTexture() { return g_white; }

bool IsSoftwareRenderer() {
  if (!g_available) return false;
  static int askedIn = -1;  // the context the answer is for
  static bool software = false;
  if (askedIn != g_generation) {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = r ? r : "";
    software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    askedIn = g_generation;
  }
  return software;
}

int ChooseSamples(int requested) {
  if (!g_available) return 0;
  int samples = requested;
  if (samples < 0) {
    const char* env = std::getenv("BALLSPIRE_MSAA");
    samples = env && *env ? std::atoi(env) : (IsSoftwareRenderer() ? 0 : 4);
  }
  GLint max = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max);
  samples = std::clamp(samples, 0, static_cast<int>(max));
  if (samples <= 1) samples = 0;
  static bool told = false;
  if (!told)
    Log::Info(samples ? "drawing with " + std::to_string(samples) + "x multisampling"
                      : "drawing without multisampling");
  told = true;
  return samples;
}

void NoteShadersBuilt() { g_framesSinceShaders = 0; }

void TrimDriverCode() {
  if (g_framesSinceShaders < 0) return;
  const int frames = ++g_framesSinceShaders;
  if (frames == 1 || frames >= TRIM_DELAY_FRAMES) g_release.Start(false);
  if (frames >= TRIM_DELAY_FRAMES) g_framesSinceShaders = -1;
}

long long ReleasedDriverCodeBytes() {
  g_release.Wait();
  return g_released.load();
}

unsigned BuildProgram(const char* name, const char* vs, const char* fs) {
  if (!g_available) return 0;
  NoteShadersBuilt();
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("program ") + name + ": " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace platform::gl
