#pragma once
// The renderer's view of the GL context: whether one is current, which one (textures and meshes
// made in an older context must not delete names in a newer one), and the target a frame draws
// to. Backends (window, offscreen) report here; no GL header is needed to include this.
namespace platform::gl {

// Called by a backend right after making its context current (loads the shared GL objects).
void ContextCreated();
// Called by a backend before destroying its context: frees the shared GL objects.
void ContextLost();
bool Available();
int Generation();

// The framebuffer the cameras (without a target texture) and the UI draw into, with its size in
// pixels. The window uses 0; the offscreen backend its own multisampled framebuffer.
void SetScreenTarget(unsigned framebuffer, int width, int height);
unsigned ScreenFramebuffer();
int ScreenWidth();
int ScreenHeight();

// The MSAA sample count to draw with: `requested` when >= 0, else the BALLSPIRE_MSAA environment
// variable, else 4 on a GPU and 0 on a software rasteriser (where 4x costs more than doubles the
// frame time). Clamped to what the context supports; logs the choice once.
int ChooseSamples(int requested);
// True when the context is a software rasteriser (llvmpipe, softpipe).
bool IsSoftwareRenderer();

// Shared 1 x 1 white texture (0 without a context).
unsigned WhiteTexture();
// Compiles and links a program; 0 (after logging the GL message) on failure.
unsigned BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace platform::gl
