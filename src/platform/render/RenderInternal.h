#pragma once
// Between the renderer and the UI list drawer (not for game code).
namespace platform::detail {

class FrameSignature;

// The UI lists queued for this frame; the renderer draws them after the cameras, in the frame's
// screen slot. UiCoversScreen finds the last opaque quad over the whole screen (what is drawn
// before it cannot show); UiDrawQueued then draws from there on and returns its draw calls.
void UiAddSignature(FrameSignature& signature);
bool UiCoversScreen(int width, int height);
int UiDrawQueued(unsigned framebuffer, int width, int height);
void UiClearQueue();
// Frees the drawer's GL objects (before the context goes).
void UiReleaseGl();
// Builds the UI's program now, if there is a context (every screen's first frame needs it).
void UiPrepareGl();

// Frees every GL object the renderer and the UI drawer made; backends call it before ContextLost.
void RendererReleaseGl();

}  // namespace platform::detail
