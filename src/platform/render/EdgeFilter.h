#pragma once
// Between the renderer and its screen (not for game code): the anti-aliasing of single-sampled
// screens (see gl::EdgeFilterWanted for when it runs). The cameras draw the 3D scene into a
// colour + depth target of the screen's size, and one pass copies it to the screen, blending each
// pixel on a high-contrast edge with its neighbour across that edge. The UI is drawn afterwards,
// unfiltered: text and pictures are smooth already.
//
// On a GPU the pass is a full-screen shader. A software rasteriser pays for every pixel of such a
// pass, and cannot skip the pixels that are not on an edge (its shaders run every branch): there
// the filter reads the scene back in bands of rows, finds the edges 16 pixels at a time and blends
// only those (most of a picture is not on an edge), and writes the bands back into the target,
// which is then copied to the screen as it is. Both give the same picture.
//
// The target keeps the scene between frames, so a frame whose 3D part did not change only copies
// it again (and one where nothing changed draws nothing at all).
#include <cstdint>
#include <vector>

namespace platform::detail {

class EdgeFilter {
 public:
  // The framebuffer to draw the scene into, width x height (made or remade on demand); 0 when it
  // cannot be made. Its contents survive until the size or the context changes.
  unsigned Target(int width, int height);
  // Whether the target exists at that size in the current context (and so holds the last scene).
  bool HasTarget(int width, int height) const;
  // Copies the scene onto `framebuffer` (width x height), filtered. `sceneIsNew`: the cameras drew
  // into the target since the last Apply (else it still holds the last scene, filtered or not).
  void Apply(unsigned framebuffer, int width, int height, bool sceneIsNew);
  // Frees the GL objects (before the context goes).
  void Release();

  // The filter on the CPU, for one row of `width` RGBA pixels with the rows below and above it
  // (the picture's first or last row where there is none) and the green channel of each, as
  // 1 + width + 1 bytes (the first and last pixel repeated) with 16 more readable after them.
  // Writes the filtered row to `out`.
  static void FilterRows(const uint8_t* below, const uint8_t* row, const uint8_t* above, const uint8_t* greenBelow,
                         const uint8_t* green, const uint8_t* greenAbove, int width, uint8_t* out);

 private:
  bool EnsureProgram();
  void ReleaseTarget();
  // Whether the filter runs on the CPU: on a software rasteriser, or as BALLSPIRE_EDGE_FILTER
  // says ("cpu" or "shader").
  static bool OnCpu();
  // Filters the target where it is, band by band.
  void FilterOnCpu();

  int _generation = -1;
  int _width = 0, _height = 0;
  unsigned _fbo = 0, _color = 0, _depth = 0;
  unsigned _program = 0, _copyProgram = 0, _vao = 0;
  int _programGeneration = -1;
  bool _targetFiltered = false;              // the target holds the filtered scene (the CPU's work)
  std::vector<uint8_t> _band, _green, _out;  // the CPU filter's rows
};

}  // namespace platform::detail
