#pragma once
// A GL 3.3 core context with no window and no display server (EGL surfaceless, which Mesa's
// software rasteriser serves), drawing into its own framebuffer: 4x multisampled when the
// driver offers it, resolved for read-back; single-sampled with samples 0 (as the window draws
// on a software rasteriser). Used by `shot`, the screen tests and the benchmark.
#include <string>

#include "platform/render/ImageData.h"

namespace platform {

class OffscreenGl {
 public:
  OffscreenGl() = default;
  ~OffscreenGl() { Destroy(); }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  // Makes the context current and sets the screen target (and Input's screen size) to
  // width x height pixels. False, with the reason in error(), when no context can be made.
  bool Create(int width, int height, int samples = 4);
  void Destroy();
  bool valid() const { return _context != nullptr; }
  const std::string& error() const { return _error; }
  int samples() const { return _samples; }
  // The GL renderer's name (e.g. for benchmark labels).
  std::string rendererName() const;

  // Waits until the GPU has finished the frame.
  void Finish();
  // The last frame drawn, resolved, row 0 at the top.
  ImageData ReadPixels();

 private:
  void* _display = nullptr;
  void* _context = nullptr;
  unsigned _msFbo = 0, _msColor = 0, _msDepth = 0;
  unsigned _fbo = 0, _color = 0, _depth = 0;
  int _width = 0, _height = 0, _samples = 0;
  std::string _error;
};

}  // namespace platform
