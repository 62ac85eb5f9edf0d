#pragma once
// Development scene: renders every skin model side by side into one texture (one 64-unit cell
// each, rows from the bottom-left), posed per range of skin indices, and shows the texture on a
// raw image that can be panned by dragging. `ballspire icons` saves that texture as the skin
// icon sheet.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace MakeModelIconTexSceneGroup {

class MakeModelIconTexScene : public platform::Component {
 public:
  // The pose of a range of skin indices (inclusive); the first group that covers a model wins.
  struct ModelGroup {
    std::string _name;
    int _indexMin = 0;
    int _indexMax = 0;
    platform::Vec3 _angles{0, 0, 0};  // Euler angles, degrees
    float _scale = 1.0f;
  };

  // The largest power of two not above min(prm, 4096); 1 for prm < 1 (no texture is smaller).
  static int ExpResize(int prm);

  // Scene data, set before creation.
  void SetSceneData(platform::Camera* camera, platform::RawImage* rawImage, std::vector<ModelGroup> modelGroups);
  void SetRenderTexSize(int w, int h) { _renderTexW = w, _renderTexH = h; }
  void SetIconSize(int x, int y) { _iconSizeX = x, _iconSizeY = y; }

  // Bound to the "MakeTex" button; the texture is saved by `ballspire icons`, so it does nothing.
  void OnClickButtonMakeTex() {}

  int renderTexW() const { return _renderTexW; }
  int renderTexH() const { return _renderTexH; }
  int iconSizeX() const { return _iconSizeX; }
  int iconSizeY() const { return _iconSizeY; }
  const platform::TexturePtr& renderTex() const { return _renderTex; }
  platform::Camera* camera() const { return _camera.get(); }
  // The loaded templates, in skin index order (an empty slot where a model did not load).
  const std::vector<std::shared_ptr<const platform::Prefab>>& prfbModels() const { return _prfbModels; }
  // The laid-out models, in skin index order (nullptr where no template loaded); empty before
  // the first frame.
  const std::vector<platform::Ref<platform::GameObject>>& models() const { return _models; }
  // The centre of model i's cell in world units (= texels from the texture's centre).
  platform::Vec2 CellCenter(int i) const;
  // The first group covering index i, or nullptr.
  const ModelGroup* GroupOf(int i) const;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::Ref<platform::Camera> _camera;
  int _renderTexW = 2048;
  int _renderTexH = 1024;
  int _iconSizeX = 64;
  int _iconSizeY = 64;
  platform::TexturePtr _renderTex;
  std::vector<ModelGroup> _modelGroups;
  std::vector<std::shared_ptr<const platform::Prefab>> _prfbModels;
  platform::Ref<platform::RawImage> _rawImage;
  std::vector<platform::Ref<platform::GameObject>> _models;
};

}  // namespace MakeModelIconTexSceneGroup
