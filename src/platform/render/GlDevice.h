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

// The framebuffer the frame ends up in (colour and depth), with its size in pixels and its MSAA
// sample count. The cameras draw straight into it, except on a single-sampled one with the edge
// filter, where the 3D scene goes through the filter's own target (see EdgeFilter.h). The window
// uses 0 or its multisampled framebuffer; the offscreen backend its own. Setting the target
// makes the next frame draw in full.
void SetScreenTarget(unsigned framebuffer, int width, int height, int samples = 0);
unsigned ScreenFramebuffer();
int ScreenWidth();
int ScreenHeight();
int ScreenSamples();

// Whether the last frame drew anything. False when everything it would have drawn was the same
// as in the frame before: the screen target still holds that picture, so a backend may show it
// again instead of presenting a new one (the window skips its swap). Set by the renderer.
void SetFrameDrawn(bool drawn);
bool FrameDrawn();
// A backend calls this when what the screen shows was lost (the window was uncovered, restored
// or resized): the next frame draws in full. The renderer takes the request once.
void InvalidateScreen();
bool TakeScreenInvalidation();

// Whether a single-sampled screen gets the edge filter: on a GPU (one without multisampling, or
// with BALLSPIRE_MSAA=0), where a full-screen pass is nearly free. Not on a software rasteriser:
// there the filter runs on the CPU (EdgeFilter.h) and adds about 0.75 ms to an offscreen race
// frame at 540 x 960 with two rasteriser threads (about 1 MB for its bands), and 2.3-3 ms and
// 6 MB in a window, whose picture goes through a 4 MB target and a copy, while the frame without
// it is already at or over its 6 ms budget. BALLSPIRE_EDGE_FILTER=0 or 1 decides instead ("cpu"
// or "shader": on, and where it runs).
bool EdgeFilterWanted();

// The MSAA sample count to draw with: `requested` when >= 0, else the BALLSPIRE_MSAA environment
// variable, else 4 on a GPU and 0 on a software rasteriser (where 4x costs more than doubles the
// frame time). Clamped to what the context supports; logs the choice once.
int ChooseSamples(int requested);
// True when the context is a software rasteriser (llvmpipe, softpipe).
bool IsSoftwareRenderer();

// The driver's machine code (a software rasteriser's shader compiler above all, tens of MB of
// it) is paged in when a context is made and when shaders are compiled, and little of it runs
// again afterwards. These give those pages back (Linux; elsewhere they do nothing), and with them
// every clean read-only page of the program and its libraries (FilePages.h): such pages stay
// cached by the system and come back on their own when needed. ContextCreated gives back the
// driver's once; BuildProgram notes new shaders, and TrimDriverCode (the renderer calls it every
// frame) releases the frame after each frame that built some and once more a couple of frames
// after the last, once the driver has compiled them. Each release runs on a thread of its own
// (the frame does not wait for it).
void NoteShadersBuilt();
void TrimDriverCode();
// The size of the mappings the last release covered (0 when there were none); waits for a
// release under way.
long long ReleasedDriverCodeBytes();

// Shared 1 x 1 white texture (0 without a context).
unsigned WhiteTexture();
// Compiles and links a program; 0 (after logging the GL message) on failure.
unsigned BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace platform::gl
