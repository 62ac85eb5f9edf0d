#pragma once
// The 3D renderer. Installed once by the app (and by the headless runner). In the frame's camera
// slot it records what every enabled camera sees, in depth order: the active mesh renderers
// (opaque ones grouped by mesh and material into instanced calls, nearest first and big
// backdrops last, then transparent ones farthest first), then the particle effects; what a
// CylinderOccluder certainly hides from a camera is left out of its frame, opaque ones beyond
// its axis are drawn after it, and those under its foot (the ground) only round the pixels its
// wall certainly covers. In the screen slot, after the canvases have submitted their
// lists, it draws them, then the UI draw lists; on a single-sampled screen the 3D scene may go
// through the edge filter (EdgeFilter.h, gl::EdgeFilterWanted). A frame that would draw exactly
// what the last one drew draws nothing (lastFrameStats().unchanged; the window shows the last
// picture again). Without a GL context it still runs the visibility tests, so
// MeshRenderer::isVisible() answers the same headless.
//
// Colour: no sRGB conversion anywhere. Colours, textures and vertex colours are taken as
// authored (display values) and the lighting works on those values, so what the art shows is
// what the screen shows; UI and 3D agree.
//
// Lighting, tuned for bright casual art: diffuse wrapped around the terminator (nothing goes
// black), hemispheric ambient (RenderSettings), a gentle rim on silhouettes and an optional
// small highlight (Material::glossiness).
namespace platform {

class Renderer {
 public:
  // Puts the renderer in the frame's camera slot (again after Engine::Reset; twice is harmless).
  static void Install();
  static void Uninstall();
  // True while it is in the slot (Engine::Reset empties it).
  static bool IsInstalled();

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;         // the cameras' GL draw calls in the last frame (0 without GL, or when unchanged)
    int visibleRenderers = 0;  // renderers in at least one camera's view
    int hiddenRenderers = 0;   // left out of a camera's frame as certainly hidden by an occluder (once a camera)
    int drawnAround = 0;       // drawn only round the pixels an occluder's wall certainly covers (once a camera)
    int particles = 0;
    bool unchanged = false;  // the frame drew nothing: it would have looked like the one before
  };
  static const Stats& lastFrameStats();

  // Draws every camera once now, straight into its target (no edge filter, no UI); for tools
  // that render on demand.
  static void RenderCameras();
};

}  // namespace platform
