// The goal orbit's vignette is drawn as a band round its clear middle: the screen must come out
// as the whole picture stretched over the rectangle would draw it, corners and middle alike.
#include "RaceScreenFixture.h"
#include "platform/render/Light.h"
#include "platform/ui/Ui.h"
#include "race/Game07ScreenVignette.h"

using namespace platform;
using Game07SceneGroup::Game07ScreenVignette;

// On the race tests' own context: a second context in this program would take the renderer's
// objects from the one the other tests keep.
TEST_F(RaceScreenGlTest, GoalVignetteBandDrawsWhatTheWholePictureWould) {
  Engine::Reset();
  RenderSettings::Reset();
  Input::SetScreenSize(540, 960);
  Renderer::Install();
  GameObject* eye = GameObject::Create("Camera");
  eye->transform().SetPosition({0, 0, -10});
  eye->transform().LookAt({0, 0, 0});
  eye->AddComponent<Camera>()->SetBackgroundColor(Color::Bytes(40, 60, 120));
  Canvas* canvas = CreateCanvas("Canvas");
  RectTransform* efct = CreateUiObject("Efct", &canvas->transform());
  efct->Stretch();
  efct->SetSizeDelta({600, 800});  // past the screen, as in the race
  auto* band = efct->gameObject().AddComponent<Game07ScreenVignette>();
  ASSERT_GT(band->clearRadius(), 0.5f);
  Engine::Get().Frame(1.0f / 60);
  const ImageData drawn = gl->ReadPixels();

  band->SetEnabled(false);
  efct->gameObject().AddComponent<Image>()->SetSprite(band->sprite());
  Engine::Get().Frame(1.0f / 60);
  const ImageData whole = gl->ReadPixels();

  ASSERT_EQ(drawn.rgba.size(), whole.rgba.size());
  int worst = 0, off = 0;
  for (size_t i = 0; i < drawn.rgba.size(); ++i) {
    const int d = std::abs(static_cast<int>(drawn.rgba[i]) - static_cast<int>(whole.rgba[i]));
    worst = std::max(worst, d);
    off += d > 0;
  }
  EXPECT_LE(worst, 1) << off << " channels differ";
  EXPECT_GT(Pixel(whole, 2, 2).r, Pixel(whole, 270, 480).r + 0.1f) << "the corners are warmed";
}
