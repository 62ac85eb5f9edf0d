#pragma once
// Between the renderer and its screen (not for game code): the anti-aliasing of single-sampled
// screens (a GPU without multisampling; see gl::EdgeFilterWanted for when it runs). The cameras
// draw the 3D scene into a colour + depth target of the screen's size, and one full-screen pass
// copies it to the screen, blending each pixel on a high-contrast edge with its neighbour across
// that edge. The UI is drawn afterwards, unfiltered: text and pictures are smooth already.
//
// The target keeps the scene between frames, so a frame whose 3D part did not change only copies
// it again (and one where nothing changed draws nothing at all).
namespace platform::detail {

class EdgeFilter {
 public:
  // The framebuffer to draw the scene into, width x height (made or remade on demand); 0 when it
  // cannot be made. Its contents survive until the size or the context changes.
  unsigned Target(int width, int height);
  // Whether the target exists at that size in the current context (and so holds the last scene).
  bool HasTarget(int width, int height) const;
  // Copies the scene onto `framebuffer` (width x height), filtered.
  void Apply(unsigned framebuffer, int width, int height);
  // Frees the GL objects (before the context goes).
  void Release();

 private:
  bool EnsureProgram();
  void ReleaseTarget();

  int _generation = -1;
  int _width = 0, _height = 0;
  unsigned _fbo = 0, _color = 0, _depth = 0;
  unsigned _program = 0, _copyProgram = 0, _vao = 0;
  int _programGeneration = -1;
};

}  // namespace platform::detail
