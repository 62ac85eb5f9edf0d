#pragma once
// Between the renderer and its screen (not for game code): the anti-aliasing of single-sampled
// screens (see gl::EdgeFilterWanted for when it runs): each pixel on a high-contrast edge of the
// 3D scene is blended with its neighbour across that edge. The UI is drawn afterwards,
// unfiltered: text and pictures are smooth already.
//
// On a GPU the filter is a full-screen shader: the cameras draw the scene into a colour + depth
// target of the screen's size, and the pass copies it to the screen, filtered. The target keeps
// the scene between frames, so a frame whose 3D part did not change only copies it again.
//
// A software rasteriser pays for every pixel of such a pass, and cannot skip the pixels that are
// not on an edge (its shaders run every branch). There the filter runs on the CPU: it reads the
// scene back in bands of rows, finds the edges 16 pixels at a time and blends only the runs that
// have some (most of a picture is not on an edge; with SSE2 four pixels are blended at once), on
// the frame's thread and helper threads at once, and writes back what it changed. On a screen
// that reads back as it is (FiltersInPlace) the cameras draw straight onto it and it is filtered
// where it is: no target, no copy. Otherwise (a window) the scene goes through the target as on a
// GPU, and is filtered there. All ways give the same picture.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

class EdgeFilter {
 public:
  EdgeFilter() = default;
  EdgeFilter(const EdgeFilter&) = delete;
  EdgeFilter& operator=(const EdgeFilter&) = delete;
  ~EdgeFilter();

  // Whether the filter runs on the CPU, in place: on a software rasteriser, or as
  // BALLSPIRE_EDGE_FILTER says ("cpu" or "shader").
  static bool OnCpu();

  // The shader's way. The framebuffer to draw the scene into, width x height (made or remade on
  // demand); 0 when it cannot be made. Its contents survive until the size or the context changes.
  unsigned Target(int width, int height);
  // Whether the target exists at that size in the current context (and so holds the last scene).
  bool HasTarget(int width, int height) const;
  // Copies the scene in the target onto `framebuffer` (width x height), filtered. On the CPU the
  // target is filtered where it is first, once for each new scene: `sceneIsNew` says the cameras
  // drew into it since the last Apply.
  void Apply(unsigned framebuffer, int width, int height, bool sceneIsNew);

  // Whether the CPU filters `framebuffer` where it is (FilterInPlace) rather than through the
  // target: a framebuffer object with 8-bit RGBA colour, which reads back as it is. A window's own
  // picture usually has no alpha, and each band read from it or written to it goes through a
  // conversion pass in the rasteriser (4 to 6 ms a frame at 540 x 960 on llvmpipe): there the
  // scene goes through the target.
  static bool FiltersInPlace(unsigned framebuffer);
  // Filters the scene the cameras just drew onto `framebuffer` (width x height) where it is.
  // Frees the target if there is one.
  void FilterInPlace(unsigned framebuffer, int width, int height);

  // Frees the GL objects (before the context goes) and stops the helper threads.
  void Release();

  // The filter on the CPU, for one row of `width` pixels (four bytes each, green second and alpha
  // last: RGBA or BGRA, the filter reads and writes both alike) with the rows below and above it
  // (the picture's first or last row where there is none) and the green channel of each, as
  // 1 + width + 1 bytes (the first and last pixel repeated) with 16 more readable after them.
  // Writes the filtered row to `out`, and returns where it may differ from `row`.
  struct Span {
    int first, last;  // pixels; none when first > last
  };
  static Span FilterRows(const uint8_t* below, const uint8_t* row, const uint8_t* above, const uint8_t* greenBelow,
                         const uint8_t* green, const uint8_t* greenAbove, int width, uint8_t* out);

 private:
  // One band of rows on its way through FilterInPlace: rows y0 - 1 ... y0 + rows of the scene as
  // read (the first and last row repeated at the picture's edges), their green rows, and the
  // band's filtered rows.
  struct Band {
    int y0 = 0, rows = 0;
    int x0 = 0, x1 = -1, r0 = 0, r1 = -1;  // the box the filter changed: columns, and rows of the band
    std::vector<uint8_t> rgba, green, out;
  };

  bool EnsureProgram();
  void ReleaseTarget();
  // The texture (and its framebuffer) that filtered bands go through on their way back to the
  // screen, `width` pixels wide, in `format` (GL_RGBA or GL_BGRA); false when it cannot be made.
  bool EnsureBandTarget(int width, unsigned format);
  void ReleaseBandTarget();
  // Band `index`'s slot (bands take turns in a few slots).
  Band& Slot(int index);
  // Reads band `index` of the screen bound for reading.
  void ReadBand(int index, int y0, unsigned format);
  // Writes band `index`'s filtered rows back onto `framebuffer` (into the target's texture when it
  // is the target).
  void WriteBand(int index, unsigned framebuffer, unsigned format);
  // Filters `framebuffer` (the screen, or the target) band by band, read and written in `format`.
  void FilterBands(unsigned framebuffer, int width, int height, unsigned format);
  // Filters a band that was read (on any of the threads).
  void FilterBand(Band& band) const;

  // The helper threads: filter the bands the frame's thread has read and nobody has taken yet.
  void StartHelpers();
  void StopHelpers();
  void HelperLoop();
  // Takes the next band that was read and not yet taken, under the lock; -1 when there is none.
  int TakeBand();

  int _generation = -1;
  int _width = 0, _height = 0;
  unsigned _fbo = 0, _color = 0, _depth = 0;
  unsigned _program = 0, _vao = 0;
  int _programGeneration = -1;
  bool _targetFiltered = false;  // the target holds the filtered scene (the CPU's work)

  // The CPU filter's state. The slots are resized, and _bandWidth set, only while no band is in
  // flight; the counters and the filtered flags are the threads' common ground, under _lock.
  int _bandWidth = 0, _bandHeight = 0;             // the picture being filtered
  int _bandGeneration = -1, _bandTargetWidth = 0;  // the band texture's
  unsigned _bandFormat = 0, _bandFbo = 0, _bandColor = 0;
  std::vector<Band> _slots;
  int _slotWidth = 0;  // the width the slots are made for
  std::mutex _lock;
  std::condition_variable _bandsRead, _bandFiltered;
  int _read = 0, _taken = 0;    // bands read this frame, and bands taken to filter
  std::vector<char> _filtered;  // per band this frame: filtered and ready to go back
  bool _stop = false;
  std::vector<std::thread> _helpers;
  bool _helpersTried = false;  // helpers that could not be started are not asked for again
};

}  // namespace platform::detail
