#pragma once
// The shell's screens drawn for real (offscreen GL) at any window size: the splash, the terms, and
// the common scene's web-view, connection-error and error-message layers over them. With
// BALLSPIRE_SHOT_DIR set the tests also write what they looked at as PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/backend/headless/OffscreenGl.h"
#include "platform/render/Renderer.h"
#include "platform/settings/AppSettings.h"
#include "platform/web/WebViewWidget.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/ShellFixture.h"
#include "shell/WebViewLayer.h"
#include "support/SaveShot.h"

namespace shelltest {

struct WindowSize {
  int w, h;
};
// The window shapes every shell screen must hold up in: the default portrait window, a tall
// phone-like one, two landscape ones and a tiny square.
inline constexpr WindowSize WINDOW_SIZES[] = {{540, 960}, {720, 1600}, {1000, 700}, {960, 540}, {200, 200}};

class ShellScreenTest : public ShellTest {
 protected:
  // One context for the program, never destroyed (see the race screen tests); remade at each
  // new window size.
  void SetUp() override {
    ShellTest::SetUp();
    if (!gl) gl = new platform::OffscreenGl();
  }
  // A fresh engine on a window of w x h pixels: false (the test skips) without any GL.
  bool Window(int w, int h) {
    platform::Engine::Reset();
    CommonSceneGroup::CommonScene::ResetInitForNewRun();
    if (!gl->valid() || w != width || h != height) {
      if (!gl->Create(w, h)) {
        reason = gl->error();
        return false;
      }
      width = w;
      height = h;
    }
    platform::Input::SetScreenSize(w, h);
    platform::Renderer::Install();
    return true;
  }
  // Loads a shell scene and waits until the transition has uncovered it.
  void Open(const std::string& scene) {
    Load(scene);
    ASSERT_GE(FramesUntil([] { return CommonSceneGroup::Transition::IsEndClose(); }), 0) << scene;
    Frame();
  }
  // Opens the packaged terms page in the web-view layer and waits until it has loaded.
  void OpenTermsPage() {
    CommonSceneGroup::WebViewLayer::Open(platform::AppSettings::Current().termsUrl);
    ASSERT_GE(FramesUntilWall([] {
                auto* l = CommonSceneGroup::WebViewLayer::Instance();
                return l->webView() && l->webView()->GetVisibility();
              }),
              0);
    Frame(2);
  }
  // The last frame drawn, row 0 at the top; also saved under BALLSPIRE_SHOT_DIR as name.png.
  platform::ImageData Grab(const std::string& name) {
    platform::ImageData img = gl->ReadPixels();
    SaveShot(img, name);
    return img;
  }
  // RGBA at pixel (x, y), bottom-left origin; transparent black outside the image.
  static platform::Color Pixel(const platform::ImageData& img, float x, float y) {
    const int px = static_cast<int>(std::floor(x)), py = img.height - 1 - static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= img.width || py >= img.height) return platform::Color(0, 0, 0, 0);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
    return platform::Color::Bytes(p[0], p[1], p[2], p[3]);
  }
  static float Diff(platform::Color a, platform::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
  static std::string SizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

  static inline platform::OffscreenGl* gl = nullptr;
  static inline int width = 0, height = 0;
  static inline std::string reason;
};

}  // namespace shelltest
