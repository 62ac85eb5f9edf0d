#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDraw.h"

namespace platform {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "(" << c.r * 255 << ", " << c.g * 255 << ", " << c.b * 255 << ", " << c.a * 255 << ")";
}
}  // namespace platform

// Headless: no GL context, the renderer installed (visibility still runs).
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    platform::RenderSettings::Reset();
    platform::Input::SetScreenSize(540, 960);
    platform::Renderer::Install();
  }
  void TearDown() override { platform::Engine::Reset(); }

  // A camera at `pos` looking at `target`.
  static platform::Camera* MakeCamera(platform::Vec3 pos, platform::Vec3 target) {
    auto* o = platform::GameObject::Create("Camera");
    o->transform().SetPosition(pos);
    o->transform().LookAt(target);
    return o->AddComponent<platform::Camera>();
  }
  static platform::MeshRenderer* MakeCube(platform::Vec3 pos, platform::MaterialPtr mat = nullptr,
                                          platform::MeshPtr mesh = nullptr) {
    static platform::MeshPtr cube = platform::Mesh::Create(platform::primitives::Cube());
    auto* o = platform::GameObject::Create("Cube");
    o->transform().SetPosition(pos);
    return o->AddComponent<platform::MeshRenderer>(mesh ? mesh : cube,
                                                   mat ? mat : platform::Material::Create(platform::Color::White()));
  }
};

// With an offscreen GL context of 540 x 960 (shared by the suite). The context can always be
// made here (Mesa's software rasteriser); the tests skip only where none exists at all.
class GlRenderTest : public RenderTest {
 protected:
  static void SetUpTestSuite() {
    gl = std::make_unique<platform::OffscreenGl>();
    if (!gl->Create(540, 960)) reason = gl->error();
  }
  static void TearDownTestSuite() {
    platform::Engine::Reset();
    gl.reset();
  }
  void SetUp() override {
    if (!gl || !gl->valid()) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
    RenderTest::SetUp();
  }
  // RGBA of the last frame at pixel (x, y), bottom-left origin.
  static platform::Color Pixel(const platform::ImageData& img, float x, float y) {
    int px = static_cast<int>(x), py = img.height - 1 - static_cast<int>(y);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
    return platform::Color::Bytes(p[0], p[1], p[2], p[3]);
  }
  static bool Near(platform::Color a, platform::Color b, float tol = 3.0f / 255.0f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
  }
  static inline std::unique_ptr<platform::OffscreenGl> gl;
  static inline std::string reason;
};
