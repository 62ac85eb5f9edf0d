#pragma once
// A small CPU rasteriser for the icon sheet and the contact sheet: orthographic, depth-buffered,
// lambert light with a highlight, vertex colours and textures, supersampled edges.
#include <functional>
#include <string>

#include "Image.h"
#include "Mesh.h"

namespace gen {

using TextureLookup = std::function<const Canvas*(const std::string& assetPath)>;

struct Pose {
  platform::Quat rotation = platform::math::Identity();
  float pixelsPerUnit = 100.0f;
  Vec3 offset{0, 0, 0};  // model-space point put at the centre of the cell
};

// Draws the model centred in the w × h cell whose top-left is (x, y) of `target`.
void RenderModel(Canvas& target, int x, int y, int w, int h, const ModelData& model, const Pose& pose,
                 const TextureLookup& textures, int supersample = 4);

// A pose that fits the model's bounds into the cell after turning it by `yaw` about its up axis
// and then tilting it by `pitch` toward the viewer (degrees; negative pitch shows the top).
Pose FitPose(const ModelData& model, float yaw, float pitch, int cellSize, float fill = 0.86f);

}  // namespace gen
