#pragma once
// The 3D renderer. Installed once by the app (and by the headless runner), it runs in the frame's
// camera slot: every enabled camera in depth order draws the active mesh renderers it sees
// (opaque ones grouped by mesh and material into instanced calls, then transparent ones
// farthest first), then the particle effects. The canvases draw over them in the next slot.
// Without a GL context it still runs the visibility tests, so MeshRenderer::isVisible() answers
// the same headless.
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
    int drawCalls = 0;         // GL draw calls of the last frame (0 without GL)
    int visibleRenderers = 0;  // renderers drawn by at least one camera
    int particles = 0;
  };
  static const Stats& lastFrameStats();

  // Draws every camera once now (what the camera slot does); for tools that render on demand.
  static void RenderCameras();
};

}  // namespace platform
