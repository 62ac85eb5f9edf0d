#pragma once
// Turns a loaded model into an object template with mesh renderers: one child per part, all
// instances of a template sharing its meshes and materials so a tower of blocks draws in a few
// instanced calls. Scenes that show models install it into the asset loader (Assets'
// default template is an empty object named after the model, which is what headless runs keep).

namespace platform {

// Installs the builder into the asset loader (again after it was reset; twice is harmless).
void InstallModelTemplateBuilder();

}  // namespace platform
