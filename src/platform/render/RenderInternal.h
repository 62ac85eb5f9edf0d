#pragma once
// Between the renderer and the UI list drawer (not for game code).
namespace platform::detail {

// Frees the drawer's GL objects (before the context goes).
void UiReleaseGl();

}  // namespace platform::detail

namespace platform::detail {
// Frees every GL object the renderer and the UI drawer made; backends call it before ContextLost.
void RendererReleaseGl();
}  // namespace platform::detail
